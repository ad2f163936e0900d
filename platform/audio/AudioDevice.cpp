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
    std::unordered_map<uint64_t, double> next;
    next.reserve(voices.size());
    for (const VoiceState& v : voices) {
        if (!v.clip || v.clip->FrameCount() == 0) continue;
        const double frameCount = static_cast<double>(v.clip->FrameCount());
        auto found = cursors_.find(v.voice);
        double cursor =
            found != cursors_.end() ? found->second : std::floor(v.position * v.clip->sampleRate() + 1e-6);
        const double advance = std::max(0.0f, v.pitch) * v.clip->sampleRate() / kOutputRate;
        const bool silent = v.clip->IsSilent() || v.volume <= 0;
        for (int i = 0; i < frames; ++i) {
            if (cursor >= frameCount) {
                if (!v.loop) break;
                cursor = std::fmod(cursor, frameCount);
            }
            if (!silent) out[i] += v.volume * v.clip->SampleAt(static_cast<size_t>(cursor));
            cursor += advance;
        }
        next[v.voice] = cursor;
    }
    cursors_.swap(next); // voices no longer published are forgotten
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Engine
