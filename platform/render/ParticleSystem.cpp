#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Engine {

namespace {

constexpr float kGravity = 9.81f; // m/s²
constexpr float kPi = 3.14159265358979f;

// Advances every enabled particle system of a world on game time, after Update and the sequences have
// emitted, so particles thrown this frame are drawn this frame.
class ParticleStep : public WorldSystem {
public:
    void Add(ParticleSystem* p) { systems_.emplace_back(p); }
    void Remove(ParticleSystem* p) {
        std::erase_if(systems_, [p](const Ref<ParticleSystem>& r) { return r.Get() == p || !r; });
    }
    void OnTweens(World& world) override {
        float dt = static_cast<float>(world.time().deltaTime);
        for (size_t i = 0; i < systems_.size(); ++i) // a particle system never adds another while stepping
            if (ParticleSystem* p = systems_[i].Get()) p->Simulate(dt);
    }

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

// Each system gets its own sequence, so a burst never shifts the game's shared random numbers (the
// quiz questions of a seeded run stay the same with or without sparks).
uint32_t NextSeed() {
    static uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

} // namespace

void ParticleSystem::Awake() {
    random_ = NextSeed();
}

void ParticleSystem::OnEnable() {
    world().GetOrAddSystem<ParticleStep>().Add(this);
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::OnDisable() {
    if (auto* step = world().GetSystem<ParticleStep>()) step->Remove(this);
}

float ParticleSystem::Uniform() {
    // xorshift32: tiny, fast and good enough for where a spark flies.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn(const Vector3& origin, const Vector3& up) {
    // A direction inside the cone around `up`: uniform over the cap's area.
    float spread = std::clamp(Finite(spreadAngle, 180), 0.0f, 180.0f) * kPi / 180.0f;
    float cosMax = std::cos(spread);
    float cosT = 1 - Uniform() * (1 - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = Uniform() * 2 * kPi;
    // Any two axes across `up` will do.
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, Vector3::Up()).Normalized()
                                          : Vector3::Cross(up, Vector3::Right()).Normalized();
    Vector3 other = Vector3::Cross(up, side);
    Vector3 dir = up * cosT + side * (sinT * std::cos(phi)) + other * (sinT * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = dir * std::max(0.0f, Finite(startSpeed, 0));
    p.lifetime = std::max(0.0f, Finite(startLifetime, 0));
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("ParticleSystem '" + Name() + "' is not active; " + std::to_string(count) +
                          " particles were not emitted");
        return;
    }
    int room = std::max(0, maxParticles - particleCount());
    if (count > room) {
        if (!warnedFull_) {
            warnedFull_ = true;
            Debug::LogWarning("ParticleSystem '" + Name() + "' holds at most " +
                              std::to_string(maxParticles) + " particles; the rest of a burst of " +
                              std::to_string(count) + " was dropped");
        }
        count = room;
    }
    Vector3 origin = transform().Position();
    Vector3 up = transform().Up().Normalized();
    if (up.SqrMagnitude() < 0.5f) up = Vector3::Up();
    particles_.reserve(particles_.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        Spawn(origin, up);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return; // paused game time freezes the spray
    Vector3 fall = Vector3{0, -kGravity * Finite(gravityModifier, 0), 0} * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emissionRate > 0 && std::isfinite(emissionRate)) {
        emitCarry_ += emissionRate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Color::Lerp(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float a = std::max(0.0f, Finite(startSize, 0));
    if (!(endSize >= 0)) return a;
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return a + (endSize - a) * t;
}

} // namespace Engine
