#pragma once
// One door of the house's registry: which door, whether it is locked, and the key object that
// unlocks it (may be empty).
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "story/DovransEngine.h"

namespace Halvorn {

class DoorStateChecker {
public:
    DoorStateChecker(DovransEngine::Doors type, bool locked, Engine::Ref<Engine::GameObject> key)
        : doorType(type), doorState(locked), doorKey(key) {}

    DovransEngine::Doors doorType;
    bool doorState; // true while the door is locked
    Engine::Ref<Engine::GameObject> doorKey;
};

} // namespace Halvorn
