#pragma once
// Shared by the tween tests: a world stepped in quarter seconds, which are exact in binary, so values
// part-way through a linear tween can be compared exactly.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/engine/EngineReset.h"

namespace TweenTesting {

// A component with a plain designer field, as a UI image has its fill.
struct Gauge : Engine::Component {
    float fillAmount = 0;
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.25; // seconds
    Engine::World world;
    Engine::GameObject* box = world.CreateGameObject("Box");

    void SetUp() override { TestSupport::ResetEngine(&world); }
    void Step(int frames = 1) { world.Frames(frames, kStep); }
    float ScaleX() const { return box->transform().localScale.x; }
};

} // namespace TweenTesting
