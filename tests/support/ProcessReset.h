#pragma once
// The one reset every fixture calls: the engine's process-wide values and the game's shared instances.
#include "tests/support/engine/EngineReset.h"

namespace TestSupport {

// ResetEngine, then every shared `Instance` of the game's components empty, the sound manager's
// singleton ready to be made again, and the game's static values at their start values.
void ResetProcess(Engine::World* current = nullptr);

} // namespace TestSupport
