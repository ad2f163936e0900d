#pragma once
// Game code's view of the running world's walkable surface (see NavMeshData for what the queries do).
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {

class NavMesh {
public:
    // Bakes the current world's marked geometry; see NavigationSystem::Bake.
    static bool Bake(const NavMeshBuildSettings& settings = {}, const GameObject* root = nullptr) {
        return Sys().Bake(World::Get(), settings, root);
    }
    // False (and an empty path) when there is no surface near `from`; a Partial path otherwise counts.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
        path.Clear();
        const NavMeshData* s = Sys().Surface();
        return s && s->CalculatePath(from, to, path) != NavMeshPathStatus::Invalid;
    }
    // The surface point nearest `position` within `maxDistance` metres.
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
        const NavMeshData* s = Sys().Surface();
        hit = s ? s->FindNearest(position, maxDistance) : NavMeshHit{};
        return hit.hit;
    }
    // True when the straight line from `from` to `to` leaves the surface; `hit` says where.
    static bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) {
        const NavMeshData* s = Sys().Surface();
        if (!s) {
            hit = {from, 0, -1, true};
            return true;
        }
        return s->Raycast(from, to, hit);
    }
    static const NavMeshData* Surface() { return Sys().Surface(); }

private:
    static NavigationSystem& Sys() { return NavigationSystem::Of(World::Get()); }
};

} // namespace Engine
