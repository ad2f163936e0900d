#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace Engine {

const char* SoundKindName(SoundKind kind) {
    return kind == SoundKind::Music ? "music" : "effect";
}

void AudioDevice::PublishVoices(std::vector<VoiceState> voices) {
    std::lock_guard lock(mutex_);
    voices_.swap(voices);
    // The old list is freed here, under the lock, but it only holds shared clips: cheap.
}

void AudioDevice::SwapVoices(std::vector<VoiceState>& voices) {
    std::lock_guard lock(mutex_);
    voices_.swap(voices);
}

std::vector<VoiceState> AudioDevice::Voices() const {
    std::lock_guard lock(mutex_);
    return voices_;
}

void AudioDevice::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    // A copy, so the game thread is never held up for the length of a mix.
    std::vector<VoiceState> voices = Voices();

    // Cursors count clip frames: at the output's own rate and pitch 1 each step is exactly one frame,
    // so a long clip does not drift off by rounding.
    std::unordered_map<uint64_t, Track> next;
    next.reserve(voices.size());
    for (const VoiceState& v : voices) {
        if (!v.clip || v.clip->FrameCount() == 0) continue;
        const double frameCount = static_cast<double>(v.clip->FrameCount());
        auto found = tracks_.find(v.voice);
        Track track;
        if (found != tracks_.end())
            track = found->second;
        else
            track.cursor = std::floor(v.position * v.clip->sampleRate() + 1e-6);
        double cursor = track.cursor;
        const double advance = std::max(0.0f, v.pitch) * v.clip->sampleRate() / kOutputRate;
        const bool silent = v.clip->IsSilent() || v.volume <= 0;
        // A two-pole low-pass per voice (the usual biquad design); its memory carries over between
        // calls, so the filtered sound is continuous. Near the top of the band it is left out.
        const bool filtered = v.lowPassCutoff > 0 && v.lowPassCutoff < 0.45f * kOutputRate;
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        if (filtered) {
            const double w0 = 2 * 3.14159265358979 * v.lowPassCutoff / kOutputRate;
            const double alpha = std::sin(w0) / (2 * std::max(0.1f, v.lowPassQ));
            const double c = std::cos(w0), a0 = 1 + alpha;
            b0 = static_cast<float>((1 - c) / 2 / a0);
            b1 = static_cast<float>((1 - c) / a0);
            b2 = b0;
            a1 = static_cast<float>(-2 * c / a0);
            a2 = static_cast<float>((1 - alpha) / a0);
        } else {
            track.x1 = track.x2 = track.y1 = track.y2 = 0;
        }
        for (int i = 0; i < frames; ++i) {
            if (cursor >= frameCount) {
                if (!v.loop) break;
                cursor = std::fmod(cursor, frameCount);
            }
            float x = silent ? 0.0f : v.volume * v.clip->SampleAt(static_cast<size_t>(cursor));
            if (filtered) {
                float y = b0 * x + b1 * track.x1 + b2 * track.x2 - a1 * track.y1 - a2 * track.y2;
                track.x2 = track.x1;
                track.x1 = x;
                track.y2 = track.y1;
                track.y1 = y;
                x = y;
            }
            out[i] += x;
            cursor += advance;
        }
        track.cursor = cursor;
        next[v.voice] = track;
    }
    tracks_.swap(next); // voices no longer published are forgotten
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Engine
