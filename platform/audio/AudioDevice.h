#pragma once
// What the audio system tells a sound output. The game thread reports starts and stops as they happen
// and, at every frame end, publishes the voices that are sounding; an output with its own mixing thread
// (the sound-card backend) calls Mix from that thread, which reads only the last published list.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Vector3.h"

namespace Engine {

// A looping Play() is music; everything else (a plain Play, one-shots, sounds at a point) is an effect.
enum class SoundKind { Music, Effect };
const char* SoundKindName(SoundKind kind); // "music" / "effect", as the automation driver prints them

struct PlayEvent {
    uint64_t voice = 0;
    std::string clip;
    SoundKind kind = SoundKind::Effect;
    float volume = 1;   // the voice's gain when it started (0 for a muted source)
    std::string source; // name of the object that plays it
    bool positional = false;
    Vector3 position{};
    float lowPassCutoff = 0; // Hz of the filter that covered it when it started; 0: none
};

struct StopEvent {
    uint64_t voice = 0;
    std::string clip;
    std::string source;
    bool ended = false; // ran to its end, rather than being stopped, replaced or losing its source
};

// One sounding voice as the mixer needs it. Paused voices are left out.
struct VoiceState {
    uint64_t voice = 0;
    ClipRef clip;
    double position = 0; // seconds into the clip at the last frame end
    float volume = 1;    // final gain: source volume, one-shot scale and mute
    float pitch = 1;
    bool loop = false;
    float lowPassCutoff = 0; // Hz; 0: not filtered
    float lowPassQ = 0.7071f;
};

class AudioDevice {
public:
    static constexpr int kOutputRate = 44100;

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Game thread, as the voice starts or stops.
    virtual void OnStart(const PlayEvent& event) = 0;
    virtual void OnStop(const StopEvent& event) = 0;

    // Game thread, once per frame end: replaces the list the mixer reads.
    void PublishVoices(std::vector<VoiceState> voices);
    // The same, trading lists: `voices` comes back holding the previous list, so a caller that refills
    // it every frame allocates nothing once it has grown.
    void SwapVoices(std::vector<VoiceState>& voices);
    std::vector<VoiceState> Voices() const;

    // Mixing thread (one at a time): writes `frames` mono samples at kOutputRate into `out`, summing the
    // published voices with their gain, pitch, loop and low-pass filter, clamped to [-1, 1]. The mixer keeps
    // its own cursor per voice, starting at the published position when it first sees a voice; the game side
    // only moves once per frame, and a per-frame jump would be heard as a stutter.
    virtual void Mix(float* out, int frames);

private:
    mutable std::mutex mutex_;
    std::vector<VoiceState> voices_;
    struct Track {
        double cursor = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0; // the voice's filter memory
    };
    std::unordered_map<uint64_t, Track> tracks_; // mixing thread only
};

} // namespace Engine
