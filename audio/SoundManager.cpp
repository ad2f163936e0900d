#include "audio/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// "True" / "False" in any case, surrounding blanks allowed (older builds wrote them that way too).
bool ParseSwitch(std::string_view text, bool& out) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    auto equalsNoCase = [&](std::string_view word) {
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (equalsNoCase("true")) {
        out = true;
        return true;
    }
    if (equalsNoCase("false")) {
        out = false;
        return true;
    }
    return false;
}

} // namespace

void SoundManager::Awake() {
    // Each source sits on its own child so it carries its own name: the play records and the
    // hierarchy dump then tell music from effects, and the manager's object keeps its name (it may be
    // the game-state object, which other code finds by name).
    // The audio system is added here rather than by the first sound: that sound may come from a
    // button press while the world walks its systems, and adding one then is not safe.
    Engine::AudioSystem::Of(world());
    _FGAudioSource = CreateSource("(AudioSource)FG");
    _BGAudioSource = CreateSource("(AudioSource)BG");
    musicEnabled_ = ReadSwitch(kMusicKey);
    effectsEnabled_ = ReadSwitch(kEffectsKey);
    if (auto* bg = _BGAudioSource.Get()) bg->SetEnabled(musicEnabled_);
    if (auto* fg = _FGAudioSource.Get()) fg->SetEnabled(effectsEnabled_);
}

Engine::AudioSource* SoundManager::CreateSource(const char* name) {
    Engine::GameObject* child = world().CreateGameObject(name, &transform());
    auto* source = child->AddComponent<Engine::AudioSource>();
    // Switching a source back on must not restart its last clip: new music waits for the next screen.
    source->playOnAwake = false;
    return source;
}

// Own key first, then the single flag of older installs, then on.
bool SoundManager::ReadSwitch(const char* key) {
    Engine::Store& store = Engine::Store::Current();
    for (const char* k : {key, kSoundsKey}) {
        if (!store.HasKey(k)) continue;
        const std::string text = store.GetString(k);
        bool value = true;
        if (ParseSwitch(text, value)) return value;
        Engine::Debug::LogWarning(std::string("SoundManager: the stored value '") + text + "' under '" + k +
                                  "' is neither True nor False; it is ignored");
    }
    return true;
}

Engine::AudioSource* SoundManager::SourceFor(const Engine::Ref<Engine::AudioSource>& source,
                                             const char* which, const char* operation) const {
    if (auto* s = source.Get()) return s;
    Engine::Debug::LogError(std::string("SoundManager: the ") + which + " source on '" + Name() +
                            "' is missing, so " + operation + " did nothing");
    return nullptr;
}

bool SoundManager::HasClip(const Engine::ClipRef& clip, const char* operation) const {
    if (clip) return true;
    Engine::Debug::LogWarning(std::string("SoundManager: ") + operation +
                              " was given no clip; nothing plays");
    return false;
}

void SoundManager::PlayBackgroundMusic(const Engine::ClipRef& clip) {
    if (!HasClip(clip, "PlayBackgroundMusic") || !musicEnabled_) return;
    auto* bg = SourceFor(_BGAudioSource, "music", "PlayBackgroundMusic");
    if (!bg) return;
    bg->clip = clip;
    bg->loop = true;
    bg->Play(); // from the start, even when this clip is already the one playing
}

void SoundManager::PlayEffect(const Engine::ClipRef& clip) {
    if (!HasClip(clip, "PlayEffect") || !effectsEnabled_) return;
    if (auto* fg = SourceFor(_FGAudioSource, "effects", "PlayEffect")) fg->PlayOneShot(clip);
}

void SoundManager::PlayEffect(const Engine::ClipRef& clip, bool status) {
    if (!HasClip(clip, "PlayEffect")) return;
    auto* fg = SourceFor(_FGAudioSource, "effects", "PlayEffect");
    if (!fg) return;
    fg->clip = clip;
    fg->loop = status;
    fg->Play();
}

void SoundManager::PlayVocal(const Engine::ClipRef& clip) {
    if (!HasClip(clip, "PlayVocal") || !effectsEnabled_) return;
    auto* fg = SourceFor(_FGAudioSource, "effects", "PlayVocal");
    if (!fg) return;
    fg->Stop();
    fg->clip = clip;
    fg->Play();
}

void SoundManager::StopEffect(const Engine::ClipRef& /*clip*/) {
    if (auto* fg = SourceFor(_FGAudioSource, "effects", "StopEffect")) fg->Stop();
}

bool SoundManager::IsEffectsPlaying() const {
    auto* fg = _FGAudioSource.Get();
    return fg && fg->isPlaying();
}

void SoundManager::Play() {
    if (!_defaultBGClip) {
        Engine::Debug::LogWarning("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

void SoundManager::SetEnableSounds(bool value) {
    musicEnabled_ = value;
    effectsEnabled_ = value;
    // Both sources follow, or a Resume after the player had switched effects off would leave the
    // effects flag on over a disabled source.
    if (auto* bg = SourceFor(_BGAudioSource, "music", "EnableSounds")) bg->SetEnabled(value);
    if (auto* fg = SourceFor(_FGAudioSource, "effects", "EnableSounds")) fg->SetEnabled(value);
}

void SoundManager::SetMusicEnabled(bool value) {
    musicEnabled_ = value;
    if (auto* bg = SourceFor(_BGAudioSource, "music", "MusicEnabled")) bg->SetEnabled(value);
    Engine::Store::Current().SetString(kMusicKey, BoolText(value));
}

void SoundManager::SetEffectsEnabled(bool value) {
    effectsEnabled_ = value;
    if (auto* fg = SourceFor(_FGAudioSource, "effects", "EffectsEnabled")) fg->SetEnabled(value);
    Engine::Store::Current().SetString(kEffectsKey, BoolText(value));
}

float SoundManager::SetVolume(const Engine::Ref<Engine::AudioSource>& source, const char* which,
                              const char* operation, float value) {
    if (value < 0) value = 0;
    // Above 1 is kept as asked (a later fade may count down from it); the source itself only goes to 1.
    if (auto* s = SourceFor(source, which, operation)) s->SetVolume(std::min(value, 1.0f));
    return value;
}

void SoundManager::SetEffectsVolume(float value) {
    if (!std::isfinite(value)) {
        Engine::Debug::LogWarning("SoundManager: EffectsVolume was given " + std::to_string(value) +
                                  "; the volume stays at " + std::to_string(_effectsVolume));
        return;
    }
    _effectsVolume = SetVolume(_FGAudioSource, "effects", "EffectsVolume", value);
}

void SoundManager::SetMusicVolume(float value) {
    if (!std::isfinite(value)) {
        Engine::Debug::LogWarning("SoundManager: MusicVolume was given " + std::to_string(value) +
                                  "; the volume stays at " + std::to_string(_musicVolume));
        return;
    }
    _musicVolume = SetVolume(_BGAudioSource, "music", "MusicVolume", value);
}

void SoundManager::PersistSetting() {
    Engine::Store& store = Engine::Store::Current();
    // The combined key keeps older builds (which read only it) in step after a downgrade.
    store.SetString(kSoundsKey, BoolText(EnableSounds()));
    store.SetString(kMusicKey, BoolText(musicEnabled_));
    store.SetString(kEffectsKey, BoolText(effectsEnabled_));
    store.Flush();
}
