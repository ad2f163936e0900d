/*
 * Turns one hard contact into a break: OnCollisionEnter stores the impact velocity in dir, then
 * Fracture swaps the object for its pieces and pushes them with it. A direct call to Fracture uses
 * whatever dir already holds. The original is destroyed last, since its transform places the sound
 * and the push.
 */
#include "story/Destructible.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshFilter.h"
#include "story/Pickupable.h"

void Destructible::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("fracturedPrefab", static_cast<bool>(fracturedPrefab));
    fields.Need("breakSound", !breakSound.empty());
}

void Destructible::Start() {
    rb = GetComponent<Engine::Rigidbody>();
}

void Destructible::OnCollisionEnter(const Engine::Collision& collision) {
    // Exactly 5.5 does not break it, and the negated test also turns away a NaN speed.
    if (broken_ || !(collision.relativeVelocity.Magnitude() > kBreakSpeed)) return;
    dir = collision.relativeVelocity;
    Fracture();
}

void Destructible::Fracture() {
    if (broken_) return;
    broken_ = true;
    // Without a body of its own the object breaks where it stands.
    const Engine::Transform& place = rb ? rb->transform() : transform();
    const Engine::Vector3 position = place.Position();
    const Engine::Quaternion rotation = place.Rotation();

    // Nothing can take it up any more, nothing meets it, nothing draws it.
    if (auto* carryable = GetComponent<Halvorn::Pickupable>()) carryable->SetEnabled(false);
    if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
    if (auto* filter = GetComponent<Engine::MeshFilter>()) world().Destroy(filter);

    // Without a prefab the object still sounds and vanishes, leaving no pieces.
    Engine::GameObject* broken =
        fracturedPrefab ? world().Instantiate(fracturedPrefab, position, rotation) : nullptr;

    if (!breakSound.empty()) {
        // The upper bound has to be exclusive: three clips give 0 to 2. An empty slot plays
        // nothing.
        const int k = Engine::Random::Range(0, static_cast<int>(breakSound.size()));
        if (breakSound[static_cast<size_t>(k)])
            Engine::AudioSource::PlayClipAtPoint(breakSound[static_cast<size_t>(k)], transform().Position(),
                                                 1);
    }

    if (broken) {
        const Engine::Vector3 at = transform().Position();
        for (Engine::Rigidbody* piece : broken->GetComponentsInChildren<Engine::Rigidbody>()) {
            if (!piece->Enabled()) continue;
            // Every piece gets the full reversed velocity as its impulse, not a share: a dir of
            // (0, 6, 0) pushes each with (0, -6, 0). Applied at the object's origin, it also spins
            // pieces whose centre of mass lies off that line.
            piece->AddForceAtPosition(-dir, at, Engine::ForceMode::Impulse);
            // Then it lies where it fell: no body, no collider left to bump into.
            world().Destroy(piece, kPieceSettleSeconds);
            if (auto* mesh = piece->GetComponent<Engine::MeshCollider>())
                world().Destroy(mesh, kPieceSettleSeconds);
        }
    }

    Engine::Debug::Log(kBreakLog);
    // The pieces have their own timer, so they outlast the object destroyed next.
    if (broken) world().Destroy(broken, removeShards);
    world().Destroy(gameObject());
}
