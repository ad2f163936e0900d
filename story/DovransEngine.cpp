/*
 * Answers a door trigger's questions by chaining two lookups: the name of the animator's object
 * gives a door type, and the first registry entry of that type gives the lock state. The registry
 * is one static vector, so DovransHouse must have filled it before a door is asked about, and Keys
 * changes its entries in play. Both lookups throw when nothing matches instead of falling back to
 * a default.
 */
#include "story/DovransEngine.h"

#include <stdexcept>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "story/DoorStateChecker.h"
#include "story/DoorTrigger.h"

namespace Halvorn {

std::vector<DoorStateChecker> DovransEngine::openable;

bool DovransEngine::IsItPlayer(const Engine::Collider* collider) {
    return collider && collider->gameObject() && collider->gameObject()->CompareTag(PLAYER);
}

DovransEngine::Doors DovransEngine::FindDoorType(std::string_view name) {
    // This order is the designers' contract; every name is compared exactly.
    if (name == MAINDOOR) return Main;
    // ROOM1 is the beginning of the other interior and glass names, so a prefix test here would
    // turn "Door_Interior.002" into Room1.
    if (name == ROOM1) return Room1;
    if (name == ROOM2) return Room2;
    if (name == ROOM3) return Room3;
    if (name == BATHROOM) return Bathroom;
    if (name == BACKDOOR) return Back;
    if (name == GLASSDOOR) return GlassDoor1;
    if (name == GLASSDOOR2) return GlassDoor2;
    if (name == GARAGEDOOR) return GarageDoor;
    throw std::runtime_error(kUnknownDoorError);
}

DovransEngine::Doors DovransEngine::FindDoorType(const DoorTrigger& doorTrigger) {
    Engine::Animator* animator = doorTrigger.animator.Get();
    if (!animator) throw std::runtime_error(kUnknownDoorError);
    return FindDoorType(animator->gameObject()->name);
}

bool DovransEngine::IsItUnlocked(Doors door) {
    // The stored flag means locked, so the answer is its negation: an entry with doorState false
    // returns true.
    for (const DoorStateChecker& entry : openable)
        if (entry.doorType == door) return !entry.doorState;
    throw std::runtime_error(kNoEntryError);
}

bool DovransEngine::IsItUnlocked(const DoorTrigger& doorTrigger) {
    return IsItUnlocked(FindDoorType(doorTrigger));
}

std::string DovransEngine::DoorTypeName(Doors door) {
    switch (door) {
    case Main:
        return "Main";
    case Back:
        return "Back";
    case Room1:
        return "Room1";
    case Room2:
        return "Room2";
    case Room3:
        return "Room3";
    case Bathroom:
        return "Bathroom";
    case GlassDoor1:
        return "GlassDoor1";
    case GlassDoor2:
        return "GlassDoor2";
    case GarageDoor:
        return "GarageDoor";
    }
    return std::to_string(static_cast<int32_t>(door)); // a stored value outside the list
}

} // namespace Halvorn
