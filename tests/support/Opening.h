#pragma once
// The math and shape levels open on the school's cut scene: the objective dialogue comes up when the
// teacher reaches her desk. A script that has just loaded such a level waits this long for it.
#include <cmath>
#include <string>

#include "content/SchoolCutScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/UiManager.h"

namespace TestSupport {

// Frames of the driver's default 1/60 s from the level's load until the dialogue is up, with a margin.
inline int OpeningFrames() {
    return Content::SchoolCutSceneValues::WalkFrames60 + 10;
}
// The driver command that runs them, and the same as a line of a script.
inline std::string WatchTheOpeningCommand() {
    return "frames " + std::to_string(OpeningFrames());
}
inline std::string WatchTheOpening() {
    return WatchTheOpeningCommand() + "\n";
}

// In a test's own world: runs frames of `dt` until the in-level flow's objective dialogue shows, at most
// twice the opening's length. False when it never did.
inline bool WatchTheOpening(Engine::World& world, double dt) {
    const int most = static_cast<int>(std::ceil(2 * Content::SchoolCutSceneValues::WalkSeconds / dt)) + 10;
    for (int i = 0; i < most; ++i) {
        const UiManager* ui = UiManager::Instance.Get();
        if (ui && ui->ObjectiveDialogue && ui->ObjectiveDialogue->ActiveInHierarchy()) return true;
        world.Frame(dt);
    }
    return false;
}

} // namespace TestSupport
