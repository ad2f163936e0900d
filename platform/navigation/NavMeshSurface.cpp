#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {

bool NavMeshSurface::BuildNavMesh() {
    return NavigationSystem::Of(world()).Bake(world(), settings, childrenOnly ? gameObject() : nullptr);
}

} // namespace Engine
