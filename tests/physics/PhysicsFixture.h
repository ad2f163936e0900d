#pragma once
// Small scenes for the physics tests: a world stepped one fixed step per frame, and builders for the
// few kinds of object the tests need.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/engine/EngineReset.h"

namespace PhysicsTest {

using namespace Engine;

constexpr double kStep = 0.02;

// One line per contact message, "Name.OnTriggerEnter(Other)", plus the last collision seen.
struct ContactLog : Component {
    std::vector<std::string>* lines = nullptr;
    std::function<void(ContactLog&, const Collision&)> onCollisionEnter;
    std::function<void(ContactLog&, Collider*)> onTriggerEnter;
    std::vector<Collision> enters; // every collision enter, in order
    const Collision* EnterFrom(const Collider* other) const {
        for (const Collision& c : enters)
            if (c.collider.Get() == other) return &c;
        return nullptr;
    }

    void Note(const char* what, const std::string& other) {
        if (lines) lines->push_back(Name() + "." + what + "(" + other + ")");
    }
    static std::string NameOf(Collider* c) { return c ? c->Name() : std::string("null"); }
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        Note("OnCollisionEnter", NameOf(c.collider.Get()));
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision& c) override { Note("OnCollisionStay", NameOf(c.collider.Get())); }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", NameOf(c.collider.Get())); }
    void OnTriggerEnter(Collider* other) override {
        Note("OnTriggerEnter", NameOf(other));
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(Collider* other) override { Note("OnTriggerStay", NameOf(other)); }
    void OnTriggerExit(Collider* other) override { Note("OnTriggerExit", NameOf(other)); }
};

// Public, so table rows (lambdas given the fixture) can build their own objects.
class PhysicsFixture : public ::testing::Test {
public:
    PhysicsFixture() {
        TestSupport::ResetEngine(&world);
        world.time().fixedDeltaTime = kStep;
    }

    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.Frame(kStep);
    }

    GameObject* Object(const std::string& name, const Vector3& at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = at;
        return go;
    }
    BoxCollider* Box(const std::string& name, const Vector3& at, const Vector3& size = {1, 1, 1}) {
        auto* c = Object(name, at)->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& at, float radius = 0.5f) {
        auto* c = Object(name, at)->AddComponent<SphereCollider>();
        c->radius = radius;
        return c;
    }
    // A static floor whose top face is at y = 0.
    BoxCollider* Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {20, 1, 20}); }

    Rigidbody* Body(Collider* c, float mass = 1) {
        auto* rb = c->gameObject()->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    ContactLog* Log(Component* on) {
        auto* log = on->gameObject()->AddComponent<ContactLog>();
        log->lines = &lines;
        return log;
    }
    std::vector<std::string> Take() {
        auto out = lines;
        lines.clear();
        return out;
    }
    // Lines that are not stays, which repeat every step.
    std::vector<std::string> TakeChanges() {
        std::vector<std::string> out;
        for (auto& l : Take())
            if (l.find("Stay") == std::string::npos) out.push_back(l);
        return out;
    }

    PhysicsSystem& physics() { return PhysicsSystem::Of(world); }

    World world;
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

inline Lines ErrorLines(const LogCapture& cap) {
    Lines out;
    for (const LogLine& l : cap.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

} // namespace PhysicsTest
