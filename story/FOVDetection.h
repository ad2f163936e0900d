#pragma once
// The chaser's sight: every frame, whether the player stands within `maxAngle` either side of the eye's
// forward axis (measured across the ground), within `maxRadius`, with nothing between eye and player.
// Once the chaser has caught the player it sees nothing any more.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Engine {
class Collider;
}

class FOVDetection : public Engine::Component {
public:
    static inline Engine::Ref<FOVDetection> instance; // set by every new one

    static constexpr int kBufferSize = 1000; // colliders looked at per test, in the order found

    Engine::Ref<Engine::GameObject> player;       // needs its collider on this very node
    float maxAngle = 45;                          // degrees either side of the eye's forward axis
    float maxRadius = 10;                         // metres: the overlap sphere and the sight ray
    Engine::Ref<Engine::GameObject> raycastPoint; // the eye: origin and forward axis of the test
    bool isInFov = false;                         // the last test's answer

    void Awake() override;
    void Update() override;
    void RequireFields(Engine::RequiredFields& fields) const override;

    // True when `target` is in view of `checkingObject`: its collider is among the first kBufferSize
    // found within `maxRadius`, its direction across the ground is within `maxAngle` of the forward
    // axis (straight above or below counts as 0 degrees), and a ray of `maxRadius` from the eye towards
    // it hits it first. `buffer` is scratch space, kept between calls so a frame allocates nothing.
    static bool inFOV(const Engine::Transform& checkingObject, const Engine::Transform& target,
                      float maxAngle, float maxRadius, std::vector<Engine::Collider*>& buffer);
    // The same with a buffer of its own.
    static bool inFOV(const Engine::Transform& checkingObject, const Engine::Transform& target,
                      float maxAngle, float maxRadius);

    // Degrees between `a` and `b`; 0 when either has no length.
    static float Angle(const Engine::Vector3& a, const Engine::Vector3& b);

private:
    std::vector<Engine::Collider*> buffer_;
};
