#pragma once
// A template builds an object hierarchy; instantiating it places a fresh copy in the world.
#include <functional>
#include <string>

namespace Engine {

class GameObject;
class World;

struct Template {
    std::string name;
    std::function<GameObject*(World&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace Engine
