/*
 * Reads points straight from the child transforms, with nothing cached between calls.
 */
#include "platform/navigation/WaypointPath.h"

#include "platform/core/GameObject.h"

namespace Engine {

int WaypointPath::Count() const {
    return transform().ChildCount();
}

Vector3 WaypointPath::Point(int index) const {
    int n = Count();
    if (n == 0) return transform().Position();
    index %= n;
    // The remainder keeps the sign of the index: with four points, -1 stays -1, and adding 4 gives
    // 3.
    if (index < 0) index += n;
    return transform().GetChild(index)->Position();
}

std::vector<Vector3> WaypointPath::Points() const {
    std::vector<Vector3> out;
    for (Transform* child : transform().Children())
        out.push_back(child->Position());
    return out;
}

} // namespace Engine
