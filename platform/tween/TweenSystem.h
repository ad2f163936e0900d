#pragma once
// Runs every tween of one world in the frame's tween phase (after delayed calls, before LateUpdate),
// in the order the tweens were started. Game code uses the Tween facade; this is the machinery.
//
// Timing: a tween moves by the frame's scaled delta (standing still while the time scale is 0), or by
// the unscaled delta when set to real time. A tween started during a frame's Update is set up in that
// frame's tween phase without moving (its delay and motion count from the next frame); one started
// during the tween phase itself (a chain from OnComplete) is first seen in the next frame.
//
// Safety: targets are held by Ref, so a tween whose target was removed is dropped silently. User code
// (getters, setters, OnComplete) runs guarded: a throw becomes one error line, and a tween whose getter
// or setter threw is stopped. Callbacks may start and kill tweens, their own included.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SlotPool.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

// What a tween writes. The transform channels skip the std::function round trip.
enum class TweenChannel : unsigned char { Float, Vector, LocalScale, Position, LocalPosition };

// Everything needed to start a tween; the Tween facade fills it in.
struct TweenRequest {
    const char* what = "Tween"; // the call that asked, for log lines: a string literal ("Tween::Scale")
    Object* target = nullptr;   // the tween lives no longer than this; GameObject for transform channels
    TweenChannel channel = TweenChannel::Float;
    std::function<float()> getFloat; // Float: the start value (unless `hasFrom`)
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector; // Vector
    std::function<void(const Vector3&)> setVector;
    Vector3 to;         // Float uses x
    float duration = 0; // seconds
    bool hasFrom = false;
    Vector3 from;
};

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    void OnTweens(World& world) override;

    // Bad requests (no target, missing getter or setter, end value not a number) are logged and give an
    // empty handle; a negative or NaN duration is logged and plays at once.
    TweenHandle Add(TweenRequest request);

    // Tweens whose target is `target` (by identity, so a reused address never matches). Returns how
    // many were stopped. Without `complete`, none of them runs OnComplete.
    int KillTarget(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    int KillAll(bool complete);
    size_t ActiveCount() const;

private:
    friend class TweenHandle;

    struct Callbacks {
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vector3()> getVector;
        std::function<void(const Vector3&)> setVector;
        std::function<void()> onComplete;
    };
    struct State {
        uint32_t slot = 0;    // its own index in the pool
        bool started = false; // delay over and start value known
        bool hasFrom = false;
        bool realtime = false;
        bool targetIsComponent = false;
        TweenChannel channel = TweenChannel::Float;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Linear;
        int loops = 1; // -1: forever
        int64_t completedLoops = 0;
        float duration = 0;   // seconds, one loop
        double delayLeft = 0; // seconds
        double elapsed = 0;   // seconds into the current loop
        uint64_t createdFrame = 0;
        const char* what = "Tween";
        Ref<Object> target;
        Vector3 from, to;
        Callbacks fn;
    };

    // The live tween a handle names, or nullptr (finished, killed, slot reused, or its world gone).
    static State* Resolve(const TweenHandle& h);
    bool Alive(const State& s) const { return slots_.IsLive(s.slot); }
    static void KillHandle(const TweenHandle& h, bool complete);
    // Seconds as a designer wrote them ("-1", "0.25", "nan"), for log lines.
    static std::string FormatSeconds(float seconds);

    void Advance(double scaledDelta, double unscaledDelta, uint64_t frame);
    void Step(State& s, double dt);
    void Finish(State& s);
    void Kill(State& s, bool complete);
    void Retire(State& s);
    void Compact();
    bool Read(State& s, Vector3& out);
    bool Apply(State& s, float progress);
    float Progress(const State& s) const;
    static float FinalProgress(const State& s);
    template <class F> bool Call(State& s, const char* phase, F&& fn);

    World* world_ = nullptr;
    uint32_t serial_ = 0;
    struct SlotTag;
    // A deque, so a callback starting tweens never moves the running one. Ended tweens are retired at
    // once (their handles read inactive) and their slots recycled when no user code is running.
    SlotPool<State, SlotTag, std::deque> slots_;
    std::vector<uint32_t> order_; // live slots in start order
    int busy_ = 0;                // > 0 while user code may be running: slots are only recycled at 0
    bool dirty_ = false;
};

} // namespace Engine
