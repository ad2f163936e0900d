#pragma once
// A lane tile: once the ball has left it, it rests a moment, drops 10 units and removes itself.
#include "platform/core/Vector3.h"
#include "shape/ManagerBase.h"

namespace Engine {
class Collider;
}

class tileScript : public ManagerBase {
public:
    float speed = 3; // units per second
    Engine::Vector3 startMarker;
    Engine::Vector3 endMarker;
    float journeyLength = 0;
    bool triggerLeft = false;
    float timer = 0;
    float timerInterval = 0.2f;

    void Awake() override;
    void Update() override;
    void OnTriggerExit(Engine::Collider* other) override;
};
