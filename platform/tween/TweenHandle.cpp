/*
 * Chainable setters that edit a running tween's state through a handle. Each call looks the handle
 * up with TweenSystem::Resolve and writes straight into the pooled state, which Step and Apply
 * read on later frames; a handle that resolves to nothing skips the write. Setters return the same
 * handle, so a chain keeps going even after the tween has ended. Bad values are logged and
 * replaced or dropped here, so the per-frame code need not check them again.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto* s = TweenSystem::Resolve(*this)) {
        if (!Easing::IsValid(ease)) {
            Debug::LogWarning(std::string(s->what) + ": ease " + std::to_string(static_cast<int>(ease)) +
                              " is not a known curve; it eases linearly");
            ease = Ease::Linear;
        }
        s->ease = ease;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto* s = TweenSystem::Resolve(*this)) {
        // Step counts delayLeft down only until the tween starts, so a later write would have no
        // effect.
        if (s->started) {
            Debug::LogWarning(std::string(s->what) + ": SetDelay after the tween started is ignored");
        } else if (!std::isfinite(seconds) || seconds < 0) {
            Debug::LogWarning(std::string(s->what) + ": the delay " + TweenSystem::FormatSeconds(seconds) +
                              " is not valid; it starts without one");
            s->delayLeft = 0;
        } else {
            s->delayLeft = seconds;
        }
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (auto* s = TweenSystem::Resolve(*this)) {
        if (count == 0 || count < -1) {
            Debug::LogWarning(std::string(s->what) + ": a loop count of " + std::to_string(count) +
                              " is not valid; it plays once");
            count = 1;
        } else if (count == -1 && s->duration <= 0) {
            // Endless loops of no length would never let a frame finish their work.
            Debug::LogWarning(std::string(s->what) +
                              ": a tween of no length can't loop forever; it plays once");
            count = 1;
        }
        // A value cast from outside the enum falls back to Restart without a log line.
        if (type != LoopType::Restart && type != LoopType::Yoyo) type = LoopType::Restart;
        s->loops = count;
        s->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    // Replaces any earlier callback; a tween holds just one.
    if (auto* s = TweenSystem::Resolve(*this)) s->fn.onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realtime) const {
    if (auto* s = TweenSystem::Resolve(*this)) s->realtime = realtime;
    return *this;
}

TweenHandle TweenHandle::SetFrom(float value) const {
    return SetFrom(Vector3(value, value, value)); // on a float tween only x is used
}

TweenHandle TweenHandle::SetFrom(const Vector3& value) const {
    if (auto* s = TweenSystem::Resolve(*this)) {
        if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
            Debug::LogWarning(std::string(s->what) + ": the start value is not a number; it is ignored");
        } else {
            // Step calls the getter only while hasFrom is false, so both fields must change
            // together.
            s->from = value;
            s->hasFrom = true;
        }
    }
    return *this;
}

bool TweenHandle::IsActive() const {
    auto* s = TweenSystem::Resolve(*this);
    // The slot can stay live after the target is removed, until the next Step retires it, so the
    // target is checked too.
    return s && s->target;
}

void TweenHandle::Kill(bool complete) const {
    TweenSystem::KillHandle(*this, complete);
}

} // namespace Engine
