#pragma once
// The house's shared door knowledge: which door an animated object is, whether a collider is the
// player, whether a door is unlocked, and the door registry of the current house.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Collider;
} // namespace Engine

namespace Halvorn {

class DoorStateChecker;
class DoorTrigger;

class DovransEngine {
public:
    DovransEngine() = delete;

    enum Doors : int32_t {
        Main = 0,
        Back = 1,
        Room1 = 2,
        Room2 = 3,
        Room3 = 4,
        Bathroom = 5,
        GlassDoor1 = 6,
        GlassDoor2 = 7,
        GarageDoor = 8,
    };
    // A designer setting of the house; nothing behaves differently by it.
    enum Room1Variant : int32_t { Regular = 0, KidsRoom = 1 };

    static constexpr const char* PLAYER = "Player";
    static constexpr const char* MAINDOOR = "Door_Main";
    static constexpr const char* BACKDOOR = "Door_Back.001";
    static constexpr const char* ROOM1 = "Door_Interior";
    static constexpr const char* ROOM2 = "Door_Interior.002";
    static constexpr const char* ROOM3 = "Door_Interior.003";
    static constexpr const char* BATHROOM = "Door_Interior.001";
    static constexpr const char* GLASSDOOR = "Door_Interior_Glass";
    static constexpr const char* GLASSDOOR2 = "Door_Interior_Glass2";
    static constexpr const char* GARAGEDOOR = "GarageDoor";
    static constexpr float CORRIDOR_LOWPASS = 1000; // Hz

    static constexpr const char* kUnknownDoorError =
        "Unknown return type, mesh filter name provided in DovransEngine doesn't match";
    static constexpr const char* kNoEntryError = "Not implemented";

    // The registry of the current house, filled by its DovransHouse when the house is created.
    static std::vector<DoorStateChecker> openable;

    // The collider's object carries the player's tag (exact).
    static bool IsItPlayer(const Engine::Collider* collider);
    // The door by the exact name of the object carrying its animator. Throws kUnknownDoorError for any
    // other name (or no animator), which ends the door's handler for that event.
    static Doors FindDoorType(const DoorTrigger& doorTrigger);
    static Doors FindDoorType(std::string_view objectName);
    // The first registry entry of the door's type is not locked. Throws kNoEntryError when the
    // registry has no entry of that type.
    static bool IsItUnlocked(const DoorTrigger& doorTrigger);
    static bool IsItUnlocked(Doors door);
    // "Main", "Room1", ... as the report and the key's log line write a door type.
    static std::string DoorTypeName(Doors door);
};

} // namespace Halvorn
