/*
 * Answers once per frame whether the player is in sight and leaves the answer in isInFov. Update
 * resolves the two references and passes their transforms to the static inFOV, which narrows by
 * sphere overlap, then ground angle, then sight ray. buffer_, reserved in Awake, is reused by each
 * of those tests.
 */
#include "story/FOVDetection.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "story/ZombieHandlerScript.h"

void FOVDetection::Awake() {
    instance = this;
    buffer_.reserve(kBufferSize);
}

void FOVDetection::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("player", player);
    fields.Need("raycastPoint", raycastPoint);
}

void FOVDetection::Update() {
    const ZombieHandlerScript* chaser = ZombieHandlerScript::instance.Get();
    if (chaser && chaser->over) {
        isInFov = false;
        return;
    }
    const Engine::GameObject* eye = raycastPoint.Get();
    const Engine::GameObject* target = player.Get();
    isInFov = eye && target && inFOV(eye->transform(), target->transform(), maxAngle, maxRadius, buffer_);
}

float FOVDetection::Angle(const Engine::Vector3& a, const Engine::Vector3& b) {
    const float lengths = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // Written as a negation so that a NaN length also returns 0 instead of reaching the division.
    if (!(lengths > 1e-15f)) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN; NaN > maxAngle is false,
    // so the caller would accept the target.
    const float cosine = std::clamp(Engine::Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * (180.0f / 3.14159265358979f);
}

bool FOVDetection::inFOV(const Engine::Transform& checkingObject, const Engine::Transform& target,
                         float maxAngle, float maxRadius, std::vector<Engine::Collider*>& buffer) {
    const Engine::Vector3 eye = checkingObject.Position();
    const Engine::Vector3 at = target.Position();
    const int found = Engine::Physics::OverlapSphereNonAlloc(eye, maxRadius, buffer);
    const int count = std::min(found, kBufferSize);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider* c = buffer[static_cast<size_t>(i)];
        if (!c || &c->transform() != &target) continue;
        Engine::Vector3 direction = (at - eye).Normalized();
        direction.y = 0; // across the ground, left at its shortened length
        // Angle divides by both lengths, so the shortened direction does not change the result.
        // The forward axis keeps its tilt: an eye pitched 30 degrees down measures 30 degrees to a
        // target straight ahead.
        if (Angle(checkingObject.Forward(), direction) > maxAngle) continue;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(eye, at - eye, maxRadius, hit) && hit.transform() == &target)
            return true;
    }
    return false;
}

bool FOVDetection::inFOV(const Engine::Transform& checkingObject, const Engine::Transform& target,
                         float maxAngle, float maxRadius) {
    std::vector<Engine::Collider*> buffer;
    buffer.reserve(kBufferSize);
    return inFOV(checkingObject, target, maxAngle, maxRadius, buffer);
}
