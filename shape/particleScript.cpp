#include "shape/particleScript.h"

#include "platform/World.h"

void particleScript::Start() {
    world().Destroy(gameObject(), kLifetime);
}
