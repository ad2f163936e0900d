/*
 * Keeps tween states in a slot pool and moves them once per frame. Add validates a request and
 * fills a slot; OnTweens passes the frame's deltas to Advance, which runs Step on each live tween
 * in start order, and Step ends in Apply for a value in between or Finish for the last one. Ending
 * a tween takes two stages: Retire makes its handles inactive at once, while Compact later frees
 * the callbacks and the slot. Compact does nothing while busy_ is above zero, so a State reference
 * stays usable across user callbacks.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Engine {

namespace {

// Accumulated 1/60 steps fall a hair short of round durations; this keeps them from needing an extra frame.
constexpr double kEps = 1e-9;

constexpr const char* kStartPhase = "the start of a tween";
constexpr const char* kUpdatePhase = "the update of a tween";
constexpr const char* kCompletePhase = "OnComplete of a tween";

// Handles name their system by serial, so a handle outliving its world resolves to nothing. Never
// freed: a world kept in a static may be torn down after every other static.
struct Registry {
    std::vector<std::pair<uint32_t, TweenSystem*>> live;
    uint32_t next = 1;
};
Registry& Systems() {
    static Registry* r = new Registry;
    return *r;
}

TweenSystem* SystemWithSerial(uint32_t serial) {
    for (auto& [key, system] : Systems().live)
        if (key == serial) return system;
    return nullptr;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Exact at both ends, so a finished tween lands on its value to the bit.
Vector3 Lerp(const Vector3& a, const Vector3& b, float p) {
    if (p == 0) return a;
    if (p == 1) return b;
    return a + (b - a) * p;
}

// Walks from the most telling name to the least: the object's own name, then a component attached
// to an object, then the bare type name.
std::string TargetName(const Object* target) {
    if (!target) return "a removed object";
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->name;
    if (auto* c = dynamic_cast<const Component*>(target); c && c->gameObject()) return c->Name();
    return target->TypeName();
}

bool IsTransformChannel(TweenChannel c) {
    return c == TweenChannel::LocalScale || c == TweenChannel::Position || c == TweenChannel::LocalPosition;
}

} // namespace

TweenSystem::TweenSystem() {
    Registry& r = Systems();
    serial_ = r.next++;
    // When the counter wraps around it skips 0, the system value a default handle carries.
    if (r.next == 0) r.next = 1;
    r.live.emplace_back(serial_, this);
}

TweenSystem::~TweenSystem() {
    // From here on Resolve finds no system for this serial, so old handles go quiet instead of
    // reaching freed memory.
    std::erase_if(Systems().live, [this](const auto& entry) { return entry.second == this; });
}

TweenSystem& TweenSystem::Of(World& world) {
    TweenSystem& s = world.GetOrAddSystem<TweenSystem>();
    // Add reads the frame count through world_, and it can run before the first OnTweens has set
    // it.
    s.world_ = &world;
    return s;
}

TweenSystem::State* TweenSystem::Resolve(const TweenHandle& h) {
    TweenSystem* system = h.IsNone() ? nullptr : SystemWithSerial(h.system_);
    return system ? system->slots_.Get({h.index_, h.generation_}) : nullptr;
}

void TweenSystem::KillHandle(const TweenHandle& h, bool complete) {
    // A state was found, so the second lookup of the same serial can't return null.
    if (State* s = Resolve(h)) SystemWithSerial(h.system_)->Kill(*s, complete);
}

std::string TweenSystem::FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

// ---------------------------------------------------------------------------------------------
// Starting

TweenHandle TweenSystem::Add(TweenRequest r) {
    if (!r.what) r.what = "Tween";
    const std::string_view what = r.what;
    if (!r.target) {
        Debug::LogError(std::string(what) + ": the target is missing; nothing will animate");
        return {};
    }
    // Built only for a log line: starting a tween allocates no strings.
    auto where = [&] { return std::string(what) + " on '" + TargetName(r.target) + "'"; };
    // Read and Apply static_cast the target to GameObject on these channels, so a wrong type has
    // to be turned away here.
    if (IsTransformChannel(r.channel) && !dynamic_cast<GameObject*>(r.target)) {
        Debug::LogError(where() + ": the target is not a GameObject; nothing will animate");
        return {};
    }
    bool hasSetter = r.channel == TweenChannel::Float    ? bool(r.setFloat)
                     : r.channel == TweenChannel::Vector ? bool(r.setVector)
                                                         : true;
    bool hasGetter = r.hasFrom || (r.channel == TweenChannel::Float    ? bool(r.getFloat)
                                   : r.channel == TweenChannel::Vector ? bool(r.getVector)
                                                                       : true);
    if (!hasSetter || !hasGetter) {
        Debug::LogError(where() + ": no " + (hasSetter ? "getter" : "setter") +
                        " was given; nothing will animate");
        return {};
    }
    if (!Finite(r.to) || (r.hasFrom && !Finite(r.from))) {
        Debug::LogError(where() + ": a value is not a number; nothing will animate");
        return {};
    }
    if (!std::isfinite(r.duration) || r.duration < 0) {
        Debug::LogWarning(where() + ": the duration " + FormatSeconds(r.duration) +
                          " is not valid; the tween jumps to its end value");
        // With no length, Step goes to Finish as soon as the delay is over, whatever the loop
        // count.
        r.duration = 0;
    }

    // All rejections are above this line, so a refused request never takes a slot or an entry in
    // order_.
    const auto slot = slots_.Acquire();
    State& s = slots_[slot.index];
    s.slot = slot.index;
    s.what = r.what;
    s.channel = r.channel;
    s.target = Ref<Object>(r.target);
    // Stored once so that Call can choose its error path without a dynamic_cast on every frame.
    s.targetIsComponent = dynamic_cast<Component*>(r.target) != nullptr;
    s.to = r.to;
    s.from = r.from;
    s.hasFrom = r.hasFrom;
    s.duration = r.duration;
    s.fn.getFloat = std::move(r.getFloat);
    s.fn.setFloat = std::move(r.setFloat);
    s.fn.getVector = std::move(r.getVector);
    s.fn.setVector = std::move(r.setVector);
    World* w = world_ ? world_ : World::Current();
    s.createdFrame = w ? w->time().frameCount : 0;
    order_.push_back(slot.index);
    return TweenHandle(serial_, slot.index, slot.generation);
}

// ---------------------------------------------------------------------------------------------
// The tween phase

void TweenSystem::OnTweens(World& world) {
    world_ = &world;
    const TimeState& t = world.time();
    Advance(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

void TweenSystem::Advance(double scaledDelta, double unscaledDelta, uint64_t frame) {
    // Holds off Compact, which would shift the entries of order_ under the loop. Callbacks may
    // still append to it, hence the index rather than an iterator.
    ++busy_;
    // Tweens started by callbacks during this pass wait for the next frame, so a chain of zero-length
    // tweens can never spin inside one frame.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        State& s = slots_[order_[i]];
        if (!Alive(s)) continue;
        // In its creation frame a tween gets a step of 0: it can start, read its start value and
        // apply it, but time doesn't move. One with neither length nor delay finishes in that same
        // step.
        double dt = s.createdFrame == frame ? 0.0 : s.realtime ? unscaledDelta : scaledDelta;
        Step(s, dt);
    }
    --busy_;
    Compact();
}

void TweenSystem::Step(State& s, double dt) {
    if (!s.target) { // removed along with its object: nothing to tell anyone
        Retire(s);
        return;
    }
    if (!s.started) {
        s.delayLeft -= dt;
        if (s.delayLeft > kEps) return;
        // With 0.01 s of delay left and a frame of 0.016 s, delayLeft becomes -0.006 and the tween
        // moves by 0.006 s, so delays don't round up to whole frames.
        dt = std::max(0.0, -s.delayLeft); // the part of this frame after the delay ended
        s.delayLeft = 0;
        s.started = true;
        // Read now, not at creation: a tween chained behind another starts where that one ended.
        if (!s.hasFrom && !Read(s, s.from)) return;
        // The getter is user code and may have killed this tween.
        if (!Alive(s)) return;
    }
    if (s.duration <= 0) return Finish(s);
    s.elapsed += dt;
    if (s.elapsed + kEps >= s.duration) {
        // Computed, not stepped: a long stall over a short loop must not spin.
        double wraps = std::floor((s.elapsed + kEps) / s.duration);
        if (s.loops > 0) wraps = std::min(wraps, static_cast<double>(s.loops - s.completedLoops));
        // Keeps the conversion to int64_t in range when the duration is tiny and the frame long.
        wraps = std::min(wraps, 1e9);
        s.completedLoops += static_cast<int64_t>(wraps);
        // kEps can count a loop that is a hair short, which would leave elapsed slightly negative.
        s.elapsed = std::clamp(s.elapsed - wraps * s.duration, 0.0, static_cast<double>(s.duration));
        if (s.loops > 0 && s.completedLoops >= s.loops) return Finish(s);
    }
    Apply(s, Progress(s));
}

float TweenSystem::Progress(const State& s) const {
    double u = s.elapsed / s.duration;
    // Mirrored before easing, so the way back retraces the same curve: 0.2 s into a 0.5 s loop u
    // is 0.4, and on an odd loop it becomes 0.6.
    if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1)) u = 1 - u;
    return Easing::Evaluate(s.ease, static_cast<float>(u));
}

float TweenSystem::FinalProgress(const State& s) {
    // An even number of back-and-forth plays ends where it began.
    return s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0 ? 0.0f : 1.0f;
}

// Applies the end value without going through the ease, then retires the tween before calling
// onComplete, so the callback already sees its own handle as inactive. The callback is moved to a
// local first. Raising busy_ matters when Kill arrives from outside Advance: a nested KillTarget
// could otherwise recycle this slot while it is in use.
void TweenSystem::Finish(State& s) {
    ++busy_;
    if (Apply(s, FinalProgress(s)) && Alive(s)) { // a setter that killed its own tween cancels the callback
        std::function<void()> done = std::move(s.fn.onComplete);
        Retire(s);
        if (done && s.target) Call(s, kCompletePhase, done);
    }
    --busy_;
}

void TweenSystem::Kill(State& s, bool complete) {
    if (!Alive(s)) return;
    if (!complete) return Retire(s);
    ++busy_;
    bool ready = true;
    if (!s.started) {
        s.started = true;
        // The start value matters only if the tween ends on it, as with 2 Yoyo loops. Otherwise
        // Lerp returns the end value exactly and the getter need not run.
        if (!s.hasFrom && FinalProgress(s) == 0) ready = Read(s, s.from) && Alive(s);
    }
    if (ready) Finish(s);
    --busy_;
}

void TweenSystem::Retire(State& s) {
    // Makes a second call harmless, since nested kills can reach the same tween twice.
    if (!Alive(s)) return;
    slots_.Retire(s.slot); // handles to it read inactive from here on
    dirty_ = true;
}

void TweenSystem::Compact() {
    if (busy_ > 0 || !dirty_) return;
    // Cleared before the callbacks are destroyed, so a tween killed by one of their destructors
    // sets it again for the next pass.
    dirty_ = false;
    // Destroyed after the lists are consistent: a captured object's destructor may start or kill tweens.
    std::vector<Callbacks> released;
    std::erase_if(order_, [&](uint32_t i) {
        State& s = slots_[i];
        if (Alive(s)) return false;
        released.push_back(std::move(s.fn));
        s.fn = {};
        s.target.Reset();
        slots_.Recycle(i);
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the target

template <class F> bool TweenSystem::Call(State& s, const char* phase, F&& fn) {
    // A component's callback runs under its world's Guard, others under the try block below. Both
    // return true only if fn ran to its end. In the first case finished stays false when a throw
    // cuts fn short.
    Object* t = s.target.Get();
    if (s.targetIsComponent && t) {
        auto* c = static_cast<Component*>(t);
        bool finished = false;
        c->world().Guard(c, phase, [&] {
            fn();
            finished = true;
        });
        return finished;
    }
    std::string error;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    // The target is fetched again because fn may have removed it before throwing.
    Debug::LogError(error + " (in " + s.what + " on '" + TargetName(s.target.Get()) + "' during " + phase +
                    ")");
    return false;
}

// On false the tween is already retired, so callers just return.
bool TweenSystem::Read(State& s, Vector3& out) {
    Object* t = s.target.Get();
    if (!t) {
        Retire(s);
        return false;
    }
    bool ok = true;
    switch (s.channel) {
    case TweenChannel::LocalScale:
        out = static_cast<GameObject*>(t)->transform().localScale;
        break;
    case TweenChannel::Position:
        out = static_cast<GameObject*>(t)->transform().Position();
        break;
    case TweenChannel::LocalPosition:
        out = static_cast<GameObject*>(t)->transform().localPosition;
        break;
    case TweenChannel::Float:
        ok = Call(s, kStartPhase, [&] { out = Vector3(s.fn.getFloat(), 0, 0); });
        break;
    case TweenChannel::Vector:
        ok = Call(s, kStartPhase, [&] { out = s.fn.getVector(); });
        break;
    }
    if (!ok) Retire(s); // a getter that fails once would fail every frame: one line, then stop
    return ok;
}

bool TweenSystem::Apply(State& s, float progress) {
    Object* t = s.target.Get();
    if (!t) {
        Retire(s);
        return false;
    }
    // Progress isn't clamped, so a curve that overshoots carries through: from 1 to 2 at 1.1 gives
    // 2.1.
    const Vector3 v = Lerp(s.from, s.to, progress);
    bool ok = true;
    switch (s.channel) {
    case TweenChannel::LocalScale:
        static_cast<GameObject*>(t)->transform().localScale = v;
        break;
    case TweenChannel::Position:
        static_cast<GameObject*>(t)->transform().SetPosition(v);
        break;
    case TweenChannel::LocalPosition:
        static_cast<GameObject*>(t)->transform().localPosition = v;
        break;
    case TweenChannel::Float:
        ok = Call(s, kUpdatePhase, [&] { s.fn.setFloat(v.x); });
        break;
    case TweenChannel::Vector:
        ok = Call(s, kUpdatePhase, [&] { s.fn.setVector(v); });
        break;
    }
    if (!ok) Retire(s);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// By target

int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int killed = 0;
    // Keeps order_ and its slots in place while completions run user code. Called from inside a
    // callback, the Compact below does nothing and the outer pass cleans up.
    ++busy_;
    const size_t n = order_.size(); // tweens that completions start here are new, not killed
    for (size_t i = 0; i < n; ++i) {
        State& s = slots_[order_[i]];
        if (!Alive(s) || s.target.Id() != id) continue;
        Kill(s, complete);
        ++killed;
    }
    --busy_;
    Compact();
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    const ObjectId id = target->Id();
    for (uint32_t i : order_) {
        const State& s = slots_[i];
        if (Alive(s) && s.target.Id() == id) return true;
    }
    return false;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    ++busy_;
    // Tweens started by the completions lie past n and survive.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        State& s = slots_[order_[i]];
        if (!Alive(s)) continue;
        Kill(s, complete);
        ++killed;
    }
    --busy_;
    Compact();
    return killed;
}

size_t TweenSystem::ActiveCount() const {
    // Leaves out tweens whose target is gone but which no Step has retired yet.
    return static_cast<size_t>(std::count_if(
        order_.begin(), order_.end(), [this](uint32_t i) { return slots_.IsLive(i) && slots_[i].target; }));
}

} // namespace Engine
