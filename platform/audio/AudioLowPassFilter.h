#pragma once
// Muffles the sounds it covers: the mixer runs each covered voice through a low-pass filter (two
// poles, 12 dB per octave above the cutoff). It covers the sources on its own object and below it,
// and, when it has a zone, every source standing inside that box (a corridor whose sounds come
// through the walls). Where several filters cover one source the lowest cutoff wins.
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class AudioSource;

class AudioLowPassFilter : public Component {
public:
    static constexpr float kMinCutoff = 10;    // Hz
    static constexpr float kMaxCutoff = 22000; // Hz: at or above it nothing audible is taken away

    float cutoffFrequency = 5000;      // Hz
    float lowpassResonanceQ = 0.7071f; // 0.7071: no bump at the cutoff; higher rings
    Vector3 zoneCenter{};              // metres from the object, world axes
    Vector3 zoneSize{};                // metres, world axes; zero: no zone, only its own sources

    void OnEnable() override;
    void OnDisable() override;

    // The cutoff as the mixer uses it: clamped to kMinCutoff..kMaxCutoff; not a number reads as
    // kMaxCutoff (nothing filtered).
    float SafeCutoff() const;
    float SafeQ() const;
    bool Covers(const AudioSource& source) const;
};

} // namespace Engine
