/*
 * Flips one of the sound manager's two settings, picked by the music flag, then redraws the switch
 * from the manager's state. No copy of the setting is kept here.
 */
#include "math/SoundSwitch.h"

#include "audio/Singleton.h"
#include "audio/SoundManager.h"

namespace Obrisk::MathGame {

void SoundSwitch::Toggle() {
    Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance();
    SoundManager* s = sounds.Get();
    if (!s) return; // the singleton has said why
    if (music)
        s->SetMusicEnabled(!s->MusicEnabled());
    else
        s->SetEffectsEnabled(!s->EffectsEnabled());
    Refresh();
}

void SoundSwitch::Refresh() {
    Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance();
    const SoundManager* s = sounds.Get();
    // Without a manager the switch shows as on.
    const bool on = !s || (music ? s->MusicEnabled() : s->EffectsEnabled());
    if (auto* image = GetComponent<Engine::Image>()) image->sprite = on ? onPicture : offPicture;
}

} // namespace Obrisk::MathGame
