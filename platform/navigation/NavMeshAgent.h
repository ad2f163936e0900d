#pragma once
// Walks its object over the world's walkable surface (NavMesh::Bake first). Give it a destination; on
// its next Update it plans a straight path and then moves along it every frame at up to `speed`,
// speeding up and braking at `acceleration`, until it is within `stoppingDistance` of the end. The
// object is kept on the surface (its origin `baseOffset` above it) and, with `updateRotation`, turns
// about the vertical axis towards where it is going at `angularSpeed`.
//
//   auto* agent = chaser->AddComponent<Engine::NavMeshAgent>();
//   agent->speed = 2;
//   agent->stoppingDistance = 1.2f;
//   agent->SetDestination(player->transform().Position());
//   if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance) { /* there */ }
//
// A destination off the surface, or on a part the agent cannot reach, takes it to the nearest point it
// can reach, with one log line (not repeated while later destinations stay off it). Stop() holds it
// where it is and keeps the path; Resume() goes on along it. A disabled agent does not move and keeps
// its place and path. Moving the object from code is allowed: the agent carries on from where it is put
// (Warp also drops the path). Movement runs on scaled time, so a time scale of 0 freezes agents.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/navigation/NavMeshData.h"

namespace Engine {

class NavMeshAgent : public Component {
public:
    // Designer fields.
    float speed = 3.5f;         // metres per second
    float angularSpeed = 120;   // degrees per second
    float acceleration = 8;     // metres per second squared; 0 or less changes speed at once
    float stoppingDistance = 0; // metres short of the destination at which it stops
    float baseOffset = 0;       // metres from the surface up to the object's origin
    bool autoBraking = true;    // slow down in time to stop at the destination
    bool updateRotation = true;

    // Plans a path on the next Update (pathPending until then). False when the target is not a number
    // (ignored, with a log line) or the world has no surface yet (kept until one is baked; an Update
    // without one logs one line).
    bool SetDestination(const Vector3& target);
    // The end of the planned path (on the surface), else the last target asked for, else where it is.
    Vector3 destination() const;
    // Metres left along the path; while pending, the straight distance to the target; 0 with no path.
    float remainingDistance() const;
    bool pathPending() const { return pending_; }
    bool hasPath() const { return hasPath_; }
    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    Vector3 velocity() const { return velocity_; } // metres per second, across the ground
    bool isOnNavMesh() const { return poly_ >= 0; }

    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool value);
    void Stop() { SetIsStopped(true); }
    void Resume() { SetIsStopped(false); }
    // Drops the path; the agent stands where it is.
    void ResetPath();
    // Puts the agent on the surface point nearest `position` (within the agent's height) and drops the
    // path. False, with a log line, when no surface is that near.
    bool Warp(const Vector3& position);

    // Counts every SetDestination, ResetPath and Warp, so that a component that steers this agent can
    // tell whether someone else has given it a destination since it last did.
    uint32_t destinationVersion() const { return destinationVersion_; }

    void Update() override;
    void OnDisable() override;

private:
    bool Place(const NavMeshData& surface, float snapDistance);
    void Plan(const NavMeshData& surface);
    void Move(const NavMeshData& surface, float dt);
    void Face(float dt);
    void Write();
    float RemainingAlongPath() const;
    std::string Who() const;

    Vector3 requested_;
    bool hasRequest_ = false;
    bool pending_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
    NavMeshPath path_;
    size_t nextCorner_ = 0;
    Vector3 velocity_;
    float currentSpeed_ = 0;

    Vector3 surfacePos_; // on the surface
    Vector3 written_;    // the node position last written, to notice moves made by code
    bool placed_ = false;
    int poly_ = -1;
    uint32_t meshVersion_ = 0;
    uint32_t destinationVersion_ = 0;
    bool loggedOffSurface_ = false;
    bool loggedNoSurface_ = false;
    bool loggedNotPlaced_ = false;
};

} // namespace Engine
