#pragma once
// Which mesh an object shows: one of the built-in shapes. A MeshRenderer on the same object draws it
// with its materials; without a MeshFilter (never added, or removed, as a breaking object does with
// its whole one) the renderer draws nothing.
#include "platform/core/Component.h"

namespace Engine {

// Sizes follow the usual modelling units: cube 1 m across, sphere 1 m in diameter, capsule and cylinder
// 2 m tall and 1 m across, plane 10 x 10 m lying flat (facing up), quad 1 x 1 m standing up and facing
// -z (towards a camera that looks along +z).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
const char* PrimitiveName(PrimitiveType type);
// Half the diagonal of the shape's box at scale 1, metres: no point of it lies farther from its centre.
float PrimitiveRadius(PrimitiveType type);

class MeshFilter : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
};

} // namespace Engine
