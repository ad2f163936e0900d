/*
 * Builds an animator's state machine by name and then binds those names to indices. The Add calls
 * append to the public lists and clear resolved_; Resolve walks the transitions and turns state
 * and parameter names into positions in those lists. Code that edits the lists directly leaves
 * resolved_ as it was and has to call Resolve itself.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Debug.h"

namespace Engine {

namespace {
AnimatorParameter Param(const std::string& name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}
} // namespace

AnimatorController& AnimatorController::AddTrigger(const std::string& n) {
    parameters.push_back(Param(n, AnimatorParameterType::Trigger));
    resolved_ = false;
    return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& n, bool value) {
    parameters.push_back(Param(n, AnimatorParameterType::Bool));
    parameters.back().defaultBool = value;
    resolved_ = false;
    return *this;
}

AnimatorController& AnimatorController::AddInt(const std::string& n, int value) {
    parameters.push_back(Param(n, AnimatorParameterType::Int));
    parameters.back().defaultInt = value;
    resolved_ = false;
    return *this;
}

AnimatorController& AnimatorController::AddFloat(const std::string& n, float value) {
    parameters.push_back(Param(n, AnimatorParameterType::Float));
    parameters.back().defaultFloat = value;
    resolved_ = false;
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& n, std::shared_ptr<AnimationClip> clip,
                                                 float speed) {
    states.push_back({n, std::move(clip), speed});
    resolved_ = false;
    return *this;
}

// Transitions live in a vector, so the next call may move them all and leave an earlier returned
// reference dangling. Finish the When and ExitTime chain first.
AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    transitions.push_back({});
    transitions.back().from = from;
    transitions.back().to = to;
    resolved_ = false;
    return transitions.back();
}

// A linear search where the first match wins, so a second state added under the same name cannot
// be reached by name.
int AnimatorController::StateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Gives -1 only when there are no states; an unknown default name falls back to state 0, as
// Resolve reports.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = StateIndex(defaultState);
    return i >= 0 ? i : 0;
}

void AnimatorController::Resolve() {
    resolved_ = true;
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        Debug::LogError("Animator controller '" + name + "': its default state \"" + defaultState +
                        "\" does not exist; the first state is played instead");
    for (AnimatorTransition& t : transitions) {
        // An unknown source name also gives -1, the value that stands for any state, so the two
        // are told apart by t.from below.
        t.source = t.from.empty() ? -1 : StateIndex(t.from);
        t.target = StateIndex(t.to);
        bool usable = t.target >= 0 && (t.from.empty() || t.source >= 0);
        if (!usable) {
            Debug::LogError("Animator controller '" + name + "': the transition \"" +
                            (t.from.empty() ? std::string("any state") : t.from) + "\" -> \"" + t.to +
                            "\" names a state that does not exist; it is never taken");
            // Needed when only the source is missing: with from misspelt and to at index 0, source
            // -1 and target 0 would read as a transition from any state.
            t.target = -1;
        }
        for (AnimatorCondition& c : t.conditions) {
            c.index = ParameterIndex(c.parameter);
            // The index is stored either way, but a transition already reported for its states is
            // not reported again for its parameters.
            if (c.index < 0 && usable) {
                Debug::LogError("Animator controller '" + name + "': the transition to \"" + t.to +
                                "\" tests the parameter \"" + c.parameter +
                                "\", which does not exist; it is never taken");
                t.target = -1;
            }
        }
    }
}

} // namespace Engine
