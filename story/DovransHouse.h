#pragma once
// One per house scene: the designer's lock flags and keys of the nine doors, the door sounds and the
// corridor's sound filter. Creating it rebuilds the door registry, so every level start (and every
// restart) begins from the designer's flags.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "story/DovransEngine.h"

namespace Halvorn {

class DovransHouse : public Engine::Component {
public:
    bool mainDoorLocked = false;
    bool room1Locked = false;
    bool room2Locked = false;
    bool room3Locked = false;
    bool bathroomLocked = false;
    bool glassDoor1Locked = false;
    bool glassDoor2Locked = false;
    bool backDoorLocked = false;
    bool garagelocked = false;

    Engine::Ref<Engine::GameObject> mainDoorKey;
    Engine::Ref<Engine::GameObject> room1Key;
    Engine::Ref<Engine::GameObject> room2Key;
    Engine::Ref<Engine::GameObject> room3Key;
    Engine::Ref<Engine::GameObject> bathroomKey;
    Engine::Ref<Engine::GameObject> glassDoorKey; // both glass doors
    Engine::Ref<Engine::GameObject> backDoorKey;
    Engine::Ref<Engine::GameObject> garageKey;

    std::vector<Engine::ClipRef> doorOpen; // one picked at random per opening
    Engine::ClipRef garageDoorSound;       // the garage door opening and closing
    Engine::Ref<Engine::AudioLowPassFilter> alpf;
    DovransEngine::Room1Variant room1Variant = DovransEngine::Regular;

    static constexpr const char* kNoDoorSoundWarning =
        "DovransHouse: doorOpen has no clips; doors open without a sound";

    void Awake() override;
    void OnEnable() override;

    // A random clip of doorOpen for one opening. With none to pick from: null, said once per house.
    Engine::ClipRef DoorOpenClip();

private:
    void FillRegistry();
    void WriteReport() const;

    bool reported_ = false;
    bool warnedNoSound_ = false;
};

} // namespace Halvorn
