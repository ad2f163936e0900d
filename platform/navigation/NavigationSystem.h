#pragma once
// One world's walkable surface: the last bake and the settings it was made with. Agents notice a new
// bake by its version and find their place on it again.
#include <cstdint>
#include <memory>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"

namespace Engine {

class NavigationSystem : public WorldSystem {
public:
    // The world's navigation, added on first use.
    static NavigationSystem& Of(World& world) { return world.GetOrAddSystem<NavigationSystem>(); }

    // Bakes the marked geometry (under `root` only, when given) and replaces the surface. A bake that
    // finds nothing to walk on logs one line and leaves the world with no surface (agents stand still).
    bool Bake(World& world, const NavMeshBuildSettings& settings = {}, const GameObject* root = nullptr);
    void SetSurface(std::shared_ptr<const NavMeshData> surface, const NavMeshBuildSettings& settings);

    // Null before a successful bake.
    const NavMeshData* Surface() const { return surface_.get(); }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    uint32_t Version() const { return version_; }
    double LastBakeMilliseconds() const { return lastBakeMs_; }

private:
    std::shared_ptr<const NavMeshData> surface_;
    NavMeshBuildSettings settings_;
    uint32_t version_ = 0;
    double lastBakeMs_ = 0;
};

} // namespace Engine
