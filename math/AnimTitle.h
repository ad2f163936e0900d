#pragma once
// The menu title's wave: one letter after another dips to 0.7 and springs back, over and over. Works
// on the children of its own object (the letters).
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

namespace Obrisk::MathGame {

class AnimTitle : public Engine::Component {
public:
    static constexpr double kFirstWait = 0.3;   // seconds of game time before the first wave
    static constexpr float kLetterStep = 0.05f; // times 5 between two letters' starts
    static constexpr float kDipScale = 0.7f;
    static constexpr float kTweenSeconds = 1;

    void OnEnable() override;
    void OnDisable() override;

    // One wave of n letters lasts n x 0.05 x 4 + 3 seconds (4.6 s for eight).
    static double PassSeconds(int letters) { return letters * kLetterStep * 4 + 1 + 2; }

private:
    Engine::Coroutine Animate();
    void ResetLetters();

    Engine::SequenceHandle wave_;
};

} // namespace Obrisk::MathGame
