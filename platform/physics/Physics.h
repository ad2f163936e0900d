/*
 * Forwards static calls to the PhysicsSystem of the current world, so game code needs no system
 * pointer of its own. Nothing is stored here: settings live in that system, and each call looks it
 * up again through Sys(). The overloads differ only in which arguments they fill in and whether
 * the caller gets the hit back.
 */
#pragma once
// Game code's view of the running world's physics: queries and global settings.
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"

namespace Engine {

class Physics {
public:
    static constexpr int kAllLayers = PhysicsSystem::kAllLayers;
    static constexpr float kInfinity = PhysicsSystem::kInfinity;

    static Vector3 gravity() { return Sys().gravity(); }
    static void SetGravity(const Vector3& value) { Sys().SetGravity(value); }
    static bool queriesHitTriggers() { return Sys().queriesHitTriggers; }
    // Changes the setting for everyone who uses this world's system, not just for the caller's
    // next query.
    static void SetQueriesHitTriggers(bool value) { Sys().queriesHitTriggers = value; }
    static void SyncTransforms() { Sys().SyncTransforms(); }

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Sys().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
    }
    // The layer mask and trigger handling are left to PhysicsSystem's own defaults here, not those
    // declared in this class.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit) {
        return Sys().Raycast(origin, direction, kInfinity, hit);
    }
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        // Raycast(o, d, 5) lands here, since a number cannot bind to RaycastHit&; the hit is
        // dropped and only the yes or no returned.
        RaycastHit ignored;
        return Sys().Raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
    }
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               int layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Sys().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    }
    // These are raw pointers, unlike the Refs in RaycastHit, so don't keep them beyond the
    // colliders' lifetime.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Sys().OverlapSphere(center, radius, layerMask, triggers);
    }
    // Takes the caller's vector, so one buffer can serve many calls.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Sys().OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
    }

private:
    static PhysicsSystem& Sys() { return PhysicsSystem::Of(World::Get()); }
};

} // namespace Engine
