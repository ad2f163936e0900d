#pragma once
// Small marked scenes for the navigation tests: boxes as floors and walls, a bake, agents, and a clock
// stepped in 20 ms frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"

namespace NavTest {

using namespace Engine;

constexpr double kFrame = 0.02;

inline float DistXZ(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A world and its builders; a plain struct so a table of cases can make one per row.
struct NavScene {
    GameObject* Box(const std::string& name, const Vector3& centre, const Vector3& size,
                    NavMeshArea area = NavMeshArea::Walkable) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = centre;
        go->AddComponent<BoxCollider>()->size = size;
        go->AddComponent<NavMeshModifier>()->area = area;
        return go;
    }
    // A 20 x 20 m floor whose top is y = 0, centred on the origin.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // A wall 0.4 m thick along x = 0 from z = -10 up to `gapFrom`, leaving a gap from there to z = 10.
    GameObject* WallWithGap(float gapFrom = 6) {
        float length = gapFrom + 10;
        return Box("Wall", {0, 1, -10 + length / 2}, {0.4f, 2, length}, NavMeshArea::Obstacle);
    }
    bool Bake(const NavMeshBuildSettings& s = {}) { return nav().Bake(world, s); }
    NavigationSystem& nav() { return NavigationSystem::Of(world); }
    const NavMeshData& surface() { return *nav().Surface(); }

    NavMeshAgent* Agent(const Vector3& at, const std::string& name = "Agent") {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = at;
        return go->AddComponent<NavMeshAgent>();
    }
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world.Frame(kFrame);
    }
    // Frames until `done` holds (true) or `seconds` pass (false).
    template <class F> bool PlayUntil(double seconds, F done) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            world.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    World world;
};

class NavFixture : public ::testing::Test, public NavScene {};

inline size_t WarningsContaining(const LogCapture& cap, const std::string& fragment) {
    size_t n = 0;
    for (const LogLine& l : cap.Lines())
        if (l.level != LogLevel::Info && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace NavTest
