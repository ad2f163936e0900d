#pragma once
// Walks its object along a path at a steady pace, one physics step at a time: the same frames give
// the same walk, and a kinematic Rigidbody on the object carries it through the trigger volumes on the
// way (their contacts come from the physics step that moved it). Once at the end it turns to `endYaw`.
//
// A tap anywhere but on a button hurries it: the opening is there to watch, not to wait through, and a
// child who has seen it taps on. Hurrying walks the same path faster, so every volume is still met in
// its order.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

class CutSceneWalker : public Engine::Component {
public:
    // Designer values.
    std::vector<Engine::Vector3> path; // world points, walked in order from where the object stands
    float speed = 2.5f;                // metres per second
    float hurrySpeed = 12;             // metres per second after a tap
    float endYaw = 180;                // degrees about y: the way it faces once it has arrived
    float turnSpeed = 360;             // degrees per second
    bool hurryOnTap = true;

    bool Arrived() const { return next_ >= path.size(); }
    bool Hurried() const { return hurried_; }
    void Hurry() { hurried_ = true; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Place(const Engine::Vector3& at, float yaw);

    size_t next_ = 0;
    bool hurried_ = false;
    bool started_ = false;
    Engine::Vector3 at_;
    float yaw_ = 0;
};
