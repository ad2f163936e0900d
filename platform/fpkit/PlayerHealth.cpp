/*
 * Takes damage off health, stopping at zero, and reports death once until Restore refills health
 * and clears the flag.
 */
#include "platform/fpkit/PlayerHealth.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Engine {

void PlayerHealth::Damage(float amount) {
    if (!std::isfinite(amount) || amount <= 0) {
        Debug::LogWarning("PlayerHealth on '" + gameObject()->name + "': damage " + std::to_string(amount) +
                          " is not a positive number; ignored");
        return;
    }
    if (health <= 0) return;
    health = std::max(0.0f, health - amount);
    // Listeners run before the death check, so one that lifts health above zero here keeps onDied
    // from firing.
    onDamaged.Invoke();
    if (health <= 0 && !diedReported_) {
        diedReported_ = true;
        onDied.Invoke();
    }
}

void PlayerHealth::Restore() {
    health = maxHealth;
    diedReported_ = false;
}

} // namespace Engine
