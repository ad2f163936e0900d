#pragma once
// The bake settings of a scene, on the object content builds the house under. Content calls
// BuildNavMesh once the scene's geometry is in place (a scene builder's last step).
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace Engine {

class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    bool childrenOnly = false; // bake only the marked geometry under this object

    // Replaces the world's surface; false (one log line) when nothing could be walked on.
    bool BuildNavMesh();
};

} // namespace Engine
