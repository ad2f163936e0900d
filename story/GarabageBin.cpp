#include "story/GarabageBin.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/RequiredFields.h"
#include "platform/physics/Collider.h"
#include "story/KeyObject.h"

void GarabageBin::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("Arrow", Arrow);
}

void GarabageBin::OnTriggerEnter(Engine::Collider* other) {
    const Engine::GameObject* entering = other ? other->gameObject() : nullptr;
    if (!entering || entering->tag.find(kCarryableTag) == std::string::npos) return;
    // With no key object there is nothing to contain: an empty name would match everything.
    const Engine::GameObject* key = CurrentKeyObject();
    if (!key || entering->name.find(key->name) == std::string::npos) return;
    if (Arrow) Arrow->SetActive(false);
    Engine::Debug::Log("complete trigger");
}
