#pragma once
// An explosion with parts that switch on one by one: a push on nearby bodies, particles, a flash, a
// sound, a wreck in place of the object, flying shrapnel and smoke. Content sets it off (an animation
// event or a control bound to Explode); nothing in the game's code calls it.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

class BoomBox : public Engine::Component {
public:
    struct ExplosiveForce {
        bool addExplosiveForce = false;
        float explosionRadius = 5; // metres
        float explosionPower = 10; // newtons at the centre
    };
    struct AudioComponents {
        bool playExplosionAudio = false;
        std::vector<Engine::ClipRef> explosionSound; // one at random per explosion
    };
    struct ExplosionParticles {
        bool generateParticles = false;
        Engine::Template explosionEffect;
    };
    struct EmitLight {
        bool emitLight = false;
        Engine::Template lightPrefab;
    };
    struct Shrapnel {
        bool generateShrapnel = false;
        int shrapnelMin = 0; // count drawn from [min, max)
        int shrapnelMax = 0;
        bool randomizeScale = false;
        float scaleVariation = 0.25f; // scale drawn from [1 - v, 1 + v]
        float lifeSpan = 0;           // seconds of game time; 0 or less keeps the pieces
        std::vector<Engine::Template> shrapnelFragments;
        Engine::Ref<Engine::GameObject> shrapnelOrigin; // the exploding object when not set
    };
    struct ForceDirection {
        bool useForceDirection = false;
        Engine::Ref<Engine::GameObject> directionTransform; // pushes along its up axis
        float directionStrength = 0;                        // newtons
    };
    struct Force {
        Engine::Vector3 minForce{-200, 200, -200}; // newtons, per axis
        Engine::Vector3 maxForce{200, 400, 200};
    };
    struct Wreckage {
        bool generateWreckage = false;
        Engine::Template wreckedObject;
    };
    struct SmokeParticles {
        bool generateSmoke = false;
        Engine::Template smokeSystem;
    };

    static constexpr const char* kEffectsContainerName = "_EffectsContainer";
    static constexpr const char* kShrapnelContainerName = "_ShrapnelContainer";
    static constexpr float kUpwardsModifier = 3; // metres the push's centre sits below the blast
    static inline Engine::Ref<BoomBox> instance; // the last one created

    bool destroyObject = false;
    ExplosiveForce explosiveForce;
    AudioComponents explosionAudio;
    ExplosionParticles explosionParticles;
    EmitLight lights;
    Shrapnel shrapnel;
    ForceDirection forceDirection;
    Force shrapnelForce;
    // The push last drawn for a shrapnel piece, newtons; also what the wreck is given.
    float randomForceX = 0;
    float randomForceY = 0;
    float randomForceZ = 0;
    Wreckage wreckage;
    SmokeParticles smokeParticles;
    Engine::Ref<Engine::GameObject> effectsContainer;
    Engine::Ref<Engine::GameObject> shrapnelContainer;

    void RequireFields(Engine::RequiredFields& fields) const override;
    void Awake() override;
    void OnEnable() override;
    // Bound to content.
    void Explode();

private:
    void SpawnShrapnelPiece(const Engine::Vector3& at);
    void DirectionPush(Engine::Rigidbody& body) const;
    Engine::GameObject* Container(const char* name);
    Engine::Vector3 OriginPosition() const;

    bool setUp_ = false;
    std::vector<Engine::Collider*> nearby_; // kept between explosions
};
