#pragma once
// Every playing voice of a world. Playback advances at the end of each frame on real (unscaled) time,
// after the frame's removals, so a sound started anywhere in a frame starts counting in the next one.
// At each frame end the sounding voices are published to the device for its mixing thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Engine {

class AudioLowPassFilter;
class AudioSource;
class HeadlessAudioDevice;

class AudioSystem : public WorldSystem {
public:
    // A phone mixes a few dozen voices at most; past that, a bug is spamming one-shots.
    static constexpr size_t kMaxVoices = 64;

    AudioSystem(); // starts with a headless device, so tests and headless runs record
    static AudioSystem& Of(World& world) { return world.GetOrAddSystem<AudioSystem>(); }

    // nullptr goes back to a fresh headless device. Voices already playing are not started again on the
    // new device; it gets them with the next published list.
    void SetDevice(std::shared_ptr<AudioDevice> device);
    // Whether the headless device, now and after SetDevice, keeps a record of what started.
    void SetRecording(bool on);
    AudioDevice& device() const { return *device_; }
    std::shared_ptr<AudioDevice> SharedDevice() const { return device_; }
    HeadlessAudioDevice* Headless() const; // the device, when it is the headless one

    size_t VoiceCount() const { return voices_.size(); }
    // The list the next frame end would publish: sounding voices, paused ones left out.
    std::vector<VoiceState> Voices() const;
    void FillVoices(std::vector<VoiceState>& out) const; // the same into `out`, keeping its storage

    void OnFrameEnd(World& world) override;

    // The enabled low-pass filters (they add and remove themselves as they are switched on and off).
    void AddFilter(AudioLowPassFilter* filter);
    void RemoveFilter(AudioLowPassFilter* filter);
    // The lowest cutoff among the filters covering `source` (Hz), with that filter's Q; 0 when none.
    float CutoffFor(const AudioSource& source, float* q = nullptr) const;

private:
    friend class AudioSource;

    std::vector<VoiceState> published_; // the list handed to the device each frame end, reused

    struct Voice {
        uint64_t id = 0;
        Ref<AudioSource> owner;
        ClipRef clip;
        std::string sourceName;
        double position = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        uint64_t startFrame = 0;
    };

    // Returns the new voice's id, or 0 when it could not start.
    uint64_t Start(AudioSource& source, const ClipRef& clip, float volumeScale, bool oneShot);
    void StopAllOf(AudioSource& source);
    void SetPausedOf(const AudioSource& source, bool paused);
    const Voice* Find(uint64_t id) const;
    bool MakeRoom();
    // The temporary object of PlayClipAtPoint goes once its last voice has; `now` outside any callback.
    void ReleaseIfTemporary(AudioSource* source, bool now);
    static float GainOf(const Voice& v, const AudioSource& source);
    StopEvent StopOf(const Voice& v, bool ended) const;

    std::shared_ptr<AudioDevice> device_;
    bool recording_ = true;
    std::vector<Voice> voices_;
    // A frame end's stopped voices and finished temporaries, kept so that ending sounds allocates nothing.
    std::vector<StopEvent> endedStops_;
    std::vector<Ref<AudioSource>> endedTemporaries_;
    std::vector<Ref<AudioLowPassFilter>> filters_;
    uint64_t nextId_ = 1;
    bool warnedFull_ = false;
};

} // namespace Engine
