#include "story/Pickupable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/UiManager.h"
#include "story/DovransHouse.h"
#include "story/ZombieHandlerScript.h"

namespace Halvorn {

namespace {

// The spheres inside a collider, as a line of them: `count` centres from `from` to `to`, each of
// `radius`, no further apart than their radius, so a long toy is looked with along its whole length.
struct InnerSpheres {
    Engine::Vector3 from, to;
    float radius = 0;
    int count = 0;
};

InnerSpheres Line(const Engine::Vector3& centre, const Engine::Vector3& axis, float halfLength,
                  float radius) {
    InnerSpheres s;
    s.radius = radius;
    if (!(radius > 0) || !std::isfinite(halfLength)) return s;
    const float reach = std::max(0.0f, halfLength - radius);
    s.from = centre - axis * reach;
    s.to = centre + axis * reach;
    s.count = std::clamp(static_cast<int>(std::ceil(2 * reach / radius)) + 1, 1, 6);
    return s;
}

// Whether the level's chaser stands too far off for any of its colliders to reach the spheres. With
// no chaser script in the scene (a bare tagged collider) nothing is ruled out.
bool ChaserFarFrom(const InnerSpheres& s) {
    constexpr float kChaserReach = 1.5f; // metres round its feet its colliders may reach
    const ZombieHandlerScript* chaser = ZombieHandlerScript::instance.Get();
    if (!chaser) return false;
    const Engine::Vector3 feet = chaser->transform().Position();
    // Nearest point of the spheres' line to the chaser, across the floor (its colliders stand tall).
    const Engine::Vector3 along = s.to - s.from;
    const float length2 = along.x * along.x + along.z * along.z;
    float t = 0;
    if (length2 > 0)
        t = std::clamp(((feet.x - s.from.x) * along.x + (feet.z - s.from.z) * along.z) / length2, 0.0f, 1.0f);
    const float dx = feet.x - (s.from.x + along.x * t), dz = feet.z - (s.from.z + along.z * t);
    const float reach = s.radius + kChaserReach;
    return dx * dx + dz * dz > reach * reach;
}

InnerSpheres SpheresOf(const Engine::Collider& c) {
    const Engine::Transform& t = c.transform();
    const Engine::Vector3 scale = t.LossyScale();
    const Engine::Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const Engine::Quaternion turn = t.Rotation();
    const Engine::Vector3 axes[3] = {turn * Engine::Vector3::Right(), turn * Engine::Vector3::Up(),
                                     turn * Engine::Vector3::Forward()};
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&c)) {
        const float half[3] = {std::fabs(box->size.x) * s.x / 2, std::fabs(box->size.y) * s.y / 2,
                               std::fabs(box->size.z) * s.z / 2};
        const int longest = static_cast<int>(std::max_element(half, half + 3) - half);
        return Line(t.TransformPoint(box->center), axes[longest], half[longest],
                    *std::min_element(half, half + 3));
    }
    if (const auto* ball = dynamic_cast<const Engine::SphereCollider*>(&c))
        return Line(t.TransformPoint(ball->center), axes[1], 0,
                    std::fabs(ball->radius) * std::max({s.x, s.y, s.z}));
    if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&c)) {
        const int d = std::clamp(capsule->direction, 0, 2);
        const float along[3] = {s.x, s.y, s.z};
        const float across = std::max(along[(d + 1) % 3], along[(d + 2) % 3]);
        return Line(t.TransformPoint(capsule->center), axes[d], std::fabs(capsule->height) * along[d] / 2,
                    std::fabs(capsule->radius) * across);
    }
    return {};
}

} // namespace

void Pickupable::Start() {
    found_.reserve(8); // room for what its spheres meet (floor, table, chaser): looking allocates nothing
    if (const Engine::Collider* own = GetComponent<Engine::Collider>(); own && own->isTrigger)
        Engine::Debug::Log(kTriggerNote);
    if (!world().FindObjectOfType<DovransHouse>(true)) Engine::Debug::Log(kNoHouse);
}

bool Pickupable::CanBeCarried() const {
    const bool body = GetComponent<Engine::Rigidbody>() != nullptr;
    const bool looks =
        GetComponent<Engine::MeshRenderer>() || gameObject()->GetComponentInChildren<Engine::MeshRenderer>();
    if (body && looks) return true;
    if (!reported_)
        Engine::Debug::LogWarning("Pickupable on '" + Name() + "' has no " +
                                  (body    ? "renderer"
                                   : looks ? "rigid body"
                                           : "rigid body or renderer") +
                                  "; it cannot be carried");
    reported_ = true;
    return false;
}

void Pickupable::CompleteLevel() {
    if (UiManager* flow = UiManager::Instance.Get())
        flow->OnLevelCompleted.Invoke();
    else
        Engine::Debug::LogWarning("Pickupable: no UiManager in the scene; the level cannot end");
}

void Pickupable::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::GameObject* other = collision.gameObject.Get();
    if (!other || other->tag.find(kChaserTag) == std::string::npos) return;
    CompleteLevel();
}

bool Pickupable::TouchesUnreportedChaser() {
    const Engine::Rigidbody* own = GetComponent<Engine::Rigidbody>();
    // A moving body of its own: physics reports every touch, the chaser's too.
    if (own && !own->isKinematic && !own->IsSleeping()) return false;
    const bool ownDynamic = own && !own->isKinematic;
    const Engine::Collider* shape = GetComponent<Engine::Collider>();
    if (!shape || !shape->Enabled() || shape->isTrigger) return false;
    const InnerSpheres spheres = SpheresOf(*shape);
    if (spheres.count == 0) {
        if (!warnedShape_ && !dynamic_cast<const Engine::BoxCollider*>(shape) &&
            !dynamic_cast<const Engine::SphereCollider*>(shape) &&
            !dynamic_cast<const Engine::CapsuleCollider*>(shape))
            Engine::Debug::LogWarning("Pickupable on '" + Name() +
                                      "': its mesh collider is not looked with; only a thrown one meets "
                                      "the chaser");
        warnedShape_ = true;
        return false;
    }
    // Most steps the chaser is rooms away: the overlap queries are the costly part, so skip them.
    if (ChaserFarFrom(spheres)) return false;
    for (int i = 0; i < spheres.count; ++i) {
        const float at =
            spheres.count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(spheres.count - 1);
        const Engine::Vector3 centre = spheres.from + (spheres.to - spheres.from) * at;
        const int n = Engine::Physics::OverlapSphereNonAlloc(centre, spheres.radius, found_,
                                                             Engine::Physics::kAllLayers,
                                                             Engine::QueryTriggerInteraction::Ignore);
        for (int k = 0; k < n; ++k) {
            const Engine::Collider* c = found_[static_cast<size_t>(k)];
            const Engine::Rigidbody* body = c->attachedRigidbody();
            if (c == shape || (own && body == own)) continue;
            // Physics meets a dynamic body of the chaser's, and a kinematic one when this body moves.
            if (body && (!body->isKinematic || ownDynamic)) continue;
            const Engine::GameObject* who = body ? body->gameObject() : c->gameObject();
            if (who->tag.find(kChaserTag) != std::string::npos) return true;
        }
    }
    return false;
}

void Pickupable::FixedUpdate() {
    const bool touching = TouchesUnreportedChaser();
    if (touching && !touching_) {
        touching_ = true; // before the call: a listener may remove this object
        CompleteLevel();
        return;
    }
    touching_ = touching;
}

} // namespace Halvorn
