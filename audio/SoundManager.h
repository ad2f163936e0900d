#pragma once
// The game's one sound manager: background music on one source, button and event sounds on another,
// each behind a switch the player sets in the main menu. Reached through Singleton<SoundManager>.
//
// The two switches are independent. Each is remembered as soon as the player flips it, under its own
// key; installs from before the split only have "sounds_settings_key", which still seeds both.
#include <string>
#include <utility>

#include "audio/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kSoundsKey = "sounds_settings_key"; // both switches, older installs
    static constexpr const char* kMusicKey = "music_settings_key";
    static constexpr const char* kEffectsKey = "effects_settings_key";

    void Awake() override;

    // Music played by Play().
    const Engine::ClipRef& DefaultBGClip() const { return _defaultBGClip; }
    void SetDefaultBGClip(Engine::ClipRef clip) { _defaultBGClip = std::move(clip); }

    // Loops `clip` on the music source from its start, when music is on.
    void PlayBackgroundMusic(const Engine::ClipRef& clip);
    // One overlapping shot on the effects source, when effects are on; the source's own clip stays.
    void PlayEffect(const Engine::ClipRef& clip);
    // The effects source takes `clip` as its own, looping when `status`; ignores the effects switch.
    void PlayEffect(const Engine::ClipRef& clip, bool status);
    // Cuts whatever the effects source plays and starts `clip` on it, when effects are on.
    void PlayVocal(const Engine::ClipRef& clip);
    // Stops the effects source, whatever it plays; `clip` is not consulted.
    void StopEffect(const Engine::ClipRef& clip);
    bool IsEffectsPlaying() const;
    void Play();

    // Both switches at once (Pause / Resume). Reads true only when music and effects are both on.
    // A pause is not the player's choice, so this stores nothing.
    bool EnableSounds() const { return musicEnabled_ && effectsEnabled_; }
    void SetEnableSounds(bool value);
    bool MusicEnabled() const { return musicEnabled_; }
    void SetMusicEnabled(bool value);
    bool EffectsEnabled() const { return effectsEnabled_; }
    void SetEffectsEnabled(bool value);

    // Negative becomes 0; the value is kept as given above 1, the source gets it clamped to 0..1.
    float EffectsVolume() const { return _effectsVolume; }
    void SetEffectsVolume(float value);
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float value);

    void Pause() { SetEnableSounds(false); }
    void Resume() { SetEnableSounds(true); }
    // Stores both switches and the combined flag, then folds the store's log into its file.
    void PersistSetting();

    // The two sources, for content and tests; empty before Awake or if content removed them.
    Engine::Ref<Engine::AudioSource> BGAudioSource() const { return _BGAudioSource; }
    Engine::Ref<Engine::AudioSource> FGAudioSource() const { return _FGAudioSource; }

private:
    Engine::AudioSource* CreateSource(const char* name);
    // The source, or nullptr with a log line saying which one is missing and what was skipped.
    Engine::AudioSource* SourceFor(const Engine::Ref<Engine::AudioSource>& source, const char* which,
                                   const char* operation) const;
    bool HasClip(const Engine::ClipRef& clip, const char* operation) const;
    float SetVolume(const Engine::Ref<Engine::AudioSource>& source, const char* which, const char* operation,
                    float value);
    static bool ReadSwitch(const char* key);

    Engine::ClipRef _defaultBGClip;
    bool musicEnabled_ = true;
    bool effectsEnabled_ = true;
    Engine::Ref<Engine::AudioSource> _BGAudioSource;
    Engine::Ref<Engine::AudioSource> _FGAudioSource;
    float _effectsVolume = 0;
    float _musicVolume = 0;
};
