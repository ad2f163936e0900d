#pragma once
// Walks the NavMeshAgent on its own object along a WaypointPath: point 0, 1, 2, ... then round again
// (Loop), back again (PingPong) or stop at the last (Once). A point counts as reached within
// `reachTolerance` across the ground, or when the agent has stopped at the end of its path (a point off
// the surface, or nearer than the agent's stopping distance).
//
// Where the path comes from: each time the mover starts moving (its first Update after it is enabled
// or its object activated), it asks `pathProvider`; when that is unset or gives nothing it uses `path`.
// With neither (or a path with no points) it logs one line and keeps asking each frame, quietly.
//
// Sharing the agent: the mover gives the agent its speed and destination only while patrolling. When
// other code sets the agent's destination (SetDestination, ResetPath or Warp from anyone else), the
// mover yields: it leaves speed and destination alone until the agent has reached that destination
// and nobody has set another for `resumeDelay` seconds, then it heads on to the point it was going
// to. It never moves a stopped or disabled agent.
//
//   auto* mover = chaser->AddComponent<Engine::WaypointMover>();   // next to its NavMeshAgent
//   mover->pathProvider = [] { return level.wayPoint->GetComponent<Engine::WaypointPath>(); };
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/WaypointPath.h"

namespace Engine {

enum class WaypointLoop : uint8_t { Loop, PingPong, Once };

class WaypointMover : public Component {
public:
    // Designer fields.
    Ref<WaypointPath> path;                      // used when the provider gives nothing
    std::function<WaypointPath*()> pathProvider; // asked each time the mover starts moving
    WaypointLoop loopType = WaypointLoop::Loop;
    float speed = 2;             // metres per second, given to the agent while patrolling
    float reachTolerance = 0.5f; // metres
    float resumeDelay = 1;       // seconds of game time without outside destinations before patrolling on
    std::function<void(int)> onPointReached; // called with the index of each point reached

    WaypointPath* activePath() const { return active_.Get(); }
    int currentIndex() const { return index_; } // the point it is heading to
    bool isPatrolling() const { return moving_ && !yielding_ && !finished_; }
    bool isYielding() const { return yielding_; }
    bool isFinished() const { return finished_; } // Once, at the last point

    void OnEnable() override;
    void Update() override;

private:
    bool BeginMoving();
    void HeadFor(int index);
    bool Reached() const;
    void Advance();

    Ref<WaypointPath> active_;
    Ref<NavMeshAgent> agent_;
    bool moving_ = false;
    bool yielding_ = false;
    bool finished_ = false;
    bool logged_ = false;
    int index_ = 0;
    int direction_ = 1;
    uint32_t seenVersion_ = 0; // the agent's destination version as the mover last saw or set it
    double quiet_ = 0;         // seconds since someone else last set the agent's destination
};

} // namespace Engine
