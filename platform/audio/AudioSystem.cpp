/*
 * Keeps the list of playing voices for a world and reports their starts and stops to the device.
 * Sources add voices through Start and remove or pause them by owner; OnFrameEnd moves the rest
 * forward, ends those that are finished and publishes what still sounds. Gain, pitch, looping and
 * filter cutoff are read afresh from the source and the filters for each published list, so
 * changes reach sounds already playing. Wherever voices are removed, the stop event is built
 * first, the voice erased next, and the device told last.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"

namespace Engine {

AudioSystem::AudioSystem() : device_(std::make_shared<HeadlessAudioDevice>()) {}

void AudioSystem::SetDevice(std::shared_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_shared<HeadlessAudioDevice>();
    if (HeadlessAudioDevice* headless = Headless()) headless->SetRecording(recording_);
    // The new device gets the present voices at once, without an OnStart for them, so its mixer
    // need not wait for a frame end.
    device_->PublishVoices(Voices());
}

void AudioSystem::SetRecording(bool on) {
    recording_ = on;
    if (HeadlessAudioDevice* headless = Headless()) headless->SetRecording(on);
}

HeadlessAudioDevice* AudioSystem::Headless() const {
    return dynamic_cast<HeadlessAudioDevice*>(device_.get());
}

// Source volume 0.5 with a one-shot scale of 0.4 gives 0.2. Mute only zeroes the gain; the voice
// keeps its place in the list and its position goes on.
float AudioSystem::GainOf(const Voice& v, const AudioSource& source) {
    return source.mute ? 0.0f : source.volume() * v.volumeScale;
}

StopEvent AudioSystem::StopOf(const Voice& v, bool ended) const {
    return StopEvent{v.id, v.clip->name(), v.sourceName, ended};
}

// The pointer leads into voices_, so it holds only until a voice is next added or erased.
const AudioSystem::Voice* AudioSystem::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// Makes sure one more voice fits. New voices go to the back and erasing keeps the order, so the
// first one-shot found is the oldest. The warning is logged once per crowded spell and armed again
// when a start finds the list below the limit.
bool AudioSystem::MakeRoom() {
    if (voices_.size() < kMaxVoices) {
        warnedFull_ = false;
        return true;
    }
    // The oldest one-shot gives way: it is the one the player has heard the most of. Music is kept.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
    if (!warnedFull_) {
        warnedFull_ = true;
        Debug::LogWarning("Audio: " + std::to_string(kMaxVoices) + " voices are playing; " +
                          (oldest != voices_.end() ? "the oldest effects make room for new ones"
                                                   : "new sounds are dropped until some end"));
    }
    if (oldest == voices_.end()) return false;
    // The event and the owner are copied out because erasing ends the iterator. The release comes
    // after the erase, since it looks through voices_ for anything the owner still plays.
    StopEvent stop = StopOf(*oldest, false);
    Ref<AudioSource> owner = oldest->owner;
    voices_.erase(oldest);
    device_->OnStop(stop);
    ReleaseIfTemporary(owner.Get(), false);
    return true;
}

uint64_t AudioSystem::Start(AudioSource& source, const ClipRef& clip, float volumeScale, bool oneShot) {
    // This runs before MakeRoom, so restarting a clip when the list is full takes over its own
    // slot instead of pushing out a one-shot.
    if (!oneShot && source.voice_ != 0) { // a fresh Play replaces the running one
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.id == source.voice_; });
        source.voice_ = 0;
        if (it != voices_.end()) {
            StopEvent stop = StopOf(*it, false);
            voices_.erase(it);
            device_->OnStop(stop);
        }
    }
    if (!MakeRoom()) return 0;

    Voice v;
    v.id = nextId_++;
    v.owner = &source;
    v.clip = clip;
    v.sourceName = source.Name();
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.startFrame = source.world().time().frameCount;
    voices_.push_back(v);

    PlayEvent e;
    e.voice = v.id;
    e.clip = clip->name();
    e.kind = (!oneShot && source.loop) ? SoundKind::Music : SoundKind::Effect;
    e.volume = GainOf(v, source);
    e.source = v.sourceName;
    e.positional = source.spatialBlend() > 0;
    e.position = source.transform().Position();
    e.lowPassCutoff = CutoffFor(source);
    device_->OnStart(e);
    return v.id;
}

void AudioSystem::StopAllOf(AudioSource& source) {
    source.voice_ = 0;
    std::vector<StopEvent> stops;
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner.Get() != &source) return false;
        stops.push_back(StopOf(v, false));
        return true;
    });
    for (const StopEvent& s : stops)
        device_->OnStop(s);
    if (!stops.empty()) ReleaseIfTemporary(&source, false);
}

// Does nothing for ordinary sources, for one already being destroyed, or while the source still
// owns a voice, so callers may offer any source after a removal.
void AudioSystem::ReleaseIfTemporary(AudioSource* source, bool now) {
    if (!source || !source->removeWhenDone_ || source->IsDestroying() || source->gameObject()->IsDestroying())
        return;
    for (const Voice& v : voices_)
        if (v.owner.Get() == source) return;
    if (now)
        source->world().DestroyImmediate(source->gameObject());
    else
        source->world().Destroy(source->gameObject()); // at this frame's end: we may be inside its callback
}

void AudioSystem::SetPausedOf(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.owner.Get() == &source) v.paused = paused;
}

std::vector<VoiceState> AudioSystem::Voices() const {
    std::vector<VoiceState> out;
    FillVoices(out);
    return out;
}

void AudioSystem::FillVoices(std::vector<VoiceState>& out) const {
    out.clear();
    out.reserve(voices_.size());
    for (const Voice& v : voices_) {
        const AudioSource* source = v.owner.Get();
        if (!source || v.paused) continue;
        VoiceState s{
            v.id, v.clip, v.position, GainOf(v, *source), source->pitch(), !v.oneShot && source->loop};
        if (!filters_.empty()) s.lowPassCutoff = CutoffFor(*source, &s.lowPassQ);
        out.push_back(std::move(s));
    }
}

void AudioSystem::AddFilter(AudioLowPassFilter* filter) {
    for (const auto& f : filters_)
        if (f.Get() == filter) return;
    filters_.emplace_back(filter);
}

void AudioSystem::RemoveFilter(AudioLowPassFilter* filter) {
    std::erase_if(filters_, [&](const Ref<AudioLowPassFilter>& f) { return !f || f.Get() == filter; });
}

// 0 can stand for "no filter yet" because SafeCutoff never goes below kMinCutoff. With filters at
// 5000 and 800 Hz the result is 800 and the Q is that filter's; on a tie the one added first keeps
// its Q.
float AudioSystem::CutoffFor(const AudioSource& source, float* q) const {
    float best = 0;
    for (const auto& ref : filters_) {
        const AudioLowPassFilter* f = ref.Get();
        if (!f || !f->IsActiveAndEnabled() || !f->Covers(source)) continue;
        float cutoff = f->SafeCutoff();
        if (best == 0 || cutoff < best) {
            best = cutoff;
            if (q) *q = f->SafeQ();
        }
    }
    return best;
}

void AudioSystem::OnFrameEnd(World& world) {
    const double dt = world.time().unscaledDeltaTime;
    const uint64_t frame = world.time().frameCount;
    endedStops_.clear();
    endedTemporaries_.clear();

    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* source = v.owner.Get();
        if (!source || source->IsDestroying()) { // a source removed without its OnDisable
            endedStops_.push_back(StopOf(v, false));
            return true;
        }
        if (v.paused) return false;
        // Started during this frame: it has not sounded for any of this frame's time yet.
        if (v.startFrame != frame) v.position += dt * source->pitch();
        const double length = v.clip->length();
        if (!v.oneShot && source->loop && length > 0) {
            // The remainder is kept so that a loop stays in time: a 2 second clip at 2.03 goes on
            // from 0.03, not from 0.
            if (v.position >= length) v.position = std::fmod(v.position, length);
            return false;
        }
        // The small allowance ends a clip whose summed steps land a rounding error short of its
        // length, instead of holding it for another frame.
        if (v.position + 1e-9 < length) return false;
        endedStops_.push_back(StopOf(v, true));
        // Only noted here: destroying the object can lead through OnDisable to StopAllOf, which
        // erases from voices_ while this pass is still walking it.
        if (source->removeWhenDone_) endedTemporaries_.emplace_back(source);
        return true;
    });

    for (const StopEvent& s : endedStops_)
        device_->OnStop(s);
    // The frame's removals are over; a finished temporary goes now rather than a frame late.
    for (auto& ref : endedTemporaries_)
        ReleaseIfTemporary(ref.Get(), true);
    // Filled after the releases, so the list matches what is left. The swap hands back the
    // previous list, whose clips stay referenced until the next fill clears it.
    FillVoices(published_);
    device_->SwapVoices(published_);
}

} // namespace Engine
