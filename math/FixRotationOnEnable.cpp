#include "math/FixRotationOnEnable.h"

#include "platform/Quaternion.h"
#include "platform/Transform.h"

namespace Obrisk::MathGame {

void FixRotationOnEnable::OnEnable() {
    transform().SetRotation(Engine::Quaternion::Identity());
}

void FixRotationOnEnable::OnDisable() {
    transform().SetRotation(Engine::Quaternion::Identity());
}

} // namespace Obrisk::MathGame
