/*
 * Names and measures the built-in shapes and manages the mesh and materials of a drawn object. The
 * first entry of sharedMaterials is the one the single-material calls read and replace; material()
 * swaps in a private copy there, so edits stay on this object.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Unknown";
}

float PrimitiveRadius(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return 0.866f; // sqrt(3) / 2
    case PrimitiveType::Sphere:
        return 0.5f;
    case PrimitiveType::Capsule:
        // The rounded ends make the tips, 1 m from the centre, its farthest points.
        return 1.0f;
    case PrimitiveType::Cylinder:
        return 1.118f; // sqrt(1 + 0.25)
    case PrimitiveType::Plane:
        return 7.072f; // 5 * sqrt(2)
    case PrimitiveType::Quad:
        return 0.708f;
    }
    return 1.0f;
}

// Reuses an existing filter, so repeated calls change the shape without adding components.
void MeshRenderer::SetMesh(PrimitiveType type) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->mesh = type;
}

bool MeshRenderer::HasMesh() const {
    return GetComponent<MeshFilter>() != nullptr;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

// After the first call this object no longer follows changes to the material it shared. Later
// calls return the same copy while it is still first in the list.
Material& MeshRenderer::material() {
    std::shared_ptr<Material> first = sharedMaterial();
    // The null test matters: with no material and no copy yet, both pointers are null and would
    // compare equal.
    if (first && first == ownCopy_) return *first;
    // Content may have swapped the shared material since the last copy; copy whatever is first now.
    ownCopy_ = first ? std::make_shared<Material>(*first) : std::make_shared<Material>();
    SetSharedMaterial(ownCopy_);
    return *ownCopy_;
}

// With a null material the list stays empty, so sharedMaterial() returns null until one is set.
MeshRenderer* MeshRenderer::CreatePrimitive(World& world, PrimitiveType type, std::string name,
                                            Transform* parent, std::shared_ptr<Material> material) {
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->AddComponent<MeshFilter>()->mesh = type;
    auto* renderer = go->AddComponent<MeshRenderer>();
    if (material) renderer->sharedMaterials.push_back(std::move(material));
    return renderer;
}

} // namespace Engine
