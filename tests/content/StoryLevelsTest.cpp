// The ten story levels as content builds them into the house: each has its objects in guidance order
// with the key object first, keys for the doors it locks, and everything within reach of the player's
// start on the walkable surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/StoryHouseValues.h"
#include "content/StoryModeContent.h"
#include "content/StoryValues.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/UseAction.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "story/DoorStateChecker.h"
#include "story/DovransEngine.h"
#include "story/Keys.h"
#include "story/ObjectiveHandler.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"
#include "tests/content/StorySceneFixture.h"

namespace {

using Content::StoryValues::Door;
using Content::StoryValues::Ending;
using Engine::GameObject;
using Engine::Vector3;

// The room behind each door a level may lock: its key must lie elsewhere.
const std::map<Door, std::string> kRoomBehind = {
    {Door::Room1, "KidsRoom"},    {Door::Room2, "Bedroom2"},    {Door::Room3, "Bedroom3"},
    {Door::Bathroom, "Bathroom"}, {Door::GarageDoor, "Garage"},
};

// The room of the house's plan a floor point lies in; outside every indoor room it is the garden.
std::string RoomAt(Vector3 p) {
    for (const auto& r : Content::HouseValues::kRooms)
        if (r.indoor && p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1) return r.name;
    return "Garden";
}

// The rooms a player can walk into from `start`: through the doors that are open, and through a
// locked one once its key lies in a room already reached. The kitchen's door to the garage opens only
// with the wall switch, which ends the level, so it leads nowhere.
std::set<std::string> RoomsReached(const std::string& start, const std::map<Door, Vector3>& keyAt) {
    const std::map<std::string, Door> byName = {{Halvorn::DovransEngine::MAINDOOR, Door::Main},
                                                {Halvorn::DovransEngine::BACKDOOR, Door::Back},
                                                {Halvorn::DovransEngine::GARAGEDOOR, Door::GarageDoor},
                                                {Halvorn::DovransEngine::GLASSDOOR, Door::GlassDoor1},
                                                {Halvorn::DovransEngine::GLASSDOOR2, Door::GlassDoor2},
                                                {Halvorn::DovransEngine::ROOM1, Door::Room1},
                                                {Halvorn::DovransEngine::ROOM2, Door::Room2},
                                                {Halvorn::DovransEngine::ROOM3, Door::Room3},
                                                {Halvorn::DovransEngine::BATHROOM, Door::Bathroom}};
    struct Link {
        Door door;
        std::string a, b;
    };
    std::vector<Link> links;
    for (const auto& d : Content::HouseValues::kDoors) {
        const auto& o = d.at;
        // Half a metre either side of the wall the door stands in.
        const Vector3 p1 =
            o.alongX ? Vector3{o.centre, 0, o.line - 0.5f} : Vector3{o.line - 0.5f, 0, o.centre};
        const Vector3 p2 =
            o.alongX ? Vector3{o.centre, 0, o.line + 0.5f} : Vector3{o.line + 0.5f, 0, o.centre};
        links.push_back({byName.at(d.name), RoomAt(p1), RoomAt(p2)});
    }
    std::set<std::string> reached = {start};
    for (bool grew = true; grew;) {
        grew = false;
        for (const Link& l : links) {
            auto key = keyAt.find(l.door);
            if (key != keyAt.end() && !reached.count(RoomAt(key->second))) continue; // still locked
            for (auto [from, to] : {std::pair{&l.a, &l.b}, std::pair{&l.b, &l.a}})
                if (reached.count(*from) && !reached.count(*to)) grew = reached.insert(*to).second || grew;
        }
    }
    return reached;
}

class StoryLevelsTest : public StorySceneFixture {
protected:
    // A walkable path from the start to within `reach` metres (horizontally) of `to`.
    static bool Reachable(Vector3 from, Vector3 to, float reach) {
        Engine::NavMeshHit start, end;
        if (!Engine::NavMesh::SamplePosition(from, start, 1.0f)) return false;
        if (!Engine::NavMesh::SamplePosition({to.x, 0, to.z}, end, reach)) return false;
        const float dx = end.position.x - to.x, dz = end.position.z - to.z;
        if (std::sqrt(dx * dx + dz * dz) > reach) return false;
        Engine::NavMeshPath path;
        return Engine::NavMesh::CalculatePath(start.position, end.position, path) &&
               path.status == Engine::NavMeshPathStatus::Complete;
    }
};

TEST_F(StoryLevelsTest, EveryLevelBuildsItsObjectsKeyObjectFirstAndAllWithinReach) {
    ASSERT_EQ(Content::StoryValues::Levels.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Content::StoryValues::Level& design = Content::StoryValues::Levels[level - 1];
        Content::StoryScene scene = Build(level);
        Engine::World& world = *world_;
        const LevelSetting* record = scene.manager->CurrentLevel();
        ASSERT_TRUE(record);
        EXPECT_EQ(scene.manager->lvlnumber, level - 1);

        // Objects: at least one, in the guide's order, entry 0 the key object, all alive.
        ASSERT_GE(record->Objects.size(), 1u);
        ASSERT_EQ(record->Objects.size(), design.guide.size());
        for (size_t i = 0; i < record->Objects.size(); ++i) {
            ASSERT_TRUE(record->Objects[i]) << i;
            EXPECT_EQ(record->Objects[i]->name, design.guide[i]);
        }
        GameObject* key = record->Objects[0].Get();
        // What the level's ending compares or counts is the right kind of thing.
        if (design.ending == Ending::Collecting) {
            EXPECT_TRUE(key->CompareTag(Engine::UseAction::kUsableTag)) << key->name;
        }
        if (design.ending == Ending::CarryToChaser) {
            bool carryable = false;
            for (const auto& o : record->Objects)
                carryable |= o->CompareTag("Interactable");
            EXPECT_TRUE(carryable) << "nothing to throw to the chaser";
        }

        // The grab count is the level's "Usable" objects; a collecting level needs some.
        int usables = 0;
        for (GameObject* go : world.AllObjects(true))
            if (go->CompareTag(Engine::UseAction::kUsableTag)) ++usables;
        EXPECT_EQ(scene.level.objectstoGrab, usables);
        if (design.ending == Ending::Collecting) {
            EXPECT_GT(usables, 0);
        }

        // Only this level's things are in the house.
        for (size_t other = 0; other < Content::StoryValues::Levels.size(); ++other)
            for (const auto& thing : Content::StoryValues::Levels[other].usables) {
                bool ours = false;
                for (const auto& mine : design.usables)
                    ours |= std::string(mine.name) == thing.name;
                if (!ours) {
                    EXPECT_EQ(world.Find(thing.name), nullptr) << thing.name;
                }
            }

        // Every locked door has its key in the scene, for that door, outside the room it closes.
        std::set<Door> locked;
        for (const Halvorn::DoorStateChecker& entry : Halvorn::DovransEngine::openable) {
            if (!entry.doorState) continue;
            locked.insert(entry.doorType);
            ASSERT_TRUE(entry.doorKey) << "door " << entry.doorType << " is locked with no key";
            auto* keys = entry.doorKey->GetComponent<Halvorn::Keys>();
            ASSERT_TRUE(keys);
            EXPECT_EQ(keys->doorKeyType, entry.doorType);
        }
        EXPECT_EQ(locked.size(), design.locks.size());
        for (const auto& lock : design.locks) {
            EXPECT_TRUE(locked.count(lock.door)) << lock.door;
            ASSERT_TRUE(kRoomBehind.count(lock.door)) << "a lock on a door this test knows no room for";
            EXPECT_NE(kRoomBehind.at(lock.door), lock.key.room) << "the key is behind its own door";
        }

        // Through the doors, keys first: every room with something the level needs.
        std::map<Door, Vector3> keyAt;
        for (size_t i = 0; i < design.locks.size(); ++i)
            keyAt[design.locks[i].door] = scene.level.keys[i]->transform().Position();
        const std::set<std::string> rooms = RoomsReached(RoomAt(scene.level.playerStart), keyAt);
        for (const auto& o : record->Objects)
            EXPECT_TRUE(rooms.count(RoomAt(o->transform().Position()))) << o->name << " behind a shut door";
        // The wall switch wins any level: every level can be won before anything else is in the house.
        ASSERT_TRUE(scene.house.buttonZone);
        EXPECT_TRUE(rooms.count(RoomAt(scene.house.buttonZone->transform().Position())));

        // Reachable on foot over the walkable surface: objects, keys, the switch and the bin.
        const Vector3 start = scene.level.playerStart;
        for (const auto& o : record->Objects)
            EXPECT_TRUE(Reachable(start, o->transform().Position(), 1.2f)) << o->name;
        for (GameObject* k : scene.level.keys)
            EXPECT_TRUE(Reachable(start, k->transform().Position(), 0.5f)) << k->name;
        EXPECT_TRUE(Reachable(start, scene.house.buttonZone->transform().Position(), 0.6f));
        if (GameObject* bin = scene.house.bin; bin && !design.carryables.empty()) {
            EXPECT_TRUE(Reachable(start, bin->transform().Position(), 1.2f));
        }

        // The chaser's path covers rooms of the level, every point on the walkable surface.
        ASSERT_TRUE(record->wayPoint);
        auto* path = record->wayPoint->GetComponent<Engine::WaypointPath>();
        ASSERT_TRUE(path);
        EXPECT_GE(path->Count(), 2);
        for (const Vector3& p : path->Points())
            EXPECT_TRUE(Reachable(start, p, 0.3f)) << p.x << "," << p.z;
    }
}

TEST_F(StoryLevelsTest, TheChasersRoundTakesInEveryRoomTheLevelUsesAndSetsOutUnseen) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Content::StoryValues::Level& design = Content::StoryValues::Levels[level - 1];
        Content::StoryScene scene = Build(level);
        const LevelSetting* record = scene.manager->CurrentLevel();
        ASSERT_TRUE(record && record->wayPoint);
        auto* path = record->wayPoint->GetComponent<Engine::WaypointPath>();
        ASSERT_TRUE(path);
        std::set<std::string> round;
        for (const Vector3& p : path->Points())
            round.insert(RoomAt(p));

        // Rooms shut for the level stay out of the round: the chaser cannot open a locked door either.
        std::set<std::string> shut;
        for (const auto& lock : design.locks)
            shut.insert(kRoomBehind.at(lock.door));
        for (const std::string& room : round)
            EXPECT_FALSE(shut.count(room)) << "the round goes into the locked " << room;
        // Every other room with something of the level: its objects, keys, the oven, the wall switch.
        std::set<std::string> used;
        for (const auto& o : record->Objects)
            used.insert(RoomAt(o->transform().Position()));
        for (GameObject* k : scene.level.keys)
            used.insert(RoomAt(k->transform().Position()));
        for (const auto& h : design.hazards)
            used.insert(RoomAt(Content::PlaceIn(scene.house, h.at)));
        if (design.ending == Ending::SwitchButton)
            used.insert(RoomAt(scene.house.buttonZone->transform().Position()));
        for (const std::string& room : used)
            if (!shut.count(room)) {
                EXPECT_TRUE(round.count(room)) << room << " is not on the chaser's round";
            }

        // It sets out well away from the player, and a player standing still at the start is not seen
        // while it walks its first steps.
        const Vector3 start = scene.level.playerStart;
        EXPECT_GT(Vector3::Distance(scene.teacher->transform().Position(), start), 5.0f);
        scene.manager->StartLevelSettings();
        auto* will = scene.teacher->GetComponent<ZombieHandlerScript>();
        ASSERT_TRUE(will);
        float farthest = 0;
        for (int i = 0; i < 150; ++i) {
            world_->Frame(kFrame);
            farthest = std::max(
                farthest, Vector3::Distance(scene.teacher->transform().Position(), scene.level.chaserStart));
        }
        EXPECT_FALSE(will->running || will->over);
        EXPECT_GT(farthest, 2.0f) << "the chaser walks its round";
    }
}

TEST_F(StoryLevelsTest, TheLevelStartsOnlyOnceTheObjectiveIsConfirmed) {
    Content::StoryScene scene = Build(3);
    Engine::World& world = *world_;
    const LevelSetting* record = scene.manager->CurrentLevel();
    ASSERT_TRUE(record && record->cutscene);
    GameObject* panel = scene.objective->gameObject();
    // Before: the view of the level, the panel typing, nobody in the house, nothing to find yet.
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(record->cutscene->ActiveInHierarchy());
    EXPECT_FALSE(scene.rig.player->ActiveSelf());
    for (const auto& o : record->Objects)
        EXPECT_FALSE(o->ActiveSelf()) << o->name;
    EXPECT_TRUE(scene.objective->IsTyping());
    EXPECT_EQ(scene.objective->story, Content::StoryValues::Levels[2].objective);
    EXPECT_FALSE(scene.objective->OkButton->ActiveSelf()) << "OK comes with the whole text";

    // A tap on the card shows all of it and the OK.
    GameObject* card = world.Find("ObjectiveCard");
    ASSERT_TRUE(card);
    card->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(scene.objective->_text->text, Content::StoryValues::Levels[2].objective);
    EXPECT_TRUE(scene.objective->OkButton->ActiveSelf());

    scene.objective->OkButton->GetComponent<Engine::Button>()->Press();
    world.Frame(kFrame);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_FALSE(record->cutscene->ActiveInHierarchy());
    EXPECT_TRUE(scene.rig.player->ActiveInHierarchy());
    EXPECT_TRUE(scene.arrow->ActiveInHierarchy());
    for (const auto& o : record->Objects)
        EXPECT_TRUE(o->ActiveInHierarchy()) << o->name;
    EXPECT_EQ(scene.counter->text, "Found 0 of 3");
}

TEST_F(StoryLevelsTest, ALevelOutsideTheTableIsLoggedAndPlaysTheNearestOne) {
    struct Case {
        int asked, played;
    };
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{11, 10}, Case{1000, 10}}) {
        SCOPED_TRACE(c.asked);
        Engine::ScopedLogCapture log;
        Content::StoryScene scene = Build(c.asked);
        EXPECT_EQ(scene.level.level, c.played);
        EXPECT_TRUE(log->Contains("there is no level " + std::to_string(c.asked)));
        ASSERT_FALSE(scene.level.setting.Objects.empty());
        EXPECT_EQ(scene.level.setting.Objects[0]->name, Content::StoryValues::Levels[c.played - 1].guide[0]);
    }
}

} // namespace
