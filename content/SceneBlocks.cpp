/*
 * Puts scene pieces together under a parent the caller names. Both the colour-taking Shape and
 * SolidBox go through the material-taking Shape, so placing and scaling happen in one spot.
 * Callers who want pieces to share a material fetch it from a MaterialSet first.
 */
#include "content/SceneBlocks.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Content {

// Both colours must match exactly, so one red with two different glows gives two entries. The
// material is shared: changing it changes every piece that uses it.
std::shared_ptr<Engine::Material> MaterialSet::Get(Engine::Color color, Engine::Color emission) {
    for (const Entry& e : entries_)
        if (e.color == color && e.emission == emission) return e.material;
    entries_.push_back({color, emission, Engine::Material::Make(color, emission)});
    return entries_.back().material;
}

Engine::MeshRenderer* Shape(Engine::World& world, Engine::PrimitiveType type, const std::string& name,
                            Engine::Transform* parent, Engine::Vector3 at, Engine::Vector3 size,
                            std::shared_ptr<Engine::Material> material) {
    Engine::MeshRenderer* r =
        Engine::MeshRenderer::CreatePrimitive(world, type, name, parent, std::move(material));
    // Relative to the parent: under one scaled by 2, a size of 1 comes out as 2.
    r->transform().localPosition = at;
    r->transform().localScale = size;
    return r;
}

Engine::MeshRenderer* Shape(Engine::World& world, Engine::PrimitiveType type, const std::string& name,
                            Engine::Transform* parent, Engine::Vector3 at, Engine::Vector3 size,
                            Engine::Color color, Engine::Color glow) {
    // A new material on every call, even for a repeated colour.
    return Shape(world, type, name, parent, at, size, Engine::Material::Make(color, glow, name));
}

Engine::GameObject* SolidBox(Engine::World& world, const std::string& name, Engine::Transform* parent,
                             Engine::Vector3 at, Engine::Vector3 size,
                             std::shared_ptr<Engine::Material> material) {
    Engine::GameObject* go =
        Shape(world, Engine::PrimitiveType::Cube, name, parent, at, size, std::move(material))->gameObject();
    // No size is set here; the object's scale fits the collider to the drawn cube.
    go->AddComponent<Engine::BoxCollider>();
    return go;
}

Engine::Transform* NavGroup(Engine::World& world, const std::string& name, Engine::Transform* parent,
                            Engine::NavMeshArea area) {
    Engine::GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<Engine::NavMeshModifier>()->area = area;
    return &go->transform();
}

} // namespace Content
