#pragma once
// Building blocks of the first-person scenes: drawn shapes, solid boxes and the groups that tell the
// navigation bake what their children are.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/render/MeshFilter.h"

namespace Engine {
class GameObject;
class MeshRenderer;
class Transform;
class World;
struct Material;
} // namespace Engine

namespace Content {

// One material per colour within one build, so the pieces of a scene share them.
class MaterialSet {
public:
    std::shared_ptr<Engine::Material> Get(Engine::Color color,
                                          Engine::Color emission = Engine::Color::Black());

private:
    struct Entry {
        Engine::Color color, emission;
        std::shared_ptr<Engine::Material> material;
    };
    std::vector<Entry> entries_;
};

// A drawn shape, no collider: centre `at`, scale `size` (see PrimitiveType for the shapes' sizes).
Engine::MeshRenderer* Shape(Engine::World& world, Engine::PrimitiveType type, const std::string& name,
                            Engine::Transform* parent, Engine::Vector3 at, Engine::Vector3 size,
                            std::shared_ptr<Engine::Material> material);
// The same in a material of its own, named after the shape.
Engine::MeshRenderer* Shape(Engine::World& world, Engine::PrimitiveType type, const std::string& name,
                            Engine::Transform* parent, Engine::Vector3 at, Engine::Vector3 size,
                            Engine::Color color, Engine::Color glow = Engine::Color::Black());

// A drawn box with a static box collider of its size.
Engine::GameObject* SolidBox(Engine::World& world, const std::string& name, Engine::Transform* parent,
                             Engine::Vector3 at, Engine::Vector3 size,
                             std::shared_ptr<Engine::Material> material);

// An empty object whose children the bake takes as `area` (unless a child says otherwise).
Engine::Transform* NavGroup(Engine::World& world, const std::string& name, Engine::Transform* parent,
                            Engine::NavMeshArea area);

} // namespace Content
