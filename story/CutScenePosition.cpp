/*
 * Acts on the first enabling only: started_ is set before any other step, so enabling the object
 * again repeats nothing. A missing clip catalogue costs a log line, and the chaser is still
 * hidden.
 */
#include "story/CutScenePosition.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"

void CutScenePosition::OnEnable() {
    if (started_) return; // only when first enabled
    started_ = true;
    if (const AudioClipsSource* catalogue = AudioClipsSource::Instance.Get()) {
        if (Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance())
            sounds->PlayEffect(catalogue->gameOver);
    } else {
        Engine::Debug::LogWarning("CutScenePosition on '" + Name() +
                                  "': no clip catalogue; 'gameOver' is not played");
    }
    if (Orignalteacher) Orignalteacher->SetActive(false);
}
