#pragma once
// How a mesh looks: its colour under the lights and the glow it gives off by itself. Held by shared
// pointer, so every tile of a lane can share one material and a day/night change recolours them all.
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace Engine {

struct Material {
    std::string name;
    Color color = Color::White();
    Color emissionColor = Color::Black(); // added after lighting; black glows not at all

    static std::shared_ptr<Material> Make(Color color, Color emission = Color::Black(),
                                          std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->emissionColor = emission;
        return m;
    }
};

} // namespace Engine
