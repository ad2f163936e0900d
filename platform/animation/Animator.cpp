/*
 * Runs a state machine over animation clips, one step per LateUpdate. Advance moves the state's
 * time, poses the bound nodes, fires the events the step passed and only then looks for a
 * transition, so a clip's last events run before it is left. The parameter calls, Play and Advance
 * first go through EnsureBound, which rebuilds node bindings and parameter values when they no
 * longer fit the controller. Enter counts state entries, and that count tells the event code that
 * a callback has changed what plays.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

namespace {

constexpr int kMaxPassesPerStep = 8; // a long frame on a short loop: events of at most this many passes

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Trigger:
        return "trigger";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Float:
        return "float";
    }
    return "parameter";
}

// Depth first: a child is tested before its own descendants, and its whole subtree before the next
// sibling, so among duplicate names the first in that order wins.
Transform* FindDeep(Transform& at, const std::string& name) {
    for (Transform* c : at.Children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* t = FindDeep(*c, name)) return t;
    }
    return nullptr;
}

} // namespace

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    EnsureBound();
    if (controller) Enter(controller->DefaultStateIndex(), 0);
}

void Animator::LateUpdate() {
    Advance(static_cast<float>(world().time().deltaTime));
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (!warned_.insert(key).second) return;
    Debug::LogWarning("Animator on '" + Name() + "': " + text);
}

// Compares only the pointer, the resolved flag and the counts, so a replaced clip or a changed
// node tree needs an explicit Rebind.
void Animator::EnsureBound() const {
    // A controller that content changed since: states or parameters added leave the old binding short.
    if (bound_ != controller.get() ||
        (controller && (!controller->Resolved() || bindings_.size() != controller->states.size() ||
                        values_.size() != controller->parameters.size())))
        const_cast<Animator*>(this)->Rebind();
}

// Puts the parameters back to their defaults and leaves no state playing; the next Advance enters
// the default state if the animator is active. `values_` and `bindings_` run parallel to the
// controller's parameters and states, so the controller's indices work in them directly.
void Animator::Rebind() {
    bound_ = controller.get();
    values_.clear();
    bindings_.clear();
    state_ = -1;
    if (!controller) return;
    if (!controller->Resolved()) controller->Resolve();
    for (const AnimatorParameter& p : controller->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    bindings_.resize(controller->states.size());
    for (size_t s = 0; s < controller->states.size(); ++s) {
        const AnimatorState& st = controller->states[s];
        if (!st.clip) continue;
        for (size_t k = 0; k < st.clip->tracks.size(); ++k) {
            const AnimationTrack& track = st.clip->tracks[k];
            Transform* node = &transform();
            if (!track.path.empty()) {
                node = transform().Find(track.path);
                if (!node && track.path.find('/') == std::string::npos)
                    node = FindDeep(transform(), track.path);
            }
            if (!node) {
                WarnOnce("node:" + track.path,
                         "the clip '" + st.clip->name + "' moves \"" + track.path +
                             "\", which is not below this object; that curve is skipped");
                continue;
            }
            bindings_[s].push_back({k, node->gameObject()});
        }
    }
}

// The shared gate of the setters and getters: gives the index into `values_`, or -1 when the
// controller is absent or the name or type does not fit. On -1 a setter does nothing and a getter
// returns false or 0. `action` is only the verb for the log line.
int Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* action) const {
    EnsureBound();
    if (!controller) {
        WarnOnce("nocontroller", std::string("it has no controller to ") + action + " \"" + name + "\" on");
        return -1;
    }
    int i = controller->ParameterIndex(name);
    if (i < 0) {
        WarnOnce("param:" + name, std::string("there is no parameter \"") + name + "\" to " + action);
        return -1;
    }
    if (controller->parameters[i].type != type) {
        WarnOnce("type:" + name, "\"" + name + "\" is a " +
                                     ParameterTypeName(controller->parameters[i].type) + ", not a " +
                                     ParameterTypeName(type) + "; " + action + " ignored");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "set"); i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "reset"); i >= 0) values_[i].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "set"); i >= 0) values_[i].b = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "set"); i >= 0) values_[i].i = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    // A stored NaN would fail Greater, Less and Equals conditions but pass NotEqual, so it is kept
    // out here.
    if (!std::isfinite(value)) {
        WarnOnce("nan:" + name, "\"" + name + "\" set to a value that is not a number; ignored");
        return;
    }
    if (int i = Parameter(name, AnimatorParameterType::Float, "set"); i >= 0) values_[i].f = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "read");
    return i >= 0 && values_[i].b;
}

int Animator::GetInteger(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "read");
    return i >= 0 ? values_[i].i : 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "read");
    return i >= 0 ? values_[i].f : 0.0f;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "read");
    return i >= 0 && values_[i].b;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureBound();
    int i = controller ? controller->StateIndex(state) : -1;
    if (i < 0) {
        WarnOnce("state:" + state, "there is no state \"" + state + "\" to play");
        return;
    }
    // A negative or non-finite start becomes 0; 2.5 on a 2 s clip starts at 5 s, halfway through
    // the third pass.
    Enter(i, std::isfinite(normalizedTime) ? std::fmax(normalizedTime, 0.0f) : 0.0f);
}

std::string Animator::CurrentStateName() const {
    // With a new controller not yet bound, `state_` still indexes the old one's states, so there
    // is no name to give.
    if (!controller || bound_ != controller.get() || state_ < 0) return {};
    return controller->states[state_].name;
}

// Callers must have checked that a controller is bound and `state_` is not negative.
float Animator::ClipLength() const {
    const AnimationClip* clip = controller->states[state_].clip.get();
    return clip ? clip->Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    if (!controller || bound_ != controller.get() || state_ < 0) return 0;
    float length = ClipLength();
    if (length > 0) return time_ / length;
    return time_ > 0 ? 1.0f : 0.0f; // a pose without length is played through at once
}

void Animator::BindEvent(const std::string& functionName, std::function<void()> operation) {
    operations_[functionName] = std::move(operation);
}

// Poses at once, so the new state shows without waiting for the next step. `fresh_` marks events
// at the exact entry time as still due. An index outside the states changes nothing.
void Animator::Enter(int state, float normalizedTime) {
    if (state < 0 || state >= static_cast<int>(controller->states.size())) return;
    state_ = state;
    time_ = normalizedTime * ClipLength();
    fresh_ = true;
    ++entries_;
    Pose();
}

// All conditions must hold together. An exit time is a minimum, not a moment: 0.75 on a looping
// clip holds from three quarters through the first pass and stays true in later passes, so a
// condition met late still acts at once.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.target < 0) return false;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false; // would fire every frame
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.index];
        bool isFloat = controller->parameters[c.index].type == AnimatorParameterType::Float;
        float number = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If:
            ok = v.b;
            break;
        case ConditionMode::IfNot:
            ok = !v.b;
            break;
        case ConditionMode::Greater:
            ok = number > c.threshold;
            break;
        case ConditionMode::Less:
            ok = number < c.threshold;
            break;
        case ConditionMode::Equals:
            ok = number == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = number != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// The playing state's own transitions (pass 0) go before those with a negative source, which apply
// from any state (pass 1); within a pass the controller's list order decides. At most one is
// taken, so a chain of states moves one link per step.
bool Animator::TryTransitions() {
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (const AnimatorTransition& t : controller->transitions) {
            bool own = pass == 0 ? t.source == state_ : t.source < 0;
            if (!own || (pass == 1 && t.target == state_ && !t.canTransitionToSelf)) continue;
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    if (!taken) return false;
    // Only triggers named by the taken transition are used up; others stay set for a later one.
    for (const AnimatorCondition& c : taken->conditions)
        if (controller->parameters[c.index].type == AnimatorParameterType::Trigger)
            values_[c.index].b = false;
    Enter(taken->target, 0);
    return true;
}

void Animator::Advance(float dt) {
    EnsureBound();
    if (!controller) return;
    if (state_ < 0) { // given its controller after it was switched on, or bound again since
        if (!IsActiveAndEnabled()) return;
        Enter(controller->DefaultStateIndex(), 0);
        if (state_ < 0) return;
    }
    // A bad step counts as no time, yet still poses and can fire entry events and transitions.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    float rate = speed * controller->states[state_].speed;
    if (!std::isfinite(rate)) rate = 0;
    float from = time_;
    time_ += dt * rate;
    bool includeFrom = fresh_;
    // Cleared before the events run: a callback that calls Play sets it again, and that must
    // survive until the new state's first step.
    fresh_ = false;
    uint32_t entry = entries_;
    Pose();
    FireEvents(from, time_, includeFrom);
    if (entry != entries_ || !controller || state_ < 0) return; // an event changed what plays
    TryTransitions();
}

void Animator::Pose() {
    const AnimationClip* clip = controller->states[state_].clip.get();
    if (!clip) return;
    float length = clip->Length();
    float t = time_;
    if (length > 0) t = clip->loop ? std::fmod(t, length) : std::fmin(t, length);
    // fmod gives 0 at a whole number of lengths. On a 2 s loop, 4 s therefore shows the pose at 2
    // s, while 4.5 s shows the one at 0.5 s.
    if (clip->loop && length > 0 && time_ > 0 && t == 0) t = length; // the end of a pass, not a new one
    for (const Binding& b : bindings_[state_]) {
        GameObject* go = b.node.Get();
        if (!go || b.track >= clip->tracks.size()) continue;
        Transform& tr = go->transform();
        const AnimationTrack& track = clip->tracks[b.track];
        if (!track.position.empty()) tr.localPosition = AnimationClip::Sample(track.position, t);
        if (!track.rotation.empty()) tr.localRotation = AnimationClip::Sample(track.rotation, t);
        if (!track.scale.empty()) tr.localScale = AnimationClip::Sample(track.scale, t);
    }
}

// The span is open at `from` and closed at `to`, so an event on a step boundary fires once: one at
// 0.5 fires in the step 0.4 to 0.5 and not again in 0.5 to 0.6. `includeFrom` closes the start for
// the first step after an entry. Time running backwards fires nothing.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimationClip* clip = controller->states[state_].clip.get();
    if (!clip || clip->events.empty() || (to <= from && !includeFrom)) return;
    float length = clip->Length();
    uint32_t entry = entries_;
    auto fire = [&](const AnimationEvent& e) {
        auto it = operations_.find(e.functionName);
        if (it == operations_.end() || !it->second) {
            WarnOnce("event:" + e.functionName, "the clip '" + clip->name + "' calls \"" + e.functionName +
                                                    "\", which nothing bound; the event is skipped");
            return true;
        }
        auto op = it->second; // the operation may bind others
        op();
        // False ends the whole step: the state was entered anew or the animator was switched off,
        // so the remaining events no longer apply.
        return entry == entries_ && IsActiveAndEnabled();
    };
    if (!clip->loop || !(length > 0)) {
        for (const AnimationEvent& e : clip->events)
            if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to && !fire(e)) return;
        return;
    }
    // Pass by pass of the loop: an event fires once in each pass the step covers.
    int first = static_cast<int>(std::floor(from / length));
    int last = static_cast<int>(std::floor(to / length));
    // Keeps the newest passes: a step from pass 0 to pass 20 fires only those of passes 13 to 20.
    if (last - first >= kMaxPassesPerStep) first = last - kMaxPassesPerStep + 1;
    for (int k = first; k <= last; ++k) {
        // The step in this pass's own time: 0.9 to 2.1 on a 1 s loop becomes 0.9 to 1, then 0 to
        // 1, then 0 to 0.1.
        float lo = std::fmax(from - k * length, 0.0f), hi = std::fmin(to - k * length, length);
        // A pass that starts inside the step includes its time 0. If the previous step ended
        // exactly on the pass start, `lo` equals the unclamped value and an event at 0 does not
        // fire twice.
        bool loIncluded = (k == first && includeFrom) || lo > from - k * length;
        for (const AnimationEvent& e : clip->events)
            if ((e.time > lo || (loIncluded && e.time == lo)) && e.time <= hi && !fire(e)) return;
    }
}

} // namespace Engine
