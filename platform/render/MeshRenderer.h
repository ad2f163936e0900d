#pragma once
// Draws one of the built-in shapes at its object's world transform. Sizes follow the usual modelling
// units: cube 1 m across, sphere 1 m in diameter, capsule and cylinder 2 m tall and 1 m across, plane
// 10 x 10 m lying flat (facing up), quad 1 x 1 m standing up and facing -z (towards a camera that looks
// along +z).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Engine {

class GameObject;
class Transform;
class World;

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
const char* PrimitiveName(PrimitiveType type);

class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    // The first gives the colour; every one's emission adds up (a lamp's plain and glowing pair).
    // Empty: drawn plain white.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use, so that highlighting one
    // object does not recolour every object that shares the material.
    Material& material();

    // A new object named `name` showing `type`, optionally under `parent`.
    static MeshRenderer* CreatePrimitive(World& world, PrimitiveType type, std::string name,
                                         Transform* parent = nullptr,
                                         std::shared_ptr<Material> material = nullptr);

private:
    std::shared_ptr<Material> ownCopy_; // the copy material() made, while it is still the first one
};

} // namespace Engine
