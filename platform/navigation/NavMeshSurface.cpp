#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {

bool NavMeshSurface::BuildNavMesh() {
    if (!gameObject()->ActiveInHierarchy()) {
        pending_ = true;
        return true;
    }
    return Bake();
}

bool NavMeshSurface::Bake() {
    pending_ = false;
    return NavigationSystem::Of(world()).Bake(world(), settings, childrenOnly ? gameObject() : nullptr);
}

// Start comes when the whole scene is active (every object of it can be seen); OnEnable of a scene
// activated in the background comes while later roots are still being switched on.
void NavMeshSurface::Start() {
    started_ = true;
    if (pending_) Bake();
}

void NavMeshSurface::OnEnable() {
    if (pending_ && started_) Bake();
}

} // namespace Engine
