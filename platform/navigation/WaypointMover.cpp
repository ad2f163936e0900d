#include "platform/navigation/WaypointMover.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

void WaypointMover::OnEnable() {
    // Starting to move again: the provider is asked afresh on the next Update.
    moving_ = false;
    yielding_ = false;
}

bool WaypointMover::BeginMoving() {
    WaypointPath* chosen = pathProvider ? pathProvider() : nullptr;
    if (!chosen) chosen = path.Get();
    std::string problem;
    if (!chosen)
        problem = "has no path to follow (the path provider gave none and no path is set)";
    else if (chosen->Count() == 0)
        problem = "was given the path '" + chosen->gameObject()->name + "', which has no points";
    if (!problem.empty()) {
        if (!logged_)
            Debug::LogWarning("WaypointMover on '" + gameObject()->name + "' " + problem + "; it waits");
        logged_ = true;
        return false;
    }
    logged_ = false;
    // The same path again keeps its place: a mover disabled on the way to point 3 heads for point
    // 3 once more, while a different path starts from 0 going forward.
    if (active_.Get() != chosen) {
        index_ = 0;
        direction_ = 1;
        finished_ = false;
    }
    active_ = chosen;
    moving_ = true;
    yielding_ = false;
    HeadFor(index_);
    return true;
}

void WaypointMover::HeadFor(int index) {
    NavMeshAgent* agent = agent_.Get();
    index_ = index;
    agent->speed = speed;
    agent->SetDestination(active_->Point(index));
    // Read after SetDestination; taken earlier, the mover's own change could look like an outside
    // one and make it yield to itself.
    seenVersion_ = agent->destinationVersion();
}

bool WaypointMover::Reached() const {
    const NavMeshAgent& agent = *agent_.Get();
    if (agent.pathPending()) return false;
    Vector3 at = agent.transform().Position(), point = active_->Point(index_);
    float dx = at.x - point.x, dz = at.z - point.z;
    if (std::sqrt(dx * dx + dz * dz) <= reachTolerance) return true;
    // Stopped at the end of its path: as near as the surface or its stopping distance lets it get.
    return agent.hasPath() && agent.remainingDistance() <= std::max(agent.stoppingDistance, 0.0f) + 1e-3f;
}

void WaypointMover::Advance() {
    int n = active_->Count();
    if (onPointReached) onPointReached(index_);
    switch (loopType) {
    case WaypointLoop::Loop:
        index_ = (index_ + 1) % n;
        break;
    case WaypointLoop::PingPong:
        // A lone point has nowhere to turn: the flip below would lead to index -1.
        if (n == 1) break;
        // Of three points, going up from 2 would give 3, so the direction flips and the next is 1.
        if (index_ + direction_ < 0 || index_ + direction_ >= n) direction_ = -direction_;
        index_ += direction_;
        break;
    case WaypointLoop::Once:
        if (index_ + 1 >= n)
            finished_ = true;
        else
            ++index_;
        break;
    }
}

void WaypointMover::Update() {
    if (!agent_) agent_ = GetComponent<NavMeshAgent>();
    NavMeshAgent* agent = agent_.Get();
    if (!agent) {
        if (!logged_)
            Debug::LogWarning("WaypointMover on '" + gameObject()->name + "' has no NavMeshAgent to walk");
        logged_ = true;
        return;
    }
    if (!agent->Enabled() || !agent->gameObject()->ActiveInHierarchy()) return;
    if (moving_ && (!active_ || active_->Count() == 0)) moving_ = false; // the path went away
    if (!moving_) {
        BeginMoving();
        return;
    }
    if (agent->destinationVersion() != seenVersion_) {
        // Someone else steers the agent (a chase): hands off until they are done with it.
        seenVersion_ = agent->destinationVersion();
        yielding_ = true;
        quiet_ = 0;
        return;
    }
    if (yielding_) {
        quiet_ += world().time().deltaTime;
        // As in Reached(): an agent at rest at its stopping distance may be a rounding error beyond it.
        bool done = !agent->pathPending() &&
                    (!agent->hasPath() ||
                     agent->remainingDistance() <= std::max(agent->stoppingDistance, reachTolerance) + 1e-3f);
        if (done && quiet_ >= resumeDelay && !agent->isStopped()) {
            yielding_ = false;
            if (!finished_) HeadFor(index_);
        }
        return;
    }
    if (finished_ || agent->isStopped()) return;
    if (index_ >= active_->Count()) index_ = 0;
    if (!agent->hasPath() && !agent->pathPending()) {
        HeadFor(index_); // the agent lost its way (a new bake, or it could not plan yet)
        return;
    }
    if (Reached()) {
        Advance();
        if (!finished_) HeadFor(index_);
    }
}

} // namespace Engine
