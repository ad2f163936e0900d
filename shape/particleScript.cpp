/*
 * Schedules its own object for destruction kLifetime after Start runs.
 */
#include "shape/particleScript.h"

#include "platform/core/World.h"

void particleScript::Start() {
    world().Destroy(gameObject(), kLifetime);
}
