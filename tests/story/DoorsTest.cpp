// Doors of the house: which door an object is, opening for the player, the delayed close that any
// entry cancels, locks, keys, the house's registry and its report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioLowPassFilter.h"
#include "story/DoorStateChecker.h"
#include "tests/story/HouseFixture.h"

namespace {

using Halvorn::DovransEngine;
using Doors = Halvorn::DovransEngine::Doors;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DovransEngineDoors, EveryDoorNameGivesItsTypeAndOnlyTheExactName) {
    struct Case {
        const char* name;
        Doors type;
    };
    // The interior doors share a prefix: each must be told apart by the whole name.
    const Case known[] = {
        {"Door_Main", Doors::Main},
        {"Door_Back.001", Doors::Back},
        {"Door_Interior", Doors::Room1},
        {"Door_Interior.002", Doors::Room2},
        {"Door_Interior.003", Doors::Room3},
        {"Door_Interior.001", Doors::Bathroom},
        {"Door_Interior_Glass", Doors::GlassDoor1},
        {"Door_Interior_Glass2", Doors::GlassDoor2},
        {"GarageDoor", Doors::GarageDoor},
    };
    for (const Case& c : known)
        EXPECT_EQ(DovransEngine::FindDoorType(c.name), c.type) << c.name;

    // Near misses of the real names: wrong case, a trailing space, a number or suffix that no door
    // has, and a bare prefix. A lookup by prefix or without regard to case would accept some of
    // them.
    for (const char* name : {"", "door_main", "Door_Main ", "Door_Interior.004", "Door_Interior_Glass3",
                             "Garage", "GarageDoor.001", "Door_Back"}) {
        try {
            DovransEngine::FindDoorType(name);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining names are still tried.
            ADD_FAILURE() << "'" << name << "' was taken for a door";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(),
                         "Unknown return type, mesh filter name provided in DovransEngine doesn't match");
        }
    }
}

// A plain TEST without the house fixture, so it makes its own world and must reset the process
// itself, at the start with that world and at the end while the world still exists.
TEST(DovransEngineDoors, OnlyThePlayersExactTagIsThePlayer) {
    Engine::World world;
    TestSupport::ResetProcess(&world);
    struct Case {
        const char* tag;
        bool player;
    };
    for (Case c :
         {Case{"Player", true}, Case{"player", false}, Case{"Player2", false}, Case{"Untagged", false}}) {
        Engine::GameObject* go = world.CreateGameObject("body");
        go->tag = c.tag;
        EXPECT_EQ(DovransEngine::IsItPlayer(go->AddComponent<Engine::BoxCollider>()), c.player) << c.tag;
    }
    // A null collider is a legal argument and counts as not the player.
    EXPECT_FALSE(DovransEngine::IsItPlayer(nullptr));
    TestSupport::ResetProcess();
}

using DovransHouseTest = HouseFixture;

// The order matters because other tests reach into the registry by index, for example 5 and 6 for
// the two glass doors. The registry is full as soon as MakeHouse returns; no frame has to run
// first.
TEST_F(DovransHouseTest, FillsTheRegistryInItsOrderFromTheDesignersFlagsAndKeys) {
    Engine::GameObject* glassKey = world.CreateGameObject("GlassKey");
    Engine::GameObject* garageKey = world.CreateGameObject("GarageKey");
    MakeHouse([&](Halvorn::DovransHouse& h) {
        h.room2Locked = true;
        h.glassDoor2Locked = true;
        h.garagelocked = true;
        h.glassDoorKey = glassKey;
        h.garageKey = garageKey;
    });
    const auto& reg = DovransEngine::openable;
    // An ASSERT, because the code below indexes up to 8 and must not run on a shorter registry.
    ASSERT_EQ(reg.size(), 9u);
    const Doors order[] = {Doors::Main,       Doors::Room1,    Doors::Room2,
                           Doors::Room3,      Doors::Bathroom, Doors::GlassDoor1,
                           Doors::GlassDoor2, Doors::Back,     Doors::GarageDoor};
    // Runs parallel to the order above: index 2 is Room2, 6 is GlassDoor2 and 8 is GarageDoor, the
    // three flags set on the house. A doorState of true means locked.
    const bool locked[] = {false, false, true, false, false, false, true, false, true};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(reg[i].doorType, order[i]) << i;
        EXPECT_EQ(reg[i].doorState, locked[i]) << i;
    }
    EXPECT_EQ(reg[5].doorKey.Get(), glassKey) << "one key object serves both glass doors";
    EXPECT_EQ(reg[6].doorKey.Get(), glassKey);
    EXPECT_EQ(reg[8].doorKey.Get(), garageKey);
    // A door that was given no key holds an empty reference, which is how it is told from one with
    // a key.
    EXPECT_FALSE(reg[0].doorKey);
}

// The filter exists before the house is made and starts at 5000, so the 1000 read afterwards can
// only have been written by the house, which also keeps a reference to the filter it found.
TEST_F(DovransHouseTest, SetsTheCorridorFilterTo1000Hz) {
    auto* filter = world.CreateGameObject("Corridor")->AddComponent<Engine::AudioLowPassFilter>();
    filter->cutoffFrequency = 5000;
    auto* house = MakeHouse();
    EXPECT_FLOAT_EQ(filter->cutoffFrequency, 1000);
    EXPECT_EQ(house->alpf.Get(), filter);
}

TEST_F(DovransHouseTest, ReportsLockedDoorsWithAndWithoutTheirKey) {
    // Capturing starts before the house is made, since the report is written while it is being set
    // up.
    Engine::ScopedLogCapture log;
    Halvorn::Keys* key = MakeKey("Key_Room3", Doors::Room3);
    MakeHouse([&](Halvorn::DovransHouse& h) {
        h.bathroomLocked = true; // no key: stays shut all level
        h.room3Locked = true;
        h.room3Key = key->gameObject();
        h.room1Key = key->gameObject(); // named but not locked: not reported
    });
    std::vector<std::string> lines;
    for (const auto& l : log->Take())
        lines.push_back(l.text);
    // The full log is matched in order, so an extra line fails too. The doors come in registry
    // order, Room3 (index 3) before Bathroom (index 4), although the flags were set the other way
    // round. Room1 has a key but is not locked, so it gives no line.
    EXPECT_THAT(lines,
                ElementsAre("Interactions class not found in scene. Proceeding without interactions..",
                            "<color=green>Closed door: Room3 Marked door to open: Key_Room3 (GameObject) "
                            "Assigned key object in scene: Key_Room3</color>",
                            "<color=yellow>Closed door found but there's no key assigned to open it! Door: "
                            "BathroomDoor will be closed in game..</color>"));
}

// The look-and-press controller as the house finds it: by its type's name.
class Interactions : public Engine::Component {};

TEST_F(DovransHouseTest, SaysNothingOfInteractionsWhenTheSceneHasThem) {
    Engine::ScopedLogCapture log;
    // Must exist before MakeHouse, because the house looks for it during its own setup.
    world.CreateGameObject("Player camera")->AddComponent<Interactions>();
    MakeHouse();
    EXPECT_FALSE(log->Contains("Interactions class not found"));
}

TEST_F(DovransHouseTest, ALockedDoorWithoutAKeyStaysShut) {
    MakeHouse([](Halvorn::DovransHouse& h) { h.bathroomLocked = true; });
    auto* door = MakeDoor("Door_Interior.001");
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    // Three full visits, each followed by 11 seconds, longer than the ten-second close. A door
    // that opened on a later try, or was left in a half-changed state by an earlier one, would
    // show up here.
    for (int i = 0; i < 3; ++i) {
        Enter(door, player);
        Play(1);
        Exit(door, player);
        Play(11);
    }
    EXPECT_FALSE(IsOpen(door));
    EXPECT_THAT(OneShots(), IsEmpty()) << "a locked door makes no sound";
}

using DoorTriggerTest = HouseFixture;

TEST_F(DoorTriggerTest, OpensForThePlayerWithASoundAndClosesTenSecondsAfterHeLeaves) {
    MakeHouse();
    auto* door = MakeDoor("Door_Interior");
    Engine::Collider* player = MakeBody("Player", "Player");
    Engine::Collider* ball = MakeBody("Ball", "Untagged");
    Play(0.1);

    Enter(door, ball);
    EXPECT_FALSE(IsOpen(door)) << "only the player opens a door";
    Enter(door, player);
    EXPECT_TRUE(IsOpen(door));
    // The ball entered first and the player second, yet there is one sound: an entry that opens
    // nothing is silent.
    EXPECT_THAT(OneShots(), ElementsAre("creak"));
    Exit(door, ball);
    EXPECT_FALSE(door->IsClosePending()) << "only the player leaving starts the close";

    Exit(door, player);
    // The two waits bracket the delay: at 9.9 seconds the door is still open, at 10.1 it is shut.
    Play(9.9);
    EXPECT_TRUE(IsOpen(door));
    Play(0.2);
    EXPECT_FALSE(IsOpen(door));
}

TEST_F(DoorTriggerTest, AnyEntryCancelsThePendingClose) {
    struct Case {
        const char* who;
        const char* tag;
    };
    // The player is one of the cases: coming back cancels the close just as a stranger's entry
    // does. So opening depends on the tag but cancelling does not.
    for (Case c : {Case{"Player", "Player"}, Case{"Teacher", "Teacher"}, Case{"Thrown cup", "Untagged"}}) {
        SCOPED_TRACE(c.who);
        // Each case starts from a reset process and builds its own house and door, so a close left
        // pending by one case cannot reach the next.
        TestSupport::ResetProcess(&world);
        MakeHouse();
        auto* door = MakeDoor("Door_Main");
        Engine::Collider* player = MakeBody("Player", "Player");
        Engine::Collider* other = MakeBody(c.who, c.tag);
        Play(0.1);
        Enter(door, player);
        Exit(door, player);
        Play(5);
        // Comes 5 seconds into the ten-second wait, while the close is still pending. The 30
        // seconds that follow are far more than the 5 that were left, so a close that was merely
        // put off would be noticed.
        Enter(door, other);
        EXPECT_FALSE(door->IsClosePending());
        Play(30);
        EXPECT_TRUE(IsOpen(door)) << "stays open until the player passes through again";
        Enter(door, player);
        Exit(door, player);
        // A new pass by the player starts a whole new wait, which shows that the cancelled close
        // did not stop later ones from being scheduled.
        Play(10.1);
        EXPECT_FALSE(IsOpen(door));
    }
}

TEST_F(DoorTriggerTest, TheCloseWaitsOnGameTime) {
    MakeHouse();
    auto* door = MakeDoor("Door_Main");
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    Enter(door, player);
    Exit(door, player);
    // The game is frozen straight after the exit, with no frame between, so none of the ten
    // seconds has been used. The 20 seconds played at scale 0 must not count, and the full wait is
    // still due once the scale is back at 1.
    world.SetTimeScale(0);
    Play(20);
    EXPECT_TRUE(IsOpen(door)) << "a paused game keeps the door as it was";
    world.SetTimeScale(1);
    Play(10.1);
    EXPECT_FALSE(IsOpen(door));
}

TEST_F(DoorTriggerTest, TheGarageDoorSoundsOnOpeningAndClosing) {
    MakeHouse();
    auto* door = MakeDoor("GarageDoor");
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    Enter(door, player);
    EXPECT_THAT(OneShots(), ElementsAre("garage"));
    Exit(door, player);
    // The close falls at 10 seconds, so at 10.1 its sound has only just begun and is still in the
    // list.
    Play(10.1);
    EXPECT_THAT(OneShots(), ElementsAre("garage")) << "the first has ended; this is the closing one";
    EXPECT_FALSE(IsOpen(door));
}

TEST_F(DoorTriggerTest, WithoutDoorSoundsTheDoorOpensSilentlyAndSaysSoOnce) {
    Engine::ScopedLogCapture log;
    // Clears the clips on the house, where all the doors get their opening sound, so both doors
    // below are affected.
    MakeHouse([](Halvorn::DovransHouse& h) { h.doorOpen.clear(); });
    auto* door = MakeDoor("Door_Interior.002");
    auto* other = MakeDoor("Door_Interior.003");
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    Enter(door, player);
    Enter(other, player);
    EXPECT_TRUE(IsOpen(door));
    EXPECT_TRUE(IsOpen(other));
    EXPECT_THAT(OneShots(), IsEmpty());
    // Two doors opened without a clip but there is one report, so the message is limited across
    // doors and not for each door.
    EXPECT_EQ(log->Count("doorOpen has no clips"), 1u);
}

TEST_F(DoorTriggerTest, AnUnknownDoorOrAMissingHouseDoesNothingButSayWhy) {
    Engine::ScopedLogCapture log;
    auto* stranger = MakeDoor("Door_Shed");
    auto* main = MakeDoor("Door_Main");
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    // FindDoorType throws for this name, but the entry must not let the exception out: its text is
    // expected in the log and the door stays shut.
    Enter(stranger, player);
    EXPECT_FALSE(IsOpen(stranger));
    EXPECT_TRUE(
        log->Contains("Unknown return type, mesh filter name provided in DovransEngine doesn't match"));
    // Here the name is known but no registry entry answers for it, a separate failure with its own
    // message.
    Enter(main, player); // no house in the scene: an empty registry
    EXPECT_FALSE(IsOpen(main));
    EXPECT_TRUE(log->Contains("Not implemented"));
    EXPECT_THAT(OneShots(), IsEmpty());
}

using KeysTest = HouseFixture;

// Both glass doors name this one key object, but the key itself is typed GlassDoor2. Being named
// by a door is not enough; the key's own type picks the single entry that it unlocks.
TEST_F(KeysTest, AKeyUnlocksOnlyItsOwnDoorTypeAndTheDoorOpensOnTheNextEntry) {
    Engine::ScopedLogCapture log;
    Halvorn::Keys* key = MakeKey("GlassKey", Doors::GlassDoor2);
    MakeHouse([&](Halvorn::DovransHouse& h) {
        h.glassDoor1Locked = true;
        h.glassDoor2Locked = true;
        h.glassDoorKey = key->gameObject();
    });
    auto* glass1 = MakeDoor("Door_Interior_Glass");
    auto* glass2 = MakeDoor("Door_Interior_Glass2");
    Engine::Collider* player = MakeBody("Player", "Player");
    Engine::Collider* ball = MakeBody("Ball", "Untagged");
    Play(0.1);

    Enter(glass2, player);
    EXPECT_FALSE(IsOpen(glass2));
    // The ball's entry is checked before the player's, while the key is still there: it must
    // neither take the key nor change the lock.
    Enter(key, ball);
    EXPECT_TRUE(key->gameObject()->ActiveSelf());
    EXPECT_TRUE(DovransEngine::openable[6].doorState) << "only the player takes a key";

    Enter(key, player);
    EXPECT_TRUE(log->Contains("GlassDoor2 unlocked: True"));
    EXPECT_FALSE(DovransEngine::openable[6].doorState);
    EXPECT_TRUE(DovransEngine::openable[5].doorState) << "the other glass door names the same key";
    EXPECT_FALSE(IsOpen(glass2)) << "taking the key does not open the door";
    // Frames are played before looking for the key, so its removal may finish at the end of a
    // frame, while the unlocking is already checked above.
    Play(0.1);
    EXPECT_EQ(world.Find("GlassKey", true), nullptr) << "the key is taken away";

    Enter(glass2, player);
    EXPECT_TRUE(IsOpen(glass2));
    Enter(glass1, player);
    EXPECT_FALSE(IsOpen(glass1));
}

// Unlocking needs both halves to agree: the door must name the key object and the key must carry
// that door's type. Key_A is named by room 2 but typed Room1, and Key_B is typed Room2 but named
// by no door, so each has only one half.
TEST_F(KeysTest, AKeyForAnotherDoorOrNamedByNoDoorUnlocksNothing) {
    Halvorn::Keys* wrongType = MakeKey("Key_A", Doors::Room1); // named by room 2, opens room 1
    Halvorn::Keys* unnamed = MakeKey("Key_B", Doors::Room2);
    MakeHouse([&](Halvorn::DovransHouse& h) {
        h.room1Locked = true;
        h.room2Locked = true;
        h.room2Key = wrongType->gameObject();
    });
    Engine::Collider* player = MakeBody("Player", "Player");
    Play(0.1);
    Enter(wrongType, player);
    Enter(unnamed, player);
    Play(0.1);
    // The main door was never locked; it shows that IsItUnlocked can answer true, so the two false
    // answers below mean something.
    EXPECT_TRUE(DovransEngine::IsItUnlocked(Doors::Main));
    EXPECT_FALSE(DovransEngine::IsItUnlocked(Doors::Room1));
    EXPECT_FALSE(DovransEngine::IsItUnlocked(Doors::Room2));
    EXPECT_NE(world.Find("Key_A"), nullptr) << "a key that opened nothing stays";
}

TEST_F(KeysTest, AKeyWithoutATriggerColliderIsReported) {
    Engine::ScopedLogCapture log;
    // The last argument decides whether the key's collider is a trigger. One key of each sort is
    // made, so a count of 1 shows that the good key is not reported.
    MakeKey("Solid key", Doors::Main, false);
    MakeKey("Good key", Doors::Main, true);
    Play(0.1);
    EXPECT_EQ(log->Count("Pickupable item should have trigger collider!"), 1u);
}

TEST_F(KeysTest, RestartingTheLevelReloadsTheLocks) {
    // Builds the key before the house, because the house is given the key's object. It serves as
    // the scene's content, so every load makes a new pair.
    auto build = [&] {
        Halvorn::Keys* key = MakeKey("Key_Main", Doors::Main);
        MakeHouse([&](Halvorn::DovransHouse& h) {
            h.mainDoorLocked = true;
            h.mainDoorKey = key->gameObject();
        });
        return key;
    };
    world.RegisterScene("Gameplay", [&](Engine::World&) { build(); });
    world.LoadScene("Gameplay");
    Play(0.1);
    // The key is looked up by type because the scene load built it and gives no pointer back.
    Halvorn::Keys* key = world.FindObjectOfType<Halvorn::Keys>();
    ASSERT_NE(key, nullptr);
    Enter(key, MakeBody("Player", "Player"));
    // If the lock had not been opened here, finding it locked after the reload would prove
    // nothing.
    ASSERT_TRUE(DovransEngine::IsItUnlocked(Doors::Main));

    world.LoadScene("Gameplay");
    Play(0.1);
    EXPECT_FALSE(DovransEngine::IsItUnlocked(Doors::Main));
    // The registry is static and outlives a scene load, so each new house has to replace its
    // contents. Appending would give 18 entries after the second load, with the old unlocked door
    // still among them.
    EXPECT_EQ(DovransEngine::openable.size(), 9u) << "rebuilt, not appended to";
    EXPECT_NE(world.FindObjectOfType<Halvorn::Keys>(), nullptr);
}

} // namespace
