#pragma once
// A handle to one tween, with the chainable setters designers use right after starting it:
//   Tween::Scale(go, {1.2f, 1.2f, 1}, 0.15f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
// The handle is a small value (system, slot, generation). Once its tween has finished, been killed or
// lost its target, the handle reads inactive and every call on it is a harmless no-op, even after the
// slot was reused by a newer tween or the world itself is gone.
#include <cstdint>
#include <functional>

#include "platform/core/Vector3.h"
#include "platform/tween/Easing.h"

namespace Engine {

enum class LoopType {
    Restart, // every loop plays from the start value to the end value
    Yoyo,    // loops alternate forward and back; an even count ends at the start value
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Linear unless set. A value outside the enum is logged and eases linearly.
    TweenHandle SetEase(Ease ease) const;
    // Seconds (on the tween's own clock) before it starts; the start value is read when the delay ends.
    // Ignored, with a warning, once the tween has started.
    TweenHandle SetDelay(float seconds) const;
    // `count` plays in all (1 = once); -1 loops until killed. 0 or below -1 is logged and plays once.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs once, after the final value was applied; never for a tween killed without completing.
    TweenHandle OnComplete(std::function<void()> fn) const;
    // true: real time, so the tween goes on while the game is paused (time scale 0).
    TweenHandle SetUpdate(bool realtime) const;
    // Starts from this value instead of the target's value at start. A float on a vector tween means
    // the same value on every axis (a pop from zero: SetFrom(0)); a vector on a float tween uses x.
    TweenHandle SetFrom(float value) const;
    TweenHandle SetFrom(const Vector3& value) const;

    // Running or waiting out its delay, with its target still there.
    bool IsActive() const;
    // Stops the tween. With `complete`, it jumps to its final value and runs OnComplete first.
    void Kill(bool complete = false) const;

    bool IsNone() const { return generation_ == 0; }
    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    uint32_t system_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0; // 0 is never issued, so a default handle names nothing
};

} // namespace Engine
