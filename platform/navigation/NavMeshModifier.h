#pragma once
// Marks an object and its children for the navigation bake: floors as Walkable, walls and furniture as
// Obstacle (or Walkable, where their tops may be walked), moving things as Ignore. A child's own
// modifier overrides its parent's.
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace Engine {

class NavMeshModifier : public Component {
public:
    NavMeshArea area = NavMeshArea::Walkable;
};

} // namespace Engine
