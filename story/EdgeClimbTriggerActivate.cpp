/*
 * Enables the referenced box collider when anything enters, does nothing if that box is gone, and
 * never disables it.
 */
#include "story/EdgeClimbTriggerActivate.h"

#include "platform/core/RequiredFields.h"

void EdgeClimbTriggerActivate::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("triggerToActivate", triggerToActivate);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Engine::Collider* /*other*/) {
    if (Engine::BoxCollider* box = triggerToActivate.Get()) box->SetEnabled(true);
}
