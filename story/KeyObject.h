#pragma once
// The current level's key object: entry 0 of its record's Objects. Carrying it hides the guidance
// arrow (names equal); dropping it, or a copy of it, in the bin hides the bin's arrow (name contains).
#include "platform/core/GameObject.h"

// Null when there is no level controller, no record for the level (said once by the controller), no
// objects in it (said here) or the key object is gone.
Engine::GameObject* CurrentKeyObject();
