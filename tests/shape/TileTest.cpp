// A tile the ball has left: a short rest, a fall, gone.
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "shape/tileScript.h"
#include "tests/shape/RunnerFixture.h"

TEST_F(Runner, ALeftTileRestsAFifthOfASecondThenFallsAndVanishes) {
    Open();
    Engine::GameObject* tile = Tiles()[10];
    auto* script = tile->GetComponent<tileScript>();
    Engine::GameObject* player = world.CreateGameObject("Finger");
    player->tag = "Player";
    auto* collider = player->AddComponent<Engine::BoxCollider>();
    Engine::GameObject* bystander = world.CreateGameObject("Bystander");
    auto* other = bystander->AddComponent<Engine::BoxCollider>();

    script->OnTriggerExit(other); // not the ball: nothing
    EXPECT_FALSE(script->triggerLeft);

    const Engine::Vector3 start = tile->transform().Position();
    script->OnTriggerExit(collider);
    EXPECT_TRUE(script->triggerLeft);
    EXPECT_FLOAT_EQ(script->journeyLength, 10);
    Frames(11); // 0.183 s
    EXPECT_FLOAT_EQ(tile->transform().Position().y, start.y);
    Frames(61); // 1.2 s: 1 s of falling at 3 units a second
    EXPECT_NEAR(tile->transform().Position().y, start.y - 3, 0.1);
    // A second exit does not restart the fall.
    script->OnTriggerExit(collider);
    world.Frame(kDt);
    EXPECT_LT(tile->transform().Position().y, start.y - 3);
    Engine::Ref<Engine::GameObject> ref(tile);
    Frames(60 * 2 + 10); // about 3.47 s in all
    EXPECT_TRUE(ref) << "still falling";
    Frames(30);
    EXPECT_FALSE(ref);
}

TEST_F(Runner, ABallRollingOverTheLaneDropsTheTilesBehindIt) {
    OpenToMenu();
    StartRun();
    Engine::Ref<Engine::GameObject> first(Tiles()[0]);
    Frames(60);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetComponent<tileScript>()->triggerLeft);
    EXPECT_FALSE(Tiles().back()->GetComponent<tileScript>()->triggerLeft);
    Frames(60 * 4);
    EXPECT_FALSE(first);
}

TEST_F(Runner, ATileTheBallIsPastFallsEvenWithoutATriggerExit) {
    OpenToMenu();
    std::vector<Engine::GameObject*> tiles = Tiles();
    ASSERT_GE(tiles.size(), 8u);
    // The marker jumps ahead as a shape switched away would leave it: no exit reaches the tiles.
    Engine::GameObject* marker = Find("cube");
    const float past = tiles[5]->transform().Position().z + 1.5f + tileScript::kLeftClearance + 0.01f;
    Engine::Vector3 at = marker->transform().Position();
    at.z = past;
    marker->transform().SetPosition(at);
    world.Frame(kDt);
    for (size_t i = 0; i <= 5; ++i)
        EXPECT_TRUE(tiles[i]->GetComponent<tileScript>()->triggerLeft) << "tile " << i;
    EXPECT_FALSE(tiles[6]->GetComponent<tileScript>()->triggerLeft) << "the ball is over it still";
    EXPECT_FALSE(world.Find("Plane")->GetComponent<tileScript>() == nullptr);
    EXPECT_TRUE(world.Find("Plane")->GetComponent<tileScript>()->triggerLeft);
}
