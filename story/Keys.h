#pragma once
// On a key object: the player touching it unlocks the registry entries that name this object as
// their key and whose door is this key's door, then the key is taken away.
#include "platform/core/Component.h"
#include "story/DovransEngine.h"

namespace Halvorn {

class Keys : public Engine::Component {
public:
    DovransEngine::Doors doorKeyType = DovransEngine::Main; // the door this key opens

    static constexpr const char* kNeedsTrigger = "Pickupable item should have trigger collider!";

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
};

} // namespace Halvorn
