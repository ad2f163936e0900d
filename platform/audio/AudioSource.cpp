/*
 * Turns a component's play, pause and stop calls into voices held by the world's AudioSystem,
 * which keeps the time and talks to the device. The source holds its settings and the id of its
 * own clip's voice; one-shots leave no id here and are reached through their owner instead.
 * Volume, pitch and blend are checked when set, so the system reads them each frame without
 * checking again. Playing adds the system if the world has none, while stopping, pausing and
 * asking only look it up. PlayClipAtPoint wraps the same path in a temporary object.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

namespace {

std::string Number(float v) {
    if (std::isnan(v)) return "not-a-number";
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Empty clips would end (or loop) in no time at all; they are content mistakes worth a line. The
// speaker's name is put into words only then: sounds start in steady frames, which allocate nothing.
bool Playable(const ClipRef& c, const AudioSource* source) {
    if (c->FrameCount() > 0) return true;
    const std::string who = source ? "AudioSource on '" + source->Name() + "'" : "PlayClipAtPoint";
    Debug::LogWarning(who + ": the clip '" + c->name() + "' is empty; nothing plays");
    return false;
}

} // namespace

void AudioSource::WarnOnce(uint8_t bit, const std::string& text) {
    if (warned_ & bit) return;
    warned_ |= bit;
    Debug::LogWarning("AudioSource on '" + Name() + "': " + text);
}

void AudioSource::SetVolume(float value) {
    if (std::isnan(value)) {
        WarnOnce(kWarnVolume, "volume not-a-number ignored");
        return;
    }
    float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != value) WarnOnce(kWarnVolume, "volume " + Number(value) + " is outside 0..1; clamped");
    volume_ = clamped;
}

void AudioSource::SetPitch(float value) {
    // A refused value leaves the old pitch in force. Pitch has to stay above 0 because the system
    // moves a voice by frame time times pitch; at 0 a clip would never reach its end.
    if (std::isnan(value) || value <= 0) {
        WarnOnce(kWarnPitch, "pitch " + Number(value) + " ignored; it must be above 0");
        return;
    }
    if (value > 3) WarnOnce(kWarnPitch, "pitch " + Number(value) + " is above 3; clamped");
    pitch_ = std::min(value, 3.0f);
}

void AudioSource::SetSpatialBlend(float value) {
    if (std::isnan(value)) {
        WarnOnce(kWarnBlend, "spatial blend not-a-number ignored");
        return;
    }
    float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != value)
        WarnOnce(kWarnBlend, "spatial blend " + Number(value) + " is outside 0..1; clamped");
    spatialBlend_ = clamped;
}

bool AudioSource::CanPlay() const {
    return IsActiveAndEnabled() && !gameObject()->IsDestroying();
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return; // as a switched-off speaker would: quietly
    if (!Playable(clip, this)) return;
    // Start needs the old id still in voice_ to find and replace the running voice. It returns 0
    // when no room could be made, and the source then reads as not playing.
    voice_ = AudioSystem::Of(world()).Start(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on '" + Name() + "': PlayOneShot was given no clip; nothing plays");
        return;
    }
    if (!CanPlay()) return;
    if (!Playable(oneShot, this)) return;
    if (std::isnan(volumeScale) || volumeScale < 0 || volumeScale > 1) {
        WarnOnce(kWarnScale, "one-shot volume " + Number(volumeScale) + " is outside 0..1; clamped");
        volumeScale = std::isnan(volumeScale) ? 1.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    }
    // The id is dropped on purpose: isPlaying, isPaused and time speak for the source's own clip
    // alone.
    AudioSystem::Of(world()).Start(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    // No system means nothing ever played; a source being torn down must not add one.
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->StopAllOf(*this);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->SetPausedOf(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->SetPausedOf(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = world().GetSystem<AudioSystem>();
    // voice_ may still hold the id of a voice that has ended. Ids come from a rising counter, so
    // Find gives nullptr for it rather than some other sound.
    const AudioSystem::Voice* v = system ? system->Find(voice_) : nullptr;
    return v && !v->paused;
}

bool AudioSource::isPaused() const {
    AudioSystem* system = world().GetSystem<AudioSystem>();
    const AudioSystem::Voice* v = system ? system->Find(voice_) : nullptr;
    return v && v->paused;
}

float AudioSource::time() const {
    AudioSystem* system = world().GetSystem<AudioSystem>();
    const AudioSystem::Voice* v = system ? system->Find(voice_) : nullptr;
    return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

GameObject* AudioSource::PlayClipAtPoint(const ClipRef& clip, const Vector3& position, float volume) {
    World* world = World::Current();
    if (!world) {
        Debug::LogError("PlayClipAtPoint: no world is running; nothing plays");
        return nullptr;
    }
    if (!clip) {
        Debug::LogWarning("PlayClipAtPoint was given no clip; nothing plays");
        return nullptr;
    }
    if (!Playable(clip, nullptr)) return nullptr;

    GameObject* go = world->CreateGameObject("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->removeWhenDone_ = true;
    source->clip = clip;
    // Volume and blend are set before Play because the start event reports both to the device as
    // they stand at that moment.
    source->SetVolume(volume);
    source->SetSpatialBlend(1);
    source->Play();
    if (!source->isPlaying()) { // e.g. created into a scene that is still loading
        world->Destroy(go);
        return nullptr;
    }
    return go;
}

} // namespace Engine
