#pragma once
// A lane tile: once the ball has left it, it rests a moment, drops 10 units and removes itself.
#include "platform/core/Vector3.h"
#include "shape/ManagerBase.h"

namespace Engine {
class Collider;
}

class tileScript : public ManagerBase {
public:
    float speed = 3; // units per second
    Engine::Vector3 startMarker;
    Engine::Vector3 endMarker;
    float journeyLength = 0;
    bool triggerLeft = false;
    float timer = 0;
    float timerInterval = 0.2f;

    // How far (units along the lane) the ball's centre must be past the tile's back edge for the tile
    // to count as left even without a trigger exit: more than the deepest shape's half.
    static constexpr float kLeftClearance = 1;

    void Awake() override;
    void Update() override;
    void OnTriggerExit(Engine::Collider* other) override;
    // The ball has left: the fall begins (a second call only repeats the sound).
    void Leave();

private:
    // A shape switched away ends its contacts without an exit, and the new shape may never touch the
    // tile behind: the tile then goes by where the ball is.
    bool BallIsPast() const;

    float backEdge_ = 0; // world z of the tile's far end along the lane
};
