#include "shape/tileScript.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "shape/SoundManagerBall.h"

void tileScript::Awake() {
    triggerLeft = false;
    startMarker = transform().Position();
    endMarker = startMarker - Engine::Vector3{0, 10, 0};
}

void tileScript::OnTriggerExit(Engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    journeyLength = Engine::Vector3::Distance(startMarker, endMarker);
    triggerLeft = true; // a second exit only repeats the sound: the fall goes on from where it is
    if (SoundManagerBall* s = soundManager()) s->playShatterSound();
}

void tileScript::Update() {
    if (!triggerLeft) return;
    timer += Engine::Time::deltaTime();
    const float f = journeyLength > 0 ? (timer - timerInterval) * speed / journeyLength : 1.0f;
    transform().SetPosition(Engine::Vector3::Lerp(startMarker, endMarker, std::clamp(f, 0.0f, 1.0f)));
    if (f > 0.98f) world().Destroy(gameObject());
}
