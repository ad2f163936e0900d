/*
 * Plays one music track and one effect at a time, each on its own source, behind static sound and
 * music switches. A play call rejects an empty clip, finds or creates its source, stores it for
 * reuse, then either starts it or, with the switch off, just loads the settings. The toggles flip
 * a switch first and then update the button's picture, so a missing button or sprite never blocks
 * the change.
 */
#include "audio/AudioManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

// Callers test this before touching a source, so an empty clip neither creates one nor disturbs
// what is playing.
bool HasClip(const Engine::ClipRef& clip, const char* operation) {
    if (clip) return true;
    Engine::Debug::LogWarning(std::string("AudioManager: ") + operation +
                              " was given no clip; nothing plays");
    return false;
}

} // namespace

void AudioManager::Awake() {
    if (Instance) {
        // A scene we come back to brings its own copy; the one that survived keeps playing.
        world().Destroy(gameObject());
        // Returning here keeps Instance on the survivor and the copy out of DontDestroyOnLoad.
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
}

// Callers must keep the result, or the next call with an empty source adds another child. is3D
// affects new sources only; an existing one comes back unchanged.
Engine::AudioSource* AudioManager::CheckNullAudioSource(Engine::AudioSource* source, bool is3D) {
    if (source) return source;
    Engine::GameObject* go = world().CreateGameObject("AudioSource", &transform());
    auto* made = go->AddComponent<Engine::AudioSource>();
    if (is3D) made->SetSpatialBlend(1);
    return made;
}

// Dereferences clip, so callers check HasClip first. It never calls Play; starting is left to
// them.
void AudioManager::setAudioPref(Engine::AudioSource& source, const Engine::ClipRef& clip, bool loop,
                                float volume) {
    source.gameObject()->name = clip->name(); // the tree and the play records then say what it plays
    source.playOnAwake = true;
    source.loop = loop;
    source.SetVolume(volume);
    source.clip = clip;
}

void AudioManager::PlaySingleBg(const Engine::ClipRef& clip, float v, bool loop) {
    if (!HasClip(clip, "PlaySingleBg")) return;
    Engine::AudioSource* music = CheckNullAudioSource(SoundSource.Get(), false);
    // Stored before the switch is tested, so a source made while music is off is the one
    // MusicToggling later starts.
    SoundSource = music;
    if (!IsMusicOn) {
        setAudioPref(*music, clip, true, v);
        return;
    }
    // A new clip starts over; only the song that was paused (StopSingle) carries on from where it was.
    const bool sameClip = music->clip == clip;
    // sameClip has to be taken before this call, which overwrites the source's clip and would make
    // the two always match.
    setAudioPref(*music, clip, loop, v);
    // A song paused at 12 seconds takes the UnPause branch; the same clip at 0, or a different
    // clip at any position, takes Play.
    if (sameClip && music->time() != 0)
        music->UnPause();
    else
        music->Play();
}

void AudioManager::PlaySingleSfx(const Engine::ClipRef& clip, float v) {
    if (!HasClip(clip, "PlaySingleSfx")) return;
    Engine::AudioSource* sfx = CheckNullAudioSource(SfxSource.Get(), false);
    SfxSource = sfx;
    if (!IsSoundOn) {
        setAudioPref(*sfx, clip, true, v);
        return;
    }
    // Giving the source another clip ends what it played, so only the same effect is left running.
    const bool replaced = sfx->clip != clip;
    setAudioPref(*sfx, clip, false, v);
    // The same effect still running only gets the new volume; once finished, it plays again.
    if (replaced || !sfx->isPlaying()) sfx->Play();
}

Engine::AudioSource* AudioManager::PlayOnShot(const Engine::ClipRef& /*clip*/, float /*v*/,
                                              Engine::AudioSource* source) {
    // With sound off no source is created, so an empty one comes back as null.
    if (!IsSoundOn) return source;
    Engine::AudioSource* s = CheckNullAudioSource(source, false);
    if (!s->isPlaying()) s->Play();
    return s;
}

void AudioManager::StopSingle() {
    if (auto* music = SoundSource.Get(); music && music->isPlaying()) music->Pause();
}

void AudioManager::StopSFx() {
    if (auto* sfx = SfxSource.Get()) sfx->Stop();
}

void AudioManager::StopExtraSFx(Engine::AudioSource* source) {
    if (source) source->Stop();
}

void AudioManager::ResumeBgSound() {
    // Follows the sound toggle, not the music one, as the buttons were first wired.
    if (!IsSoundOn) return;
    if (auto* music = SoundSource.Get(); music && !music->isPlaying()) music->Play();
}

// Changes the picture only once button, image and sprite are all present; field and operation just
// word the warnings.
void AudioManager::ShowOn(Engine::Button* button, const std::shared_ptr<Engine::Sprite>& sprite,
                          const char* field, const char* operation) {
    if (!button) {
        Engine::Debug::LogWarning(std::string("AudioManager: ") + operation +
                                  " was given no button; the toggle changed but nothing shows it");
        return;
    }
    auto* image = button->GetComponent<Engine::Image>();
    if (!image) {
        Engine::Debug::LogWarning(std::string("AudioManager: the button '") + button->Name() +
                                  "' has no image to show " + field + " on");
        return;
    }
    if (!sprite) {
        Engine::Debug::LogWarning(std::string("AudioManager: ") + field + " is not set; the button '" +
                                  button->Name() + "' keeps its picture");
        return;
    }
    image->sprite = sprite;
}

void AudioManager::SoundToggling(Engine::Button* button) {
    IsSoundOn = !IsSoundOn;
    if (IsSoundOn)
        ShowOn(button, SoundBtnEnabledImage, "SoundBtnEnabledImage", "SoundToggling");
    else
        ShowOn(button, SoundBtnDisabledImage, "SoundBtnDisabledImage", "SoundToggling");
}

void AudioManager::MusicToggling(Engine::Button* button) {
    if (!IsMusicOn) {
        IsMusicOn = true;
        if (auto* music = SoundSource.Get(); music && !music->isPlaying()) music->Play();
        ShowOn(button, MusicBtnEnabledImage, "MusicBtnEnabledImage", "MusicToggling");
    } else {
        IsMusicOn = false;
        StopSingle();
        ShowOn(button, MusicBtnDisabledImage, "MusicBtnDisabledImage", "MusicToggling");
    }
}
