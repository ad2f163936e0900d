/*
 * Keeps an object on the baked surface and walks it along a planned path, one frame at a time. A
 * request only records its target and marks it pending; Update then checks for a surface, forgets
 * a place that belongs to an older bake, finds the agent's place, plans, moves, writes the node
 * position and turns, in that order. The shared state is the surface point with its polygon, and
 * the node's position is derived from it.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {

namespace {

constexpr float kRadToDeg = 57.2957795f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Height is left out, so path lengths, speed and stopping distance are measured over the ground: a
// corner 3 m along and 4 m up counts as 3 m away.
float DistXZ(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string Point(const Vector3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

} // namespace

std::string NavMeshAgent::Who() const {
    return "NavMeshAgent on '" + gameObject()->name + "'";
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Finite(target)) {
        Debug::LogWarning(Who() + ": SetDestination with a point that is not a number; ignored");
        return false;
    }
    // Kept even with no surface yet (a scene builder may bake after placing its agents).
    requested_ = target;
    hasRequest_ = true;
    // The old path and the current speed stay until Plan replaces the path, so a new target given
    // while walking does not restart the agent from rest.
    pending_ = true;
    ++destinationVersion_;
    return NavigationSystem::Of(world()).Surface() != nullptr;
}

Vector3 NavMeshAgent::destination() const {
    // While a request is pending, the last corner still belongs to the previous target, so it is
    // passed over.
    if (hasPath_ && !pending_ && !path_.corners.empty()) return path_.corners.back();
    if (hasRequest_) return requested_;
    return placed_ ? surfacePos_ : transform().Position();
}

// Adds the piece up to the next corner to the whole legs after it: from x 0 with corners left at x
// 2 and x 5 it gives 2 + 3 = 5.
float NavMeshAgent::RemainingAlongPath() const {
    if (nextCorner_ >= path_.corners.size()) return 0;
    float d = DistXZ(surfacePos_, path_.corners[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
        d += DistXZ(path_.corners[i - 1], path_.corners[i]);
    return d;
}

float NavMeshAgent::remainingDistance() const {
    if (pending_) return DistXZ(placed_ ? surfacePos_ : transform().Position(), requested_);
    return hasPath_ ? RemainingAlongPath() : 0;
}

void NavMeshAgent::SetIsStopped(bool value) {
    stopped_ = value;
    if (value) {
        velocity_ = {};
        currentSpeed_ = 0;
    }
}

// The stopped flag and the place on the surface are kept, so a stopped agent given a new
// destination plans it but waits for Resume.
void NavMeshAgent::ResetPath() {
    hasPath_ = pending_ = hasRequest_ = false;
    path_.Clear();
    nextCorner_ = 0;
    velocity_ = {};
    currentSpeed_ = 0;
    ++destinationVersion_;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem& nav = NavigationSystem::Of(world());
    const NavMeshData* surface = nav.Surface();
    NavMeshHit near = surface && Finite(position) ? surface->FindNearest(position, nav.Settings().agentHeight)
                                                  : NavMeshHit{};
    if (!near.hit) {
        Debug::LogWarning(Who() + ": cannot warp to " + Point(position) + ", no walkable surface is near it");
        return false;
    }
    // Runs only once a place is found, so a failed warp leaves path and position as they were.
    ResetPath();
    // Without this the next Update could take the fresh place for one from an older bake and
    // search again.
    meshVersion_ = nav.Version();
    surfacePos_ = near.position;
    poly_ = near.polygon;
    placed_ = true;
    loggedNotPlaced_ = false;
    Write();
    return true;
}

void NavMeshAgent::OnDisable() {
    velocity_ = {};
    currentSpeed_ = 0;
}

// Finds the agent's place on the surface: where its node is, unless that is where the agent itself
// left it (then its own surface point, which keeps the exact height and polygon).
bool NavMeshAgent::Place(const NavMeshData& surface, float snapDistance) {
    Vector3 node = transform().Position();
    // An exact match with the last written position means nobody moved the node; any difference
    // makes the agent look for its place anew.
    if (placed_ && poly_ >= 0 && node == written_) return true;
    Vector3 feet = node - Vector3::Up() * baseOffset;
    int poly = Finite(feet) ? surface.Locate(feet, poly_) : -1;
    if (poly >= 0) {
        surfacePos_ = {feet.x, surface.HeightAt(poly, feet.x, feet.z), feet.z};
    } else {
        NavMeshHit near = Finite(feet) ? surface.FindNearest(feet, snapDistance) : NavMeshHit{};
        if (!near.hit) {
            if (!loggedNotPlaced_)
                Debug::LogWarning(Who() + ": " + Point(node) +
                                  " is not on or near the walkable surface; it waits there");
            loggedNotPlaced_ = true;
            // With no polygon the shortcut above is closed, so the search is repeated on each
            // Update until the node is near the surface.
            poly_ = -1;
            return false;
        }
        poly = near.polygon;
        surfacePos_ = near.position;
    }
    poly_ = poly;
    placed_ = true;
    loggedNotPlaced_ = false;
    Write();
    return true;
}

void NavMeshAgent::Plan(const NavMeshData& surface) {
    // Cleared before the outcome is known, so a target without a path is tried once and not every
    // frame.
    pending_ = false;
    surface.CalculatePath(poly_, surfacePos_, requested_, path_);
    hasPath_ = path_.status != NavMeshPathStatus::Invalid && !path_.corners.empty();
    // The first corner is treated as the start, so walking aims at the second; a path of one
    // corner aims at that one.
    nextCorner_ = path_.corners.size() > 1 ? 1 : 0;
    if (path_.status == NavMeshPathStatus::Partial) {
        if (!loggedOffSurface_)
            Debug::LogWarning(
                Who() + ": the destination " + Point(requested_) +
                " is off the walkable surface or out of reach; going to the nearest point it can reach " +
                Point(path_.corners.back()));
        loggedOffSurface_ = true;
    } else if (path_.status == NavMeshPathStatus::Complete) {
        loggedOffSurface_ = false;
    }
}

void NavMeshAgent::Move(const NavMeshData& surface, float dt) {
    float remaining = RemainingAlongPath();
    float stop = std::max(stoppingDistance, 0.0f);
    if (remaining <= stop || nextCorner_ >= path_.corners.size()) {
        velocity_ = {};
        currentSpeed_ = 0;
        return;
    }
    float top = std::isfinite(speed) ? std::max(speed, 0.0f) : 0;
    float accel = std::isfinite(acceleration) ? acceleration : 0;
    float wanted = top;
    // Braking curve: from this speed the agent can still stop in the distance left.
    if (autoBraking && accel > 0) wanted = std::min(wanted, std::sqrt(2 * accel * (remaining - stop)));
    if (accel > 0)
        currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + accel * dt)
                                               : std::max(wanted, currentSpeed_ - accel * dt);
    else
        currentSpeed_ = wanted;

    float travel = currentSpeed_ * dt;
    bool arrives = travel >= remaining - stop;
    if (arrives) travel = remaining - stop;
    Vector3 pos = surfacePos_, heading;
    // One frame can pass several corners: a travel of 3 with corners 1 m and 5 m along the way
    // spends 1 on the first leg and 2 on the second.
    while (travel > 0 && nextCorner_ < path_.corners.size()) {
        const Vector3& corner = path_.corners[nextCorner_];
        float d = DistXZ(pos, corner);
        // A corner that is practically reached gives no direction and would divide by zero, so the
        // heading of the leg before is kept.
        if (d > 1e-6f) heading = Vector3{corner.x - pos.x, 0, corner.z - pos.z} / d;
        if (travel >= d) {
            pos = corner;
            travel -= d;
            ++nextCorner_;
        } else {
            pos += heading * travel;
            travel = 0;
        }
    }
    int poly = surface.Locate(pos, poly_);
    if (poly < 0) { // on a boundary, by rounding: the nearest surface point is a hair away
        NavMeshHit near = surface.FindNearest(pos, 0.5f);
        if (near.hit) poly = near.polygon;
    }
    // If both lookups fail the previous polygon stays; Place has made sure that it is valid, and
    // HeightAt needs one.
    if (poly >= 0) poly_ = poly;
    // The heading is level, so the height has to be read from the surface after the step.
    pos.y = surface.HeightAt(poly_, pos.x, pos.z);
    surfacePos_ = pos;
    if (arrives) {
        velocity_ = {};
        currentSpeed_ = 0;
    } else {
        velocity_ = heading * currentSpeed_;
    }
}

void NavMeshAgent::Face(float dt) {
    Vector3 v = velocity_;
    if (v.x * v.x + v.z * v.z < 1e-8f) return;
    Vector3 f = transform().Forward();
    float current = std::atan2(f.x, f.z) * kRadToDeg;
    float target = std::atan2(v.x, v.z) * kRadToDeg;
    // Brings the difference into -180..180 so that the turn takes the short way: from 170 to -170
    // degrees is -340, which becomes 20.
    float delta = std::remainder(target - current, 360.0f);
    float step = std::isfinite(angularSpeed) ? std::max(angularSpeed, 0.0f) * dt : 0;
    float turn = std::clamp(delta, -step, step);
    transform().SetRotation(Quaternion::Euler(0, current + turn, 0));
}

void NavMeshAgent::Write() {
    written_ = surfacePos_ + Vector3::Up() * baseOffset;
    transform().SetPosition(written_);
    // Rounding on the way through a parent would otherwise look to Place like a move made by code.
    written_ = transform().Position(); // as it reads back through the parents
}

void NavMeshAgent::Update() {
    NavigationSystem& nav = NavigationSystem::Of(world());
    const NavMeshData* surface = nav.Surface();
    if (!surface) {
        velocity_ = {};
        if (hasRequest_ && !loggedNoSurface_)
            Debug::LogWarning(Who() +
                              ": there is no walkable surface (bake one first); it stays where it is");
        loggedNoSurface_ = hasRequest_;
        return;
    }
    loggedNoSurface_ = false;
    if (meshVersion_ != nav.Version()) {
        // A new bake: polygon numbers mean nothing any more; find the place and the way again.
        meshVersion_ = nav.Version();
        poly_ = -1;
        placed_ = false;
        // A target already reached is planned again too, since only ResetPath withdraws a request.
        if (hasPath_ || hasRequest_) pending_ = hasRequest_;
        hasPath_ = false;
    }
    if (!Place(*surface, std::max(nav.Settings().agentHeight, 1.0f))) {
        velocity_ = {};
        return;
    }
    if (pending_) Plan(*surface);
    // Tested after placing and planning, so a stopped agent still follows the surface and has its
    // path ready for Resume.
    if (!hasPath_ || stopped_) {
        velocity_ = {};
        currentSpeed_ = 0;
        return;
    }
    auto dt = static_cast<float>(world().time().deltaTime);
    // Leaves velocity and speed untouched, so a paused agent goes on at the pace it had.
    if (dt <= 0) return;
    Move(*surface, dt);
    Write();
    if (updateRotation) Face(dt);
}

} // namespace Engine
