#include "story/DoorTrigger.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "story/DovransEngine.h"
#include "story/DovransHouse.h"

namespace Halvorn {

void DoorTrigger::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("animator", animator);
}

void DoorTrigger::Start() {
    bh = world().FindObjectOfType<DovransHouse>(true);
}

bool DoorTrigger::IsGarage() const {
    return animator && animator->gameObject()->name.find("Garage") != std::string::npos;
}

void DoorTrigger::PlayAtDoor(const Engine::ClipRef& clip) const {
    if (clip) Engine::AudioSource::PlayClipAtPoint(clip, transform().Position(), 1);
}

void DoorTrigger::OnTriggerEnter(Engine::Collider* other) {
    Engine::Debug::Log("door");
    CancelClose(); // whoever entered: a thrown object or the chaser keeps an open door open
    if (!animator || !DovransEngine::IsItPlayer(other)) return;
    if (!DovransEngine::IsItUnlocked(*this)) return; // a locked door ignores the player
    if (IsGarage()) {
        if (bh) PlayAtDoor(bh->garageDoorSound);
    } else if (bh) {
        PlayAtDoor(bh->DoorOpenClip()); // no clip: the door still opens, silently
    }
    animator->SetBool(ANIM_BOOL, true);
}

void DoorTrigger::OnTriggerExit(Engine::Collider* other) {
    if (!animator || !DovransEngine::IsItPlayer(other)) return;
    if (!DovransEngine::IsItUnlocked(*this)) return;
    CancelClose(); // one close at a time: the last leaving counts
    close_ = StartCoroutine(CloseLater());
}

Engine::Coroutine DoorTrigger::CloseLater() {
    co_await Engine::Wait(kCloseDelay);
    close_ = {};
    if (!animator) co_return;
    animator->SetBool(ANIM_BOOL, false);
    if (IsGarage() && bh) PlayAtDoor(bh->garageDoorSound);
}

void DoorTrigger::CancelClose() {
    if (!close_.IsNone()) StopCoroutine(close_);
    close_ = {};
}

bool DoorTrigger::IsClosePending() const {
    return !close_.IsNone() && world().IsSequenceRunning(close_);
}

} // namespace Halvorn
