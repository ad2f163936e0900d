#pragma once
// The bake settings of a scene, on the object content builds the house under. Content calls
// BuildNavMesh once the scene's geometry is in place (a scene builder's last step).
//
// A scene loaded in the background is built before it is active, when its objects cannot be seen yet:
// a BuildNavMesh made then waits, and the bake runs once the scene is active, before the first Update
// of its components (so before any of its agents moves).
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace Engine {

class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    bool childrenOnly = false; // bake only the marked geometry under this object

    // Replaces the world's surface. False (one log line) when the bake found nothing to walk on; true
    // when it baked, or when it waits for the scene to become active.
    bool BuildNavMesh();
    bool bakePending() const { return pending_; }

    void OnEnable() override;
    void Start() override;

private:
    bool Bake();
    bool pending_ = false;
    bool started_ = false;
};

} // namespace Engine
