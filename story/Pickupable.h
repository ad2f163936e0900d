#pragma once
// Marks a house object as carryable by Interactions (it needs a rigid body and a renderer). Anything
// carryable that meets the chaser (tag containing "Teacher"), thrown, carried or lying about, ends
// the level won at once.
//
// Physics reports a touch only where a moving body takes part. The chaser has no body (its agent moves
// its collider), so two touches would go unseen: a carried object (held kinematic) and a loose one at
// rest (asleep) meeting it. For those the object looks for the chaser itself each physics step, with
// the largest sphere inside its collider, and ends the level once per touch.
//
// Wiring (content): add it to the object, tagged "Interactable" so the bin takes it, with a Rigidbody
// and a MeshRenderer on the same object (Content::BuildCarryable does all three).
#include <vector>

#include "platform/core/Component.h"

namespace Engine {
class Collider;
}

namespace Halvorn {

class Pickupable : public Engine::Component {
public:
    static constexpr const char* kChaserTag = "Teacher";
    static constexpr const char* kTriggerNote =
        "This instance won't make sound because it's a trigger collider";
    static constexpr const char* kNoHouse = "Dovrans house class not found for Pickupable class!";

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // It has what a pick-up needs; the first time it does not, says what is missing (one line).
    bool CanBeCarried() const;

private:
    void CompleteLevel();
    // A chaser collider that physics would not report against this object touches it now.
    bool TouchesUnreportedChaser();

    mutable bool reported_ = false;
    bool touching_ = false;                // the touch found by looking is still going on
    bool warnedShape_ = false;             // a mesh collider cannot be looked with; said once
    std::vector<Engine::Collider*> found_; // kept between steps: looking allocates nothing
};

} // namespace Halvorn
