// The story house as content builds it: its doors and zones as the door table knows them, a walkable
// surface that reaches every room, doors that open for a walking player, the switch ending's pieces,
// lamps that switch, and the builders a level places its own things with.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/StoryHouse.h"
#include "content/StoryHouseValues.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "story/DoorStateChecker.h"
#include "story/DoorTrigger.h"
#include "story/DovransEngine.h"
#include "story/DovransHouse.h"
#include "story/GarabageBin.h"
#include "story/Keys.h"
#include "story/Lightswitch.h"
#include "story/Pickupable.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Halvorn::DovransEngine;

// Builds a full house into a fresh world for each test and examines it from outside: some tests
// read the components the build left behind, others step simulated frames and watch what moves,
// and several walk a character controller through the rooms. Time passes only through world.Frame,
// so results depend on frame counts and not on the clock. The door table DovransEngine::openable
// is static and some tests write to it, which is why the fixture calls ResetProcess on both sides
// of a test. The last three tests use the key, usable and carryable builders on top of the same
// house.
constexpr double kFrame = 1.0 / 50;
// These strings are looked up as keys in house.spots, so they must match the names the build uses
// exactly. Garden is the one that is not indoors.
const char* const kRoomNames[] = {"LivingRoom", "Kitchen",  "KidsRoom", "Bedroom2", "Bedroom3",
                                  "Bathroom",   "Corridor", "Garage",   "Garden"};

class StoryHouseTest : public ::testing::Test {
protected:
    // The reset must come before the build, or it would act on the house just made. The
    // zero-length frame then gives the world one pass over the new objects without any time going
    // by, and the tests start from that state.
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        house = Content::BuildStoryHouse(world, nullptr);
        world.Frame(0);
    }
    // Runs while the world and house members are still alive, since gtest destroys the fixture
    // only after TearDown.
    void TearDown() override { TestSupport::ResetProcess(); }

    // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under an integer
    // does not lose one. 0.2 s gives 10 frames, and 0.05 s gives 2.5 + 0.5, so 3 frames.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world.Frame(kFrame);
    }

    // A walking player standing at `feet`.
    Engine::CharacterController* MakePlayer(Vector3 feet) {
        // The batch lasts until the function returns, so it spans the tag, the position and the
        // controller being set.
        Engine::World::Batch batch(world);
        GameObject* go = world.CreateGameObject("Player");
        go->tag = DovransEngine::PLAYER;
        go->transform().SetPosition(feet);
        return go->AddComponent<Engine::CharacterController>();
    }

    // Walks the player straight to `to` at a walking pace, as far as the house lets it.
    void WalkTo(Engine::CharacterController* player, Vector3 to, double seconds) {
        // The walk always uses its full time, even after arriving. Spare seconds are what allow
        // for a player held up by a door that is still swinging.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Vector3 d = to - player->transform().Position();
            // Height is dropped so that a difference in level neither shortens the horizontal step
            // nor lifts the player.
            d.y = 0;
            const float step = 2.5f * static_cast<float>(kFrame);
            // A step is 2.5 * 0.02 = 0.05 m. Nearer than that, the player moves exactly onto the
            // target without overshooting, and a zero vector is never normalised.
            if (d.Magnitude() > step) d = d.Normalized() * step;
            // The direction has no vertical part of its own, so this small push down keeps the
            // controller against the floor.
            player->Move(d + Vector3{0, -0.05f, 0});
            world.Frame(kFrame);
        }
    }

    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Declared first so that it is destroyed last, after the log capture and the house that refers
    // to its objects.
    Engine::World world;
    // Capturing begins when the fixture is constructed, before SetUp, so messages logged during
    // the build are in it too.
    Engine::ScopedLogCapture log;
    Content::StoryHouse house;
};

TEST_F(StoryHouseTest, HasTheNineDoorsOfTheTableEachWithItsZoneAndNoOtherDoorHasOne) {
    ASSERT_TRUE(house.root && house.house && house.surface);
    EXPECT_EQ(house.root->GetComponent<Halvorn::DovransHouse>(), house.house);
    const char* names[] = {DovransEngine::MAINDOOR,  DovransEngine::BACKDOOR,   DovransEngine::ROOM1,
                           DovransEngine::ROOM2,     DovransEngine::ROOM3,      DovransEngine::BATHROOM,
                           DovransEngine::GLASSDOOR, DovransEngine::GLASSDOOR2, DovransEngine::GARAGEDOOR};
    ASSERT_EQ(house.doors.size(), 9u);
    std::set<int> types;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto it = house.doors.find(name);
        ASSERT_NE(it, house.doors.end());
        EXPECT_EQ(it->second->name, name);
        EXPECT_TRUE(it->second->GetComponent<Engine::Animator>());
        // A set drops duplicates: two names resolving to the same type would leave 8 entries and
        // fail the count below.
        types.insert(DovransEngine::FindDoorType(it->second->name));
    }
    EXPECT_EQ(types.size(), 9u) << "every door type once";

    // One zone per door, a trigger, naming that door's animator; the kitchen door has none.
    std::multiset<std::string> zoned;
    for (auto* t : house.root->GetComponentsInChildren<Halvorn::DoorTrigger>()) {
        ASSERT_TRUE(t->animator);
        // A multiset keeps duplicates, so two zones on one door show up as a count of 2. Nine
        // zones in total with one for each listed name leaves none over for another door.
        zoned.insert(t->animator->gameObject()->name);
        auto* box = t->GetComponent<Engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_TRUE(DovransEngine::FindDoorType(*t) ==
                    DovransEngine::FindDoorType(t->animator->gameObject()->name));
    }
    EXPECT_EQ(zoned.size(), 9u);
    for (const char* name : names)
        EXPECT_EQ(zoned.count(name), 1u) << name;

    // The registry is the house's, and the door sounds are there.
    EXPECT_EQ(DovransEngine::openable.size(), 9u);
    EXPECT_FALSE(house.house->doorOpen.empty());
    for (const auto& clip : house.house->doorOpen)
        EXPECT_TRUE(clip);
    EXPECT_TRUE(house.house->garageDoorSound);
    // The corridor's filter is the scene's and the house turned it down to 1000 Hz.
    ASSERT_TRUE(house.house->alpf);
    EXPECT_EQ(house.house->alpf->cutoffFrequency, DovransEngine::CORRIDOR_LOWPASS);
    EXPECT_NE(house.house->alpf->zoneSize.x, 0);

    // A reference left unassigned is reported in the log, so the lines captured since before the
    // build are searched for those messages.
    for (const Engine::LogLine& l : log->Lines()) {
        EXPECT_EQ(l.text.find("is not set"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find(Halvorn::Lightswitch::kMissingAssignments), std::string::npos) << l.text;
    }
}

TEST_F(StoryHouseTest, EverySpotLiesOnTheSurfaceAndEveryRoomIsReachedFromTheStart) {
    ASSERT_TRUE(Engine::NavMesh::Surface());
    // Indexing a map with a missing name would quietly add a default entry, so the name is checked
    // before it is read.
    ASSERT_TRUE(house.spots.count("PlayerStart"));
    const Vector3 start = house.spots["PlayerStart"];
    for (const char* room : kRoomNames) {
        SCOPED_TRACE(room);
        auto it = house.spots.find(room);
        ASSERT_NE(it, house.spots.end());
        Engine::NavMeshHit hit;
        // Sampling accepts a point up to 0.5 m away, so success alone would pass a spot merely
        // near the surface. The flat distance below narrows that to 5 cm.
        ASSERT_TRUE(Engine::NavMesh::SamplePosition(it->second, hit, 0.5f));
        EXPECT_LT(Flat(hit.position, it->second), 0.05f) << "the spot stands on the surface itself";
        EXPECT_NEAR(hit.position.y, 0, 0.15f);

        Engine::NavMeshPath path;
        ASSERT_TRUE(Engine::NavMesh::CalculatePath(start, it->second, path));
        EXPECT_EQ(path.status, Engine::NavMeshPathStatus::Complete);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(Flat(path.corners.back(), it->second), 0.1f);
    }
    // The rooms are walls apart: a path from the kids' room to the next bedroom goes round by the doors, much
    // longer than the straight line.
    Engine::NavMeshPath path;
    ASSERT_TRUE(Engine::NavMesh::CalculatePath(house.spots["KidsRoom"], house.spots["Bedroom2"], path));
    float length = 0;
    // Adds up the legs between neighbouring corners. A path with fewer than two corners gives 0
    // and fails the comparison.
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += Flat(path.corners[i], path.corners[i - 1]);
    EXPECT_GT(length, Flat(house.spots["KidsRoom"], house.spots["Bedroom2"]) + 3);
    // Nothing walks on the furniture, the roof or through a wall.
    Engine::NavMeshHit onSofa;
    // The sample reaches from y 0.24 to 0.64, so the floor is out of range. Finding nothing
    // passes, and the hit's height is read only when there is one.
    EXPECT_FALSE(Engine::NavMesh::SamplePosition({0.75f, 0.44f, 3.2f}, onSofa, 0.2f) &&
                 onSofa.position.y > 0.3f);
    Engine::NavMeshHit wall;
    // True means the straight line across the surface meets an edge before it gets to the target.
    EXPECT_TRUE(Engine::NavMesh::Raycast(house.spots["KidsRoom"], house.spots["Bedroom2"], wall));
}

TEST_F(StoryHouseTest, ADoorOpensForThePlayerWalkingThroughAndShutsTenSecondsLater) {
    GameObject* glass = house.doors[DovransEngine::GLASSDOOR];
    auto* animator = glass->GetComponent<Engine::Animator>();
    // The bathroom's door is locked from the start.
    ASSERT_EQ(DovransEngine::openable[4].doorType, DovransEngine::Bathroom);
    // True means locked; taking a key sets it back to false.
    DovransEngine::openable[4].doorState = true;
    Engine::CharacterController* player = MakePlayer({5.0f, 0, 4.5f});
    Play(0.2);
    EXPECT_FALSE(animator->GetBool("openDoor"));

    // The 3.5 m need 70 of the 200 frames, which leaves ample time for the door to open.
    WalkTo(player, {5.0f, 0, 8.0f}, 4);
    EXPECT_GT(player->transform().Position().z, 7.6f) << "the player got through the doorway";
    EXPECT_TRUE(animator->GetBool("openDoor"));
    WalkTo(player, {10.5f, 0, 8.0f}, 3); // along the corridor, out of the zone
    EXPECT_TRUE(animator->GetBool("openDoor")) << "it waits before it shuts";
    // Part of the delay already ran during the corridor walk, so waiting the full delay again is
    // sure to pass its end.
    Play(Halvorn::DoorTrigger::kCloseDelay);
    EXPECT_FALSE(animator->GetBool("openDoor"));
    // The flag drops first and the leaf follows, so the closing animation gets time to finish
    // before the state name is read.
    Play(1.5);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");

    // A locked door keeps the player out.
    WalkTo(player, {13.2f, 0, 8.0f}, 2);
    // 150 frames could cover 7.5 m, so a player who ends short of z 9 was stopped by the leaf and
    // not by lack of time.
    WalkTo(player, {13.2f, 0, 11.0f}, 3);
    EXPECT_FALSE(house.doors[DovransEngine::BATHROOM]->GetComponent<Engine::Animator>()->GetBool("openDoor"));
    EXPECT_LT(player->transform().Position().z, 9.0f) << "the shut leaf stops the player";
}

TEST_F(StoryHouseTest, TheSwitchEndingsPiecesWaitUntilEnabledThenPlayOnce) {
    ASSERT_TRUE(house.wallSwitch && house.kitchenDoor && house.buttonZone);
    EXPECT_EQ(house.buttonZone->tag, "button");
    auto* zone = house.buttonZone->GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(house.doors.count(house.kitchenDoor->gameObject()->name), 0u) << "not one of the nine";
    for (auto* t : house.root->GetComponentsInChildren<Halvorn::DoorTrigger>())
        EXPECT_NE(t->animator.Get(), house.kitchenDoor);
    // The zone stands in front of the switch, in the kitchen.
    const Vector3 sw = house.wallSwitch->transform().Position();
    EXPECT_LT(Flat(house.buttonZone->transform().Position(), sw), 1.2f);

    Engine::Transform* leaf = house.kitchenDoor->transform().Find("Hinge");
    ASSERT_TRUE(leaf);
    // The panel is measured because the hinge turns in place, while the panel's position is
    // carried round by the swing.
    const Vector3 shut = leaf->Find("Panel")->Position();
    Play(2);
    EXPECT_FALSE(house.kitchenDoor->Enabled());
    EXPECT_LT((leaf->Find("Panel")->Position() - shut).Magnitude(), 1e-4f) << "shut until the switch";

    // Enabling these two components is all that sets the ending going; no trigger or player takes
    // part here.
    house.wallSwitch->SetEnabled(true);
    house.kitchenDoor->SetEnabled(true);
    Play(2);
    EXPECT_GT((leaf->Find("Panel")->Position() - shut).Magnitude(), 0.5f) << "the kitchen door swung open";
    Engine::Transform* lever = house.wallSwitch->transform().Find("Lever");
    ASSERT_TRUE(lever);
    EXPECT_LT(lever->Find("LeverKnob")->Position().y, sw.y) << "the lever flipped down";
}

TEST_F(StoryHouseTest, TheBinHasItsTriggerAndItsArrowAbove) {
    ASSERT_TRUE(house.bin && house.binArrow);
    auto* box = house.bin->GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    auto* binScript = house.bin->GetComponent<GarabageBin>();
    ASSERT_TRUE(binScript);
    EXPECT_EQ(binScript->Arrow.Get(), house.binArrow);
    const Vector3 arrow = house.binArrow->transform().Position(), bin = house.bin->transform().Position();
    // Flat ignores height, so this checks that the arrow is directly over the bin and the next
    // line that it is more than a metre up.
    EXPECT_LT(Flat(arrow, bin), 0.05f);
    EXPECT_GT(arrow.y, bin.y + 1);
}

TEST_F(StoryHouseTest, EveryIndoorRoomHasALampItsSwitchTurnsOnAndOffWithItsProbe) {
    auto switches = house.root->GetComponentsInChildren<Halvorn::Lightswitch>();
    // The nine names in kRoomNames less the garden.
    EXPECT_EQ(switches.size(), 8u);
    for (Halvorn::Lightswitch* s : switches) {
        SCOPED_TRACE(s->gameObject()->name);
        ASSERT_TRUE(s->roomLight && s->r && s->probe);
        EXPECT_FALSE(s->roomLight->Enabled()) << "starts off, as the switch does";
        EXPECT_TRUE(s->GetComponent<Engine::Collider>()) << "the look ray needs something to hit";
        EXPECT_TRUE(s->probe->Contains(s->lamp->transform().Position())) << "the lamp lights its own room";
        // Kept to compare after the second switch: the probe must return to the same value, so
        // repeated switching cannot build up brightness.
        const float dark = s->probe->ambient().r;
        s->SwitchLight();
        EXPECT_TRUE(s->roomLight->Enabled());
        EXPECT_GT(s->probe->ambient().r, dark);
        s->SwitchLight();
        EXPECT_FALSE(s->roomLight->Enabled());
        EXPECT_FLOAT_EQ(s->probe->ambient().r, dark);
    }
}

// Adds nothing to the fixture; it only groups the builder tests under a suite name of their own.
class StoryHouseBuildersTest : public StoryHouseTest {};

TEST_F(StoryHouseBuildersTest, AKeyOfEachDoorIsATriggerThatUnlocksItsDoorForThePlayer) {
    for (int i = 0; i < 9; ++i) {
        const auto door = static_cast<DovransEngine::Doors>(i);
        SCOPED_TRACE(DovransEngine::DoorTypeName(door));
        GameObject* key = Content::BuildKey(world, &house.root->transform(), door, house.spots["Corridor"]);
        auto* keys = key->GetComponent<Halvorn::Keys>();
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->doorKeyType, door);
        auto* c = key->GetComponent<Engine::Collider>();
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->isTrigger);
        // It glows in its door's colour.
        auto* r = key->GetComponentInChildren<Engine::MeshRenderer>();
        ASSERT_TRUE(r && r->sharedMaterial());
        const Engine::Color e = r->sharedMaterial()->emissionColor;
        EXPECT_GT(e.r + e.g + e.b, 0.1f);
        // Each key goes before the next is built on the same spot, and the frames after the loop
        // let the removals take effect before the garage key is placed.
        world.Destroy(key);
    }
    Play(0.1);

    // Walking over the garage key unlocks the locked garage door, and the key goes.
    GameObject* key =
        Content::BuildKey(world, &house.root->transform(), DovransEngine::GarageDoor, house.spots["Garden"]);
    // A reference and not a copy, so the check after the walk sees what the key changed in the
    // table.
    Halvorn::DoorStateChecker& garage = DovransEngine::openable[8];
    ASSERT_EQ(garage.doorType, DovransEngine::GarageDoor);
    garage.doorState = true;
    garage.doorKey = key;
    const std::string keyName = key->name; // the key object is gone once taken
    // The player starts 2 m to one side of the key and ends 1 m past it, crossing it on the way: 3
    // m is 60 of the 100 frames.
    Engine::CharacterController* player = MakePlayer(house.spots["Garden"] + Vector3{-2, 0, 0});
    WalkTo(player, house.spots["Garden"] + Vector3{1, 0, 0}, 2);
    EXPECT_FALSE(garage.doorState);
    EXPECT_EQ(world.Find(keyName), nullptr);
    for (const Engine::LogLine& l : log->Lines())
        EXPECT_EQ(l.text.find(Halvorn::Keys::kNeedsTrigger), std::string::npos);
}

TEST_F(StoryHouseBuildersTest, AUsableIsSolidAndTaggedAndTheLookRayFindsIt) {
    GameObject* cup = Content::BuildUsable(world, &house.root->transform(), "Cup", {3, 1.2f, 5});
    Play(0.05);
    EXPECT_EQ(cup->name, "Cup");
    EXPECT_EQ(cup->tag, "Usable");
    auto* c = cup->GetComponent<Engine::Collider>();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isTrigger);
    EXPECT_TRUE(cup->GetComponent<Engine::MeshRenderer>());
    Engine::RaycastHit hit;
    // The ray runs from z 3.5 to 6.5 with the cup at z 5. Triggers are ignored, so a zone in
    // between cannot be the first hit.
    ASSERT_TRUE(Engine::Physics::Raycast({3, 1.2f, 3.5f}, {0, 0, 1}, 3, hit, Engine::Physics::kAllLayers,
                                         Engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), cup);
}

TEST_F(StoryHouseBuildersTest, ACarryableFallsToTheFloorAndStaysThere) {
    GameObject* box = Content::BuildCarryable(world, &house.root->transform(), "Teddy", {3, 1.5f, 5});
    EXPECT_EQ(box->name, "Teddy");
    EXPECT_EQ(box->tag, "Interactable");
    ASSERT_TRUE(box->GetComponent<Engine::Rigidbody>());
    EXPECT_TRUE(box->GetComponent<Engine::MeshRenderer>());
    EXPECT_TRUE(box->GetComponent<Engine::Collider>());
    ASSERT_TRUE(box->GetComponent<Halvorn::Pickupable>());
    EXPECT_TRUE(box->GetComponent<Halvorn::Pickupable>()->CanBeCarried());
    Play(2);
    const float y = box->transform().Position().y;
    // The position is the box's centre, so at rest on a floor at height 0 it stands half the box's
    // size up.
    EXPECT_NEAR(y, Content::HouseValues::kCarryableSize / 2, 0.05f) << "it rests on the living room floor";
}

} // namespace
