/*
 * Times the collecting and building of a surface, then hands the result, good or null, to the one
 * setter that replaces surface, settings and version together.
 */
#include "platform/navigation/NavigationSystem.h"

#include <chrono>

#include "platform/core/Debug.h"

namespace Engine {

bool NavigationSystem::Bake(World& world, const NavMeshBuildSettings& settings, const GameObject* root) {
    auto began = std::chrono::steady_clock::now();
    std::string error;
    std::shared_ptr<NavMeshData> data =
        NavMeshBuilder::Build(NavMeshBuilder::Collect(world, root), settings, error);
    lastBakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    if (!data) Debug::LogWarning("NavMesh bake: " + error + "; there is no walkable surface");
    // Reached after a failed bake too: the null pushes out the earlier surface and the version
    // still goes up.
    SetSurface(std::move(data), settings);
    return surface_ != nullptr;
}

void NavigationSystem::SetSurface(std::shared_ptr<const NavMeshData> surface,
                                  const NavMeshBuildSettings& settings) {
    surface_ = std::move(surface);
    settings_ = settings;
    ++version_;
}

} // namespace Engine
