#pragma once
// Puts every process-wide value of the engine layer back to how a fresh process has it, so no test
// sees what an earlier one left behind.
namespace Engine {
class World;
}

namespace TestSupport {

// The store back to the process's own in-memory one, emptied; no settings; links recorded, never
// opened, and nothing recorded yet; no renderer, no renderer factory; no player walker. `current`, when
// given, becomes the current world (a fixture's world is made before its SetUp runs).
void ResetEngine(Engine::World* current = nullptr);

} // namespace TestSupport
