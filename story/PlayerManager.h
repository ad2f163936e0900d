#pragma once
// On the player: collects the level's "Usable" objects (the kit's grab control hands each one over),
// counts them down, moves the guidance arrow on, and in levels 2 to 5 ends the level 2 s after the last
// one. It also shows the switch button while the player stands in the "button" zone.
//
// Wiring (the story level's builder): add it to the first-person rig's player object (the kit's node
// tagged "Player", which gets the player's trigger contacts) inside the scene's batch, with
// `directionalArrow` the guidance arrow, `switchBUtton` the rig's SwitchButton and `totalbeans` the
// HUD's counter text, and `objectstoGrab` from the level's record. When it wakes it binds the kit's
// use action beneath it (`grabHandler`) to GrabButtonPressed, unless content bound one already. The
// switch button's onClick is content's to bind to StorModeManager::SwitchButton.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class PlayerManager : public Engine::Component {
public:
    static inline Engine::Ref<PlayerManager> instance;

    static constexpr double kCompleteSeconds = 2; // game time from the last collect to the level's end
    static constexpr const char* kButtonTag = "button";

    int32_t objectstoGrab = 0;       // still to collect; may go below 0
    bool levelCompleteCheck = false; // a collect has scheduled the level's end
    Engine::Ref<Engine::GameObject> directionalArrow;
    Engine::Ref<Engine::GameObject> switchBUtton;
    Engine::Ref<Engine::Text> totalbeans; // cleared on game over

    void Awake() override;
    void Start() override;
    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    // The kit's use action calls it with the object under the crosshair; null takes nothing but still
    // moves the arrow on and tests for the end.
    void GrabButtonPressed(Engine::GameObject* obj);
    // Scheduled by name after the last collect of a completing level.
    void LeveComplete();
    // Bound to content.
    void GameOver();

private:
    void SetSwitchButton(bool on);
};
