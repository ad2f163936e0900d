#pragma once
// Timed sequences as C++20 coroutines. A sequence is started by its component, which owns it:
// it is resumed once per frame after Update, and stops when its component is destroyed or the
// component's object becomes inactive.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library still files coroutines under their experimental names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/SlotPool.h"

namespace Engine {

struct SequenceTag;
using SequenceHandle = SlotHandle<SequenceTag>;

enum class WaitKind { None, Frame, Scaled, Realtime, Until, Sequence };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;   // seconds on the clock the kind names
    uint64_t frame = 0; // the frame the wait began in; a wait never ends in that frame
    std::function<bool()> predicate;
    SequenceHandle child;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Awaitables. Each records what the sequence waits for; the world's runner decides when it resumes.
namespace detail {
uint64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();
SequenceHandle StartChildSequence(Coroutine co);

template <class Fill> struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) {
        WaitState& w = h.promise().wait;
        w = WaitState{};
        w.frame = CurrentFrame();
        fill(w);
    }
    void await_resume() const noexcept {}
};
// Spelled out for C++ libraries without aggregate deduction (the browser build's).
template <class Fill> WaitAwaiter(Fill) -> WaitAwaiter<Fill>;
} // namespace detail

// Waits for `seconds` of game time (stands still while the time scale is 0). Ends at the earliest on
// the next frame, so Wait(0) is one frame.
inline auto Wait(double seconds) {
    return detail::WaitAwaiter{[seconds](WaitState& w) {
        w.kind = WaitKind::Scaled;
        w.until = detail::CurrentScaledTime() + seconds;
    }};
}

// Waits for `seconds` of real time; goes on while the time scale is 0.
inline auto WaitRealtime(double seconds) {
    return detail::WaitAwaiter{[seconds](WaitState& w) {
        w.kind = WaitKind::Realtime;
        w.until = detail::CurrentRealTime() + seconds;
    }};
}

inline auto NextFrame() {
    return detail::WaitAwaiter{[](WaitState& w) { w.kind = WaitKind::Frame; }};
}

// Resumes on the first frame (after this one) on which `predicate` holds.
inline auto WaitUntil(std::function<bool()> predicate) {
    return detail::WaitAwaiter{[p = std::move(predicate)](WaitState& w) mutable {
        w.kind = WaitKind::Until;
        w.predicate = std::move(p);
    }};
}

// `co_await Run(Other())` runs Other as a child sequence of the same component and waits for its end.
inline auto Run(Coroutine child) {
    return detail::WaitAwaiter{[c = std::make_shared<Coroutine>(std::move(child))](WaitState& w) mutable {
        w.kind = WaitKind::Sequence;
        w.child = detail::StartChildSequence(std::move(*c));
    }};
}

} // namespace Engine
