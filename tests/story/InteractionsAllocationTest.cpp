// The look-and-press controller's frames allocate nothing: looking at a carryable (highlighted),
// looking at nothing, and carrying one that spins and glides. Every global operator new of this
// program is counted while `g_counting` is set; outside that the replacements only pass through.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/story/PlayFixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using InteractionsAllocationTest = PlayFixture;

// Allocations in 100 frames of the whole world, after a warm-up.
long Counted(Engine::World& world, double dt) {
    world.Frames(30, dt);
    g_allocations = 0;
    g_counting = true;
    world.Frames(100, dt);
    g_counting = false;
    return g_allocations.load();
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
