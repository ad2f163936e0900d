// The house's animated pieces as content builds them: the door on "openDoor" and the chaser's figure.
#include <gtest/gtest.h>

#include <cmath>

#include "content/HouseProps.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Engine::Animator;
using Engine::GameObject;
using Engine::Vector3;

constexpr double kFrame = 1.0 / 60;

// Every drawn part takes its colour from the light: a piece that glowed by itself would show as a flat
// blob in a dark room.
void ExpectLitNotGlowing(GameObject* root) {
    auto parts = root->GetComponentsInChildren<Engine::MeshRenderer>();
    EXPECT_GE(parts.size(), 2u);
    for (auto* r : parts) {
        ASSERT_TRUE(r->sharedMaterial()) << r->Name();
        const Engine::Color e = r->sharedMaterial()->emissionColor;
        EXPECT_EQ(e.r + e.g + e.b, 0) << r->Name();
    }
}

void Play(Engine::World& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
        world.Frame(kFrame);
}

TEST(HouseProps, TheDoorSwingsOpenOnItsBoolAndShutsWhenItClears) {
    Engine::World world;
    Engine::ScopedLogCapture log;
    GameObject* door = Content::BuildDoor(world, "Door_Interior", nullptr, {2, 0, 0});
    auto* a = door->GetComponent<Animator>();
    GameObject* panel = world.Find("Panel");
    ASSERT_TRUE(a && panel);
    ExpectLitNotGlowing(door);
    Vector3 shut = panel->transform().Position();
    EXPECT_NEAR(shut.x, 2.45f, 1e-4f) << "the leaf reaches along +x from its hinge";

    a->SetBool("openDoor", true);
    Play(world, 0.3);
    EXPECT_EQ(a->CurrentStateName(), "Opening");
    a->SetBool("openDoor", false); // the player steps back out halfway: the swing still ends
    Play(world, 0.7);
    EXPECT_EQ(a->CurrentStateName(), "Closing") << "then it turns back";
    a->SetBool("openDoor", true); // and in again: it shuts first, then opens, with no jump
    Vector3 last = panel->transform().Position();
    float biggestStep = 0;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        biggestStep = std::fmax(biggestStep, (panel->transform().Position() - last).Magnitude());
        last = panel->transform().Position();
    }
    EXPECT_LT(biggestStep, 0.05f);
    EXPECT_EQ(a->CurrentStateName(), "Open");
    Vector3 open = panel->transform().Position();
    EXPECT_NEAR(open.x, 2, 0.05f) << "turned about its hinge by 95 degrees";
    EXPECT_NEAR(std::fabs(open.z), 0.45f, 0.05f);

    a->SetBool("openDoor", false);
    Play(world, 1.2);
    EXPECT_EQ(a->CurrentStateName(), "Closed");
    EXPECT_NEAR((panel->transform().Position() - shut).Magnitude(), 0, 1e-3f);
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
}

TEST(HouseProps, TheFigureMovesDifferentlyInEachOfItsStates) {
    Engine::World world;
    Engine::ScopedLogCapture log;
    GameObject* figure = Content::BuildFigure(world, "teacher", nullptr, "Walk");
    auto* a = figure->GetComponent<Animator>();
    ASSERT_TRUE(a);
    ExpectLitNotGlowing(figure);
    EXPECT_EQ(a->CurrentStateName(), "Walk") << "plays its default state when it comes on";
    GameObject* leg = world.Find("LegL");
    GameObject* arm = world.Find("ArmR");
    ASSERT_TRUE(leg && arm);
    // The widest swing of the left leg over one second, in degrees about x.
    auto widest = [&] {
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            world.Frame(kFrame);
            most = std::fmax(most, std::fabs(2 * std::asin(leg->transform().localRotation.x) * 57.2958f));
        }
        return most;
    };
    EXPECT_NEAR(widest(), 25, 1.5f);
    a->SetTrigger("run");
    EXPECT_NEAR(widest(), 45, 2);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    a->SetTrigger("idle");
    EXPECT_NEAR(widest(), 0, 0.01f);
    a->SetTrigger("attack");
    Play(world, 2);
    EXPECT_EQ(a->CurrentStateName(), "Attack") << "the grab is held";
    float armUp = 2 * std::asin(arm->transform().localRotation.x) * 57.2958f;
    EXPECT_NEAR(armUp, -95, 1);
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
}

} // namespace
