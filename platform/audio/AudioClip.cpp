/*
 * Makes clips whose values the mixer can use without checking them again. Both constructors repair
 * bad input with a warning instead of failing, then fix the frame count that length() divides by
 * the rate.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace Engine {

// Guarantees a rate above zero, which length() divides by. The constructors pass name_, so name_
// has to stay declared before sampleRate_.
int AudioClip::CheckedRate(int sampleRate, const std::string& name) {
    if (sampleRate > 0) return sampleRate;
    Debug::LogWarning("Audio clip '" + name + "' has the sample rate " + std::to_string(sampleRate) +
                      "; using " + std::to_string(kDefaultSampleRate));
    return kDefaultSampleRate;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), sampleRate_(CheckedRate(sampleRate, name_)), samples_(std::move(samples)) {
    size_t fixed = 0;
    for (float& s : samples_) {
        // NaN is tested first because it fails both range comparisons and would slip through;
        // infinities are caught by the clamp.
        if (std::isnan(s)) {
            s = 0;
            ++fixed;
        } else if (s > 1.0f || s < -1.0f) {
            s = std::clamp(s, -1.0f, 1.0f);
            ++fixed;
        }
    }
    if (fixed > 0)
        Debug::LogWarning("Audio clip '" + name_ + "' had " + std::to_string(fixed) +
                          " samples outside [-1, 1] or not a number; they were clamped");
    frames_ = samples_.size();
}

AudioClip::AudioClip(SilentTag, std::string name, double seconds, int sampleRate)
    : name_(std::move(name)), sampleRate_(CheckedRate(sampleRate, name_)), silent_(true) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
        // 700 s becomes 600 and -1 becomes 0, but infinity becomes 0 too, not the maximum.
        double safe = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxSeconds) : 0.0;
        Debug::LogWarning("Silent audio clip '" + name_ + "' was given the length " +
                          std::to_string(seconds) + " s; using " + std::to_string(safe) + " s");
        seconds = safe;
    }
    // Rounded to the nearest frame: 1.5 s at 22050 Hz gives 33075. No samples are stored.
    frames_ = static_cast<size_t>(std::llround(seconds * sampleRate_));
}

ClipRef AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

ClipRef AudioClip::Silent(std::string name, double seconds, int sampleRate) {
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(SilentTag{}, std::move(name), seconds, sampleRate));
}

} // namespace Engine
