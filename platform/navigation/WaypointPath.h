#pragma once
// A patrol path: the children of this component's object are its points, in sibling order, at their
// world positions (read live, so a moved point is followed).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class WaypointPath : public Component {
public:
    int Count() const;
    Vector3 Point(int index) const; // index is taken modulo Count(); the object's own position if empty
    std::vector<Vector3> Points() const;
};

} // namespace Engine
