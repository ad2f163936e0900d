/*
 * Decides which sources a filter covers and hands out its settings in a usable range. It is
 * registered with the world's AudioSystem only while enabled.
 */
#include "platform/audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace Engine {

void AudioLowPassFilter::OnEnable() {
    AudioSystem::Of(world()).AddFilter(this);
}

void AudioLowPassFilter::OnDisable() {
    AudioSystem::Of(world()).RemoveFilter(this);
}

// Never returns 0, which AudioSystem uses for no filter.
float AudioLowPassFilter::SafeCutoff() const {
    if (std::isnan(cutoffFrequency)) return kMaxCutoff;
    return std::clamp(cutoffFrequency, kMinCutoff, kMaxCutoff);
}

float AudioLowPassFilter::SafeQ() const {
    return std::isfinite(lowpassResonanceQ) ? std::clamp(lowpassResonanceQ, 0.1f, 10.0f) : 0.7071f;
}

// Being on or below this object is enough; otherwise the zone decides, edges included. A zone 4
// wide reaches 2 to each side of its centre.
bool AudioLowPassFilter::Covers(const AudioSource& source) const {
    for (const Transform* t = &source.transform(); t; t = t->Parent())
        if (t == &transform()) return true;
    if (!(zoneSize.x > 0 && zoneSize.y > 0 && zoneSize.z > 0)) return false;
    Vector3 d = source.transform().Position() - (transform().Position() + zoneCenter);
    return std::fabs(d.x) <= zoneSize.x / 2 && std::fabs(d.y) <= zoneSize.y / 2 &&
           std::fabs(d.z) <= zoneSize.z / 2;
}

} // namespace Engine
