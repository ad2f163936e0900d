/*
 * Gives a light's direction and usable strength and reach without changing its designer fields.
 */
#include "platform/render/Light.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

Vector3 Light::Direction() const {
    return transform().Forward();
}

// Infinity also reads as 0, so an infinite intensity turns the light off instead of flooding the
// scene.
float Light::SafeIntensity() const {
    return std::isfinite(intensity) && intensity > 0 ? intensity : 0.0f;
}

float Light::SafeRange() const {
    return std::isfinite(range) && range > 0 ? range : 0.0f;
}

std::vector<Light*> Light::ActiveLights(const World& world) {
    return world.FindObjectsOfType<Light>();
}

} // namespace Engine
