#pragma once
// A spray of short-lived dots (a right-answer burst, sparks, smoke), drawn as camera-facing squares.
// Particles live in world space on game time: a time scale of 0 freezes them in the air, and an object
// that moves after emitting leaves its particles where they were thrown.
//
// Content that spawns a one-off burst removes it once IsAlive() turns false.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

struct Particle {
    Vector3 position; // metres, world space
    Vector3 velocity; // metres per second
    float age = 0;    // seconds of game time
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    using ListedAs = ParticleSystem; // the world keeps a live list of these (World::Listed)
    float startLifetime = 1;         // seconds of game time
    float startSpeed = 3;            // metres per second
    float startSize = 0.25f;         // metres across
    float endSize = -1;              // metres across at the end of life; negative keeps startSize
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0}; // blended towards over a particle's life (fades out by default)
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    float spreadAngle = 180;    // degrees away from the object's up axis; 180 throws everywhere
    float emissionRate = 0;     // particles per second while playing
    bool playOnAwake = false;   // start emitting at emissionRate as soon as it is enabled
    int maxParticles = 1000;    // alive at once; more are not emitted

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Throws `count` particles at once from the object's position. Counts below 1 do nothing; an
    // object that is not active is logged and throws nothing.
    void Emit(int count);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; } // particles already thrown live on
    void Clear() { particles_.clear(); }

    bool isPlaying() const { return playing_; }
    // Particles are still in the air, or more are coming.
    bool IsAlive() const { return !particles_.empty() || (playing_ && emissionRate > 0); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // What a particle looks like now (the renderer asks).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Moves every particle on by `dt` seconds, drops the ones that ended and emits at the rate; the
    // world's particle step calls it once a frame with the frame's game time.
    void Simulate(float dt);

private:
    float Uniform(); // 0..1, from this system's own sequence
    void Spawn(const Vector3& origin, const Vector3& up);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool warnedFull_ = false;
    float emitCarry_ = 0; // fraction of a particle owed by the rate
    uint32_t random_ = 0;
};

} // namespace Engine
