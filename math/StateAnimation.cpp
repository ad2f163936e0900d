/*
 * Plays a named scale pop on its object by way of the tween library. Awake must run first, since
 * each pop starts from and scales the size recorded there.
 */
#include "math/StateAnimation.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace Obrisk::MathGame {

void StateAnimation::Awake() {
    rest_ = transform().localScale;
}

void StateAnimation::Play(const std::string& state) {
    const State* found = nullptr;
    // The search runs to the end, so of two states with one name the later wins.
    for (const State& s : states)
        if (s.name == state) found = &s;
    if (!found) {
        Engine::Debug::LogWarning("StateAnimation on '" + gameObject()->name + "': no state named '" + state +
                                  "'");
        return;
    }
    // From the rest scale every time, so quick answers never make the group creep larger.
    Engine::Tween::Kill(gameObject());
    transform().localScale = rest_;
    // Two legs of half the time each: 0.2 seconds gives 0.1 out and 0.1 back.
    Engine::Tween::Scale(gameObject(), rest_ * found->peakScale, found->seconds / 2)
        .SetEase(Engine::Ease::OutQuad)
        .SetLoops(2, Engine::LoopType::Yoyo);
    playing_ = state;
    ++playCount_;
}

std::string StateAnimation::PlayingState() const {
    return Engine::Tween::IsTweening(gameObject()) ? playing_ : std::string();
}

} // namespace Obrisk::MathGame
