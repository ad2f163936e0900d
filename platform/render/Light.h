#pragma once
// A light for the 3D view. A directional light shines along its object's forward axis from infinitely
// far away (the sun); a point light shines in every direction from its object and fades out to nothing
// at `range`.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class World;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    using ListedAs = Light; // the world keeps a live list of these (World::Listed)
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1; // 0 is off; a night scene dims it towards 0
    float range = 10;    // metres, point lights only

    // Where a directional light's rays travel (its object's forward axis).
    Vector3 Direction() const;
    // Intensity and range as a renderer may use them: not-a-number or negative read as 0.
    float SafeIntensity() const;
    float SafeRange() const;

    // Enabled lights on active objects, in hierarchy order.
    static std::vector<Light*> ActiveLights(const World& world);
};

} // namespace Engine
