#pragma once
// The player's health for the first-person kit: damage lowers it, at 0 the player has died (once).
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Engine {

class PlayerHealth : public Component {
public:
    float maxHealth = 100; // hit points
    float health = 100;

    Event onDamaged; // after each damage that lowered the health
    Event onDied;    // once, when the health first reaches 0

    // Lowers the health by `amount` (hit points, clamped at 0). An amount that is not a positive
    // number is logged and ignored.
    void Damage(float amount);
    bool IsDead() const { return health <= 0; }
    // Back to full health (a restarted level builds a new player, this is for tests and cheats).
    void Restore();

private:
    bool diedReported_ = false;
};

} // namespace Engine
