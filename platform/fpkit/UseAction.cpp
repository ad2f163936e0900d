#include "platform/fpkit/UseAction.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace Engine {

void UseAction::Start() {
    Show(false);
}

Collider* UseAction::Look() const {
    RaycastHit hit;
    const Transform& t = transform();
    // Trigger volumes (door zones, the switch zone) are not things to take.
    if (!Physics::Raycast(t.Position(), t.Forward(), useDistance, hit, Physics::kAllLayers,
                          QueryTriggerInteraction::Ignore))
        return nullptr;
    Collider* c = hit.collider.Get();
    // What was just taken stays in the scene until the end of the frame the game removes it in.
    if (c && c->gameObject() == taken_.Get()) return nullptr;
    return c && c->gameObject()->CompareTag(kUsableTag) ? c : nullptr;
}

void UseAction::Show(bool on) {
    if (GameObject* g = grabControl.Get(); g && g->ActiveSelf() != on) g->SetActive(on);
}

void UseAction::Update() {
    target_ = Look();
    Show(target_.Get() != nullptr);
}

void UseAction::Use() {
    Collider* shown = target_.Get();
    Collider* now = Look();
    if (!shown || now != shown) {
        // Turned away (or the object went) between the look and the tap: nothing to take.
        target_ = now;
        Show(now != nullptr);
        return;
    }
    GameObject* obj = now->gameObject();
    if (grabHandler) grabHandler(obj);
    taken_ = obj;
    ++pickedUp;
    onPickedUp.Invoke();
    target_ = nullptr;
    Show(false);
}

} // namespace Engine
