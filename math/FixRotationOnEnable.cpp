/*
 * Resets the rotation at both ends: disabling clears a tilt, and enabling clears one set while
 * hidden.
 */
#include "math/FixRotationOnEnable.h"

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

namespace Obrisk::MathGame {

void FixRotationOnEnable::OnEnable() {
    transform().SetRotation(Engine::Quaternion::Identity());
}

void FixRotationOnEnable::OnDisable() {
    transform().SetRotation(Engine::Quaternion::Identity());
}

} // namespace Obrisk::MathGame
