#pragma once
// Draws the mesh of its object's MeshFilter (see MeshFilter.h) at the object's world transform, with a
// list of materials.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"

namespace Engine {

class GameObject;
class Transform;
class World;

class MeshRenderer : public Component {
public:
    using ListedAs = MeshRenderer; // the world keeps a live list of these (World::Listed)
    // The material slots. The first gives the colour; every one's emission adds up, so a lamp swaps
    // (plain, plain) for (plain, glowing) to light up. Empty: drawn plain white.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The shape its object's MeshFilter gives, adding the filter when there is none yet.
    void SetMesh(PrimitiveType type);
    // False once the object has no MeshFilter: nothing is drawn.
    bool HasMesh() const;

    // The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use, so that highlighting one
    // object does not recolour every object that shares the material.
    Material& material();

    // A new object named `name` showing `type` (a MeshFilter and this renderer), optionally under
    // `parent`.
    static MeshRenderer* CreatePrimitive(World& world, PrimitiveType type, std::string name,
                                         Transform* parent = nullptr,
                                         std::shared_ptr<Material> material = nullptr);

private:
    std::shared_ptr<Material> ownCopy_; // the copy material() made, while it is still the first one
};

} // namespace Engine
