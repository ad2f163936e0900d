// The look-and-press controller's frames allocate nothing: looking at a carryable (highlighted),
// looking at nothing, and carrying one that spins and glides. This file holds the story tests' one
// replacement of the global operator new (tests/support/CountedAllocations.h).
#include <gtest/gtest.h>

#include "tests/story/PlayFixture.h"
#include "tests/support/CountedAllocations.h"

namespace {

using InteractionsAllocationTest = PlayFixture;

// Allocations in 100 frames of the whole world, after a warm-up.
long Counted(Engine::World& world, double dt) {
    world.Frames(30, dt);
    TestSupport::allocationsCounted = 0;
    TestSupport::countingAllocations = true;
    world.Frames(100, dt);
    TestSupport::countingAllocations = false;
    return TestSupport::allocationsCounted.load();
}

TEST_F(InteractionsAllocationTest, LookingAndCarryingFramesAllocateNothing) {
    Build(9, 3);
    for (int i = 0; i < 3; ++i)
        Object(i)->transform().localPosition = {20.0f + 2 * static_cast<float>(i), 0.2f, 20};
    Engine::GameObject* toy = MakeCarryable("Toy", {0, kEye, 1.6f});
    toy->GetComponent<Engine::Rigidbody>()->useGravity = false; // stays under the look while counted
    world.Frame(kFrame);

    LookAt(toy->transform().Position());
    ASSERT_EQ(interactions->lastRecognized.Get(), toy);
    EXPECT_EQ(Counted(world, kFrame), 0) << "looking at a highlighted carryable";

    LookAt({0, kEye, -10});
    ASSERT_FALSE(interactions->lastRecognized);
    EXPECT_EQ(Counted(world, kFrame), 0) << "looking at nothing";

    LookAt(toy->transform().Position());
    PressInteract();
    world.Frame(kFrame);
    ASSERT_EQ(interactions->carriedObject.Get(), toy);
    Play(0.5); // past the drop lock: it spins and glides
    ASSERT_TRUE(interactions->droppable);
    EXPECT_EQ(Counted(world, kFrame), 0) << "carrying";
    EXPECT_EQ(interactions->carriedObject.Get(), toy);
}

} // namespace
