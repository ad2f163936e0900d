#pragma once
// A sound as content holds it: mono float samples, shared between every source that plays it.
// A clip never changes after it is made, so the mixing thread can read it while the game plays it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
using ClipRef = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Longest clip we accept: an hour of samples is a bad number, not a song.
    static constexpr double kMaxSeconds = 600;

    // Samples outside [-1, 1] are clamped and NaNs silenced, with one log line saying how many.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    static ClipRef Create(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A clip with a length and no sound: tests and placeholders for missing content.
    static ClipRef Silent(std::string name, double seconds, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    bool IsSilent() const { return silent_; }
    size_t FrameCount() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // The sample at `frame`; silence for a silent clip or past the end.
    float SampleAt(size_t frame) const { return frame < samples_.size() ? samples_[frame] : 0.0f; }

private:
    struct SilentTag {};
    AudioClip(SilentTag, std::string name, double seconds, int sampleRate);
    static int CheckedRate(int sampleRate, const std::string& name);

    std::string name_;
    int sampleRate_ = kDefaultSampleRate;
    std::vector<float> samples_;
    size_t frames_ = 0;
    bool silent_ = false;
};

} // namespace Engine
