#pragma once
// One world's physics: a Bullet world stepped once per engine fixed step (so it stands still while the
// time scale is 0), the sync between transforms and bodies, contact messages and queries. Game code
// normally goes through the Physics facade and the Rigidbody / Collider components.
//
// A step, in order:
//   1. transforms -> bodies: designer edits, moved static colliders, teleported or kinematic bodies,
//      MovePosition targets, queued forces;
//   2. one Bullet step of the fixed delta (fixed solver order, no wall clock: same inputs, same bits);
//   3. bodies -> transforms for dynamic bodies (and kinematic ones moved by MovePosition);
//   4. contact messages for what the step found: exits first, then enters and stays in contact order.
//
// Contact messages go to every component (enabled or not, so one may switch itself on in response) on
// the collider's object and, when different, on its body's object; a trigger pair needs a Rigidbody on
// at least one side, a collision pair a dynamic one. Callbacks may remove or disable anything, their own
// object included: a message whose collider has since gone or left physics is skipped. Removing,
// disabling or deactivating a collider ends its pairs silently, without an exit: a runner shape that
// is hidden while standing on a tile must not make the tile collapse. When it comes back it gets a
// fresh enter.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

namespace Engine {

class Collider;
class Rigidbody;
struct PhysicsImpl;

enum class QueryTriggerInteraction : uint8_t {
    UseGlobal, // as queriesHitTriggers says
    Ignore,
    Collide,
};

class PhysicsSystem : public WorldSystem {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's physics, added on first use.
    static PhysicsSystem& Of(World& world);

    void OnFixedStep(World& world, double dt) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& value); // not-a-number is logged and ignored

    bool queriesHitTriggers = true;
    // Queries first pick up moved transforms and designer edits, so code that places an object and
    // casts a ray in the same frame sees it there.
    bool autoSyncTransforms = true;
    void SyncTransforms();

    // The nearest collider along the ray within maxDistance (rays longer than 10 km are cut there).
    // A collider the ray starts inside is not hit; back faces of non-convex meshes are not hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kInfinity, int layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shape touches or overlaps the sphere (an exact shape test, not bounding boxes).
    std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a buffer the caller keeps (cleared first); returns the count.
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                              int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Diagnostics for tests and the hierarchy dump.
    int BodyCount() const;
    int ColliderCount() const;    // registered colliders, with or without a usable shape
    int ContactPairCount() const; // collision and trigger pairs touching after the last step

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    std::unique_ptr<PhysicsImpl> impl_;
};

} // namespace Engine
