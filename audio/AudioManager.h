#pragma once
// A stand-alone sound player with its own sound and music toggles (in memory only) and their button
// pictures. No screen of the game goes through it; the shared sound path is SoundManager. Kept for
// scenes that want a self-contained player: the first one survives scene loads, later copies remove
// themselves.
#include <memory>

#include "audio/AudioClipsSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class AudioManager : public AudioClipsSource {
public:
    static inline Engine::Ref<AudioManager> Instance;
    // Not stored: every start of the game begins with both on.
    static inline bool IsSoundOn = true;
    static inline bool IsMusicOn = true;

    // Designer fields: what the toggle buttons show.
    std::shared_ptr<Engine::Sprite> SoundBtnEnabledImage;
    std::shared_ptr<Engine::Sprite> SoundBtnDisabledImage;
    std::shared_ptr<Engine::Sprite> MusicBtnEnabledImage;
    std::shared_ptr<Engine::Sprite> MusicBtnDisabledImage;
    // Made on first use as children of the manager when content leaves them empty.
    Engine::Ref<Engine::AudioSource> SfxSource;
    Engine::Ref<Engine::AudioSource> SoundSource;

    // Only the duplicate rule below; an AudioManager does not register as the shared clip catalogue.
    void Awake() override;

    // Music on SoundSource at volume v (0..1). A paused song of the same clip carries on where it was.
    // With music off the clip is only made ready (looping) for when music comes back.
    void PlaySingleBg(const Engine::ClipRef& clip, float v, bool loop);
    // An effect on SfxSource; one at a time. With sound off it is only made ready.
    void PlaySingleSfx(const Engine::ClipRef& clip, float v);
    // Plays `source` with its own clip unless it already plays; `clip` and `v` are not applied.
    // Returns the source used (a new one when `source` was empty), so a caller can keep it.
    Engine::AudioSource* PlayOnShot(const Engine::ClipRef& clip, float v, Engine::AudioSource* source);
    void StopSingle(); // pauses the music, so it can carry on
    void StopSFx();
    void StopExtraSFx(Engine::AudioSource* source);
    void ResumeBgSound();
    // Flip a toggle and show its state on the button's own image.
    void SoundToggling(Engine::Button* button);
    void MusicToggling(Engine::Button* button);

private:
    Engine::AudioSource* CheckNullAudioSource(Engine::AudioSource* source, bool is3D);
    void setAudioPref(Engine::AudioSource& source, const Engine::ClipRef& clip, bool loop, float volume);
    static void ShowOn(Engine::Button* button, const std::shared_ptr<Engine::Sprite>& sprite,
                       const char* field, const char* operation);
};
