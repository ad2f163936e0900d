#pragma once
// On a door's trigger volume: the player walking in opens an unlocked door (with its sound), walking
// out closes it 10 s later; anything entering meanwhile cancels that close.
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Halvorn {

class DovransHouse;

class DoorTrigger : public Engine::Component {
public:
    static constexpr const char* ANIM_BOOL = "openDoor";
    static constexpr double kCloseDelay = 10; // seconds of game time after the player leaves

    // The door's animator; its object's name says which door this is.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<DovransHouse> bh; // looked up when the door starts

    void RequireFields(Engine::RequiredFields& fields) const override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    bool IsClosePending() const;

private:
    Engine::Coroutine CloseLater();
    void CancelClose();
    void PlayAtDoor(const Engine::ClipRef& clip) const;
    bool IsGarage() const;

    Engine::SequenceHandle close_;
};

} // namespace Halvorn
