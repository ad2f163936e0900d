/*
 * Checks the particle system every frame and destroys its own object once that is spent or
 * missing.
 */
#include "math/RemoveWhenSpent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace Obrisk::MathGame {

void RemoveWhenSpent::Update() {
    auto* sparks = GetComponent<Engine::ParticleSystem>();
    if (!sparks || !sparks->IsAlive()) world().Destroy(gameObject());
}

} // namespace Obrisk::MathGame
