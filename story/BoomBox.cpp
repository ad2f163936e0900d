/*
 * Runs an explosion built from optional parts: a physics push, particles, a light, a sound, a
 * wreck, shrapnel and smoke. RequireFields names the content that the switched-on parts need,
 * OnEnable prepares the containers and the shrapnel origin once, and Explode runs the parts in a
 * fixed order. Explode tests the switches and the content again, so a part without content is
 * skipped and the others still run. DirectionPush adds the same directional force to the wreck and
 * to the shrapnel.
 */
#include "story/BoomBox.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void BoomBox::RequireFields(Engine::RequiredFields& fields) const {
    // Only the parts that are switched on need their content.
    if (explosionParticles.generateParticles)
        fields.Need("explosionEffect", static_cast<bool>(explosionParticles.explosionEffect));
    if (lights.emitLight) fields.Need("lightPrefab", static_cast<bool>(lights.lightPrefab));
    if (explosionAudio.playExplosionAudio)
        fields.Need("explosionSound", !explosionAudio.explosionSound.empty());
    if (wreckage.generateWreckage) fields.Need("wreckedObject", static_cast<bool>(wreckage.wreckedObject));
    if (shrapnel.generateShrapnel) fields.Need("shrapnelFragments", !shrapnel.shrapnelFragments.empty());
    if (smokeParticles.generateSmoke)
        fields.Need("smokeSystem", static_cast<bool>(smokeParticles.smokeSystem));
    if (forceDirection.useForceDirection)
        fields.Need("directionTransform", forceDirection.directionTransform);
}

void BoomBox::Awake() {
    // The latest one to wake takes over from whichever was registered before.
    instance = this;
}

void BoomBox::OnEnable() {
    // Enabling again keeps the containers and the origin of the first time.
    if (setUp_) return;
    setUp_ = true;
    effectsContainer = Container(kEffectsContainerName);
    shrapnelContainer = Container(kShrapnelContainerName);
    if (!shrapnel.shrapnelOrigin) shrapnel.shrapnelOrigin = gameObject();
}

// Looks the name up before creating anything, so several of these components can gather their
// effects under one object.
Engine::GameObject* BoomBox::Container(const char* name) {
    if (Engine::GameObject* found = world().Find(name)) return found;
    return world().CreateGameObject(name);
}

// Falls back to this object's own position when the origin object is gone.
Engine::Vector3 BoomBox::OriginPosition() const {
    const Engine::GameObject* origin = shrapnel.shrapnelOrigin.Get();
    return origin ? origin->transform().Position() : transform().Position();
}

void BoomBox::Explode() {
    Engine::Debug::Log("explode");
    if (destroyObject) world().Destroy(gameObject()); // at the end of the frame: the rest still runs

    // Two points are in play: the push, the wreck and the smoke use this object's position, while
    // particles, light, sound and shrapnel start at the origin, which may be another object.
    const Engine::Vector3 position = transform().Position();
    const Engine::Quaternion rotation = transform().Rotation();
    const Engine::Vector3 origin = OriginPosition();
    // Spawned effects gather under the containers; one removed since falls back to the scene root.
    Engine::Transform* effects = effectsContainer ? &effectsContainer->transform() : nullptr;

    if (explosiveForce.addExplosiveForce) {
        Engine::Physics::OverlapSphereNonAlloc(position, explosiveForce.explosionRadius, nearby_);
        for (Engine::Collider* c : nearby_)
            if (Engine::Rigidbody* body = c->attachedRigidbody())
                body->AddExplosionForce(explosiveForce.explosionPower, position,
                                        explosiveForce.explosionRadius, kUpwardsModifier);
        // The buffer is a member, so it is emptied here to keep no collider pointers after the
        // call.
        nearby_.clear();
    }

    if (explosionParticles.generateParticles && explosionParticles.explosionEffect)
        world().Instantiate(explosionParticles.explosionEffect, origin, rotation, effects);

    if (lights.emitLight && lights.lightPrefab)
        world().Instantiate(lights.lightPrefab, origin, rotation, effects);

    if (explosionAudio.playExplosionAudio && !explosionAudio.explosionSound.empty()) {
        const auto& clips = explosionAudio.explosionSound;
        // The upper bound is excluded: three clips draw index 0, 1 or 2. A drawn slot that is
        // empty plays nothing.
        const auto k = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())));
        if (clips[k]) Engine::AudioSource::PlayClipAtPoint(clips[k], origin, 1);
    }

    if (wreckage.generateWreckage && wreckage.wreckedObject)
        if (Engine::GameObject* wreck = world().Instantiate(wreckage.wreckedObject, position, rotation))
            if (auto* body = wreck->GetComponent<Engine::Rigidbody>()) {
                body->AddForce({randomForceX, randomForceY, randomForceZ}, Engine::ForceMode::Force);
                DirectionPush(*body);
            }

    if (shrapnel.generateShrapnel && !shrapnel.shrapnelFragments.empty()) {
        // The upper bound is excluded here too: 3 and 6 give three to five pieces.
        const int n = Engine::Random::Range(shrapnel.shrapnelMin, shrapnel.shrapnelMax);
        for (int i = 0; i < n; ++i)
            SpawnShrapnelPiece(origin);
    }

    if (smokeParticles.generateSmoke && smokeParticles.smokeSystem)
        world().Instantiate(smokeParticles.smokeSystem, position, rotation);
}

// Needs at least one fragment in the list, which Explode checks before calling.
void BoomBox::SpawnShrapnelPiece(const Engine::Vector3& at) {
    const auto& fragments = shrapnel.shrapnelFragments;
    const Engine::Template& t =
        fragments[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(fragments.size())))];
    // Whole degrees, 0 to 359 on each axis.
    const auto x = static_cast<float>(Engine::Random::Range(0, 360));
    const auto y = static_cast<float>(Engine::Random::Range(0, 360));
    const auto z = static_cast<float>(Engine::Random::Range(0, 360));
    Engine::Transform* parent = shrapnelContainer ? &shrapnelContainer->transform() : nullptr;
    Engine::GameObject* piece = world().Instantiate(t, at, Engine::Quaternion::Euler(x, y, z), parent);

    const Engine::Vector3& lo = shrapnelForce.minForce;
    const Engine::Vector3& hi = shrapnelForce.maxForce;
    randomForceX = Engine::Random::Range(lo.x, hi.x);
    randomForceY = Engine::Random::Range(lo.y, hi.y);
    randomForceZ = Engine::Random::Range(lo.z, hi.z);
    if (!piece) return; // a broken template is logged by the spawn

    auto* body = piece->GetComponent<Engine::Rigidbody>();
    if (shrapnel.randomizeScale) {
        const float v = shrapnel.scaleVariation;
        // A variation of 0.25 draws one scale between 0.75 and 1.25 for all three axes.
        const float s = Engine::Random::Range(1 - v, 1 + v);
        if (s > 0) { // a wide variation can draw nothing or less: then the piece keeps its size
            piece->transform().localScale = {s, s, s};
            // Mass follows the scale and is set before the forces are added: under the same force,
            // a piece of 0.5 accelerates twice as fast as one of 1.
            if (body) body->mass = s;
        }
    }
    // A life span of zero or less sets no timed removal.
    if (shrapnel.lifeSpan > 0) world().Destroy(piece, shrapnel.lifeSpan);
    if (body) {
        body->AddForce({randomForceX, randomForceY, randomForceZ}, Engine::ForceMode::Force);
        DirectionPush(*body);
    }
}

// Pushes along the node's own up axis, so turning the node aims the push; without a node nothing
// is added.
void BoomBox::DirectionPush(Engine::Rigidbody& body) const {
    if (!forceDirection.useForceDirection) return;
    const Engine::GameObject* node = forceDirection.directionTransform.Get();
    if (!node) return;
    body.AddForce(node->transform().Up() * forceDirection.directionStrength, Engine::ForceMode::Force);
}
