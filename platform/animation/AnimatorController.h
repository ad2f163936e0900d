#pragma once
// The state machine an Animator runs, shared by every object that uses it: parameters with their
// defaults, states that play a clip, and transitions between states on parameter conditions.
//
// Transitions are taken at once (no blending). A state's own transitions are tested before those of
// "any state", each list in the order it was added; the first whose conditions all hold is taken, and
// the triggers it tested are used up. A transition with an exit time waits until the state has played
// that many of its clip's lengths (0.9: nine tenths of one pass; 1: the clip's end); one with an exit
// time and no conditions is taken as soon as that is reached.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode {
    If,       // trigger set, or bool true
    IfNot,    // bool false
    Greater,  // int or float above the threshold
    Less,     // int or float below it
    Equals,   // int equal to it
    NotEqual, // int not equal to it
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int index = -1; // into the controller's parameters; set by Resolve, -1 when there is no such one
};

struct AnimatorTransition {
    std::string from; // a state's name; empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // in clip lengths since the state was entered
    bool canTransitionToSelf = false; // "any state" ones only: restart the state it is in
    int source = -1;                  // set by Resolve: the state index, -1 for any state
    int target = -1;                  // set by Resolve; -1 when `to` names no state

    // Authoring shorthands: controller.AddTransition("Idle", "Run").When("run").
    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                             float threshold = 0) {
        conditions.push_back({std::move(parameter), mode, threshold, -1});
        return *this;
    }
    AnimatorTransition& ExitTime(float clipLengths) {
        hasExitTime = true;
        exitTime = clipLengths;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // may be empty: the state holds whatever pose there is
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    static std::shared_ptr<AnimatorController> Make(std::string name) {
        auto c = std::make_shared<AnimatorController>();
        c->name = std::move(name);
        return c;
    }

    // Authoring shorthands.
    AnimatorController& AddTrigger(const std::string& name);
    AnimatorController& AddBool(const std::string& name, bool value = false);
    AnimatorController& AddInt(const std::string& name, int value = 0);
    AnimatorController& AddFloat(const std::string& name, float value = 0);
    AnimatorController& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                                 float speed = 1);
    // A transition from `from` (a state's name, or "" for any state) to `to`; conditions follow with
    // When(). The reference is valid until the next transition is added.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);

    int StateIndex(const std::string& stateName) const;
    int ParameterIndex(const std::string& parameterName) const;
    int DefaultStateIndex() const;

    // Binds names to indices (transitions to their states, conditions to their parameters), once after
    // authoring or again after a change; names that match nothing are logged, once each, and the
    // transition that uses them is never taken.
    void Resolve();
    bool Resolved() const { return resolved_; }

private:
    bool resolved_ = false;
};

} // namespace Engine
