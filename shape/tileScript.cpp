#include "shape/tileScript.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "shape/SoundManagerBall.h"
#include "shape/jelly.h"

void tileScript::Awake() {
    triggerLeft = false;
    startMarker = transform().Position();
    endMarker = startMarker - Engine::Vector3{0, 10, 0};
    // The ball's volume over the tile (its trigger box) says where the tile ends; without one, its centre.
    backEdge_ = startMarker.z;
    gameObject()->ForEachComponent<Engine::BoxCollider>([&](Engine::BoxCollider* box) {
        if (box->isTrigger) backEdge_ = startMarker.z + box->center.z + box->size.z / 2;
    });
}

bool tileScript::BallIsPast() const {
    jelly* ball = jelly::Instance.Get();
    const Engine::GameObject* marker = ball ? ball->ball_position.Get() : nullptr;
    return marker && marker->transform().Position().z > backEdge_ + kLeftClearance;
}

void tileScript::OnTriggerExit(Engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Leave();
}

void tileScript::Leave() {
    journeyLength = Engine::Vector3::Distance(startMarker, endMarker);
    triggerLeft = true; // a second exit only repeats the sound: the fall goes on from where it is
    if (SoundManagerBall* s = soundManager()) s->playShatterSound();
}

void tileScript::Update() {
    if (!triggerLeft) {
        if (!BallIsPast()) return;
        Leave();
    }
    timer += Engine::Time::deltaTime();
    const float f = journeyLength > 0 ? (timer - timerInterval) * speed / journeyLength : 1.0f;
    transform().SetPosition(Engine::Vector3::Lerp(startMarker, endMarker, std::clamp(f, 0.0f, 1.0f)));
    if (f > 0.98f) world().Destroy(gameObject());
}
