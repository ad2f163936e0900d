/*
 * Unlocks doors by writing to the shared registry, which DoorTrigger consults through IsItUnlocked
 * at its next contact.
 */
#include "story/Keys.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "story/DoorStateChecker.h"

namespace Halvorn {

void Keys::Start() {
    const Engine::Collider* own = GetComponent<Engine::Collider>();
    if (!own || !own->isTrigger) Engine::Debug::Log(kNeedsTrigger);
}

void Keys::OnTriggerEnter(Engine::Collider* other) {
    if (!DovransEngine::IsItPlayer(other)) return;
    // Taken by reference so that clearing doorState changes the registry itself; with a copy the
    // door would stay locked.
    for (DoorStateChecker& entry : DovransEngine::openable) {
        if (entry.doorKey.Get() != gameObject() || entry.doorType != doorKeyType) continue;
        entry.doorState = false;
        Engine::Debug::Log(DovransEngine::DoorTypeName(entry.doorType) + " unlocked: " + "True");
        world().Destroy(gameObject()); // at the end of the frame
    }
}

} // namespace Halvorn
