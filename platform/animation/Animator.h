#pragma once
// Plays an AnimatorController on its object: holds the parameter values, runs the state machine on
// game time (a time scale of 0 stands it still), poses the nodes its clips move, and calls the
// operations bound to the clips' events.
//
// Switching the animator on (enabling it, or its object becoming active) starts the default state from
// its beginning; parameters keep their values across that. It advances after every Update of the
// frame, so a trigger or bool set during Update acts in the same frame.
//
// Names that match nothing (a state to play, a parameter to set, an event without a bound operation)
// are logged once per animator and name and otherwise ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {

class GameObject;

class Animator : public Component {
public:
    // Set before the animator is first switched on, or call Rebind() after changing it.
    std::shared_ptr<AnimatorController> controller;
    float speed = 1; // times the game's clock

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // True while a trigger is set and not yet used up.
    bool IsTriggerSet(const std::string& name) const;

    // Starts `state` from `normalizedTime` clip lengths in (0: its beginning), posing at once. A state
    // that does not exist is logged and nothing changes.
    void Play(const std::string& state, float normalizedTime = 0);
    // The playing state's name; empty before the animator first runs or without states.
    std::string CurrentStateName() const;
    bool IsInState(const std::string& state) const { return CurrentStateName() == state; }
    // Clip lengths played since the state was entered (2.5: halfway through the third loop).
    float NormalizedTime() const;

    // The operation an event named `functionName` calls.
    void BindEvent(const std::string& functionName, std::function<void()> operation);

    // Steps the state machine and the pose by `dt` seconds (LateUpdate passes the frame's game time).
    void Advance(float dt);
    // Binds the controller again (after content changed it or the node tree).
    void Rebind();

private:
    struct Binding {
        size_t track; // index into the state's clip's tracks
        Ref<GameObject> node;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    int Parameter(const std::string& name, AnimatorParameterType type, const char* action) const;
    void Enter(int state, float normalizedTime);
    bool TryTransitions();
    bool Holds(const AnimatorTransition& t) const;
    void Pose();
    void FireEvents(float from, float to, bool includeFrom);
    void WarnOnce(const std::string& key, const std::string& text) const;
    void EnsureBound() const;
    float ClipLength() const;

    mutable std::vector<Value> values_;
    mutable std::vector<std::vector<Binding>> bindings_; // per state
    std::unordered_map<std::string, std::function<void()>> operations_;
    mutable std::unordered_set<std::string> warned_;
    mutable const AnimatorController* bound_ = nullptr;
    int state_ = -1;
    float time_ = 0;       // seconds into the state, times its speed
    uint32_t entries_ = 0; // counts state entries, so an event that changes state ends the old pass
    bool fresh_ = false;   // entered and not yet advanced: events at the entry time are still due
};

} // namespace Engine
