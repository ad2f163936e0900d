/*
 * Steers the player's view and feet through queued input, then reads back where they ended up.
 * Both entry points find an enabled MouseLook, work out a yaw from the offset to where they are
 * heading and let TurnBy convert degrees into look movement. Queued input is followed by the
 * caller's runFrame, so angles and positions are read afresh after it. Walking repeats this each
 * frame towards the next path corner, with W held from the first step until the loop ends.
 */
#include "app/DriverWalk.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"

namespace App {

namespace {

constexpr float kToDeg = 180.0f / 3.14159265358979f;
constexpr float kCornerMetres = 0.2f;   // close enough to a turn of the path to head for the next one
constexpr float kSnapMetres = 2.0f;     // how far the target's floor point may lie from the target
constexpr double kStuckSeconds = 1.0;   // no headway for this long: blocked
constexpr float kHeadwayMetres = 0.05f; // gained along the path; less in kStuckSeconds is none

Engine::MouseLook* FindLook(Engine::World& world) {
    Engine::MouseLook* found = nullptr;
    world.VisitObjects(false, [&](Engine::GameObject* go) {
        if (auto* l = go->GetComponent<Engine::MouseLook>(); l && l->IsActiveAndEnabled()) found = l;
        return found != nullptr;
    });
    return found;
}

// Distance on the floor plane with height left out: (0,0,0) to (3,9,4) is 5. An object up on a
// shelf can thus count as reached from the floor below it.
float Across(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string Vec(const Engine::Vector3& v) {
    return "[" + JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z) + "]";
}

// Look movement (pixels) that turns the view by these degrees.
bool TurnBy(Engine::World& world, const Engine::MouseLook& look, float yawDegrees, float pitchDegrees) {
    const float s = look.sensitivity;
    // Negated so that a NaN sensitivity is refused along with zero, before the divisions below. At
    // sensitivity 2, a yaw of 30 degrees queues 15 pixels.
    if (!(std::fabs(s) > 1e-6f) || !std::isfinite(s)) return false;
    const float dy = (look.invertY ? -pitchDegrees : pitchDegrees) / s;
    Engine::Input::System(world).QueueLook({yawDegrees / s, dy});
    return true;
}

} // namespace

std::string LookAtObject(Engine::World& world, const Engine::GameObject& target,
                         const std::function<void()>& runFrame, JsonObject& out) {
    Engine::MouseLook* look = FindLook(world);
    if (!look) return "look-at: no first-person view in the scene";
    const Engine::GameObject* eyeNode = look->cameraNode.Get();
    const Engine::Vector3 eye = (eyeNode ? eyeNode : look->gameObject())->transform().Position();
    const Engine::Vector3 d = target.transform().Position() - eye;
    const float flat = std::hypot(d.x, d.z);
    if (!(flat > 1e-4f) && !(std::fabs(d.y) > 1e-4f)) return "look-at: '" + target.name + "' is at the eye";
    // Yaw 0 faces +z and 90 faces +x, hence x before z.
    const float yaw = std::atan2(d.x, d.z) * kToDeg;
    const float pitch = std::atan2(d.y, flat) * kToDeg;
    if (pitch < look->minimumPitch - 1e-3f || pitch > look->maximumPitch + 1e-3f)
        return "look-at: '" + target.name + "' is beyond the view's tilt (" + JsonNumber(pitch) + " degrees)";
    // The remainder picks the shorter way round: from yaw 170 to -170 the difference is -340,
    // which becomes a turn of 20.
    if (!TurnBy(world, *look, std::remainder(yaw - look->yaw(), 360.0f), pitch - look->pitch()))
        return "look-at: the view does not turn (sensitivity " + JsonNumber(look->sensitivity) + ")";
    runFrame();
    out.Num("yaw", look->yaw()).Num("pitch", look->pitch());
    return {};
}

std::string WalkToObject(Engine::World& world, const Engine::GameObject& target, float arrive,
                         long long maxFrames, const std::function<void()>& runFrame, JsonObject& out) {
    Engine::MouseLook* look = FindLook(world);
    if (!look) return "walk-to: no first-person player in the scene";
    Engine::Transform& feet = look->transform();
    Engine::Vector3 goal = target.transform().Position();
    Engine::NavMeshHit onFloor;
    if (Engine::NavMesh::SamplePosition(goal, onFloor, kSnapMetres)) goal = onFloor.position;
    std::vector<Engine::Vector3> corners;
    Engine::NavMeshPath path;
    // The first corner is dropped as the starting point. Either way `corners` ends up with at
    // least one entry, which the indexing below relies on.
    if (Engine::NavMesh::CalculatePath(feet.Position(), goal, path) && path.corners.size() > 1)
        corners.assign(path.corners.begin() + 1, path.corners.end());
    else
        corners = {goal};

    Engine::InputSystem& input = Engine::Input::System(world);
    size_t next = 0;
    // A player already in range succeeds without a key press or a frame, even when `maxFrames` is
    // 0.
    bool walking = false, arrived = Across(feet.Position(), goal) <= arrive;
    std::string error;
    // What is left of the path from `at`: to the next corner, then corner to corner.
    auto remaining = [&](const Engine::Vector3& at) {
        float sum = Across(at, corners[next]);
        for (size_t i = next + 1; i < corners.size(); ++i)
            sum += Across(corners[i - 1], corners[i]);
        return sum;
    };
    float best = remaining(feet.Position());
    double sinceHeadway = 0;
    long long frame = 0;
    for (; frame < maxFrames && !world.QuitRequested(); ++frame) {
        const Engine::Vector3 at = feet.Position();
        // Several close corners may be skipped in one frame, but the last is never passed, so
        // `next` stays a valid index. Skipping does not lengthen `remaining`, since the straight
        // line onward is no longer than the way through the corner.
        while (next + 1 < corners.size() && Across(at, corners[next]) < kCornerMetres)
            ++next;
        if (Across(at, goal) <= arrive) {
            arrived = true;
            break;
        }
        const Engine::Vector3 to = corners[next] - at;
        const float yaw = std::atan2(to.x, to.z) * kToDeg;
        if (!TurnBy(world, *look, std::remainder(yaw - look->yaw(), 360.0f), 0)) {
            error = "walk-to: the view does not turn";
            break;
        }
        if (!walking) {
            input.QueueKeyDown(Engine::KeyCode::W);
            walking = true;
        }
        runFrame();
        // Headway is measured on real time, so a frozen game (a result screen) reads as blocked too.
        sinceHeadway += world.time().unscaledDeltaTime;
        // Headway is what the walk has gained along the path: pacing round a spot it cannot reach
        // gains nothing, as a wall does.
        if (const float left = remaining(feet.Position()); left <= best - kHeadwayMetres) {
            // Lowered only after a gain of 0.05 m, so slow progress adds up: at 0.02 m a frame,
            // the third frame counts as headway.
            best = left;
            sinceHeadway = 0;
        } else if (sinceHeadway >= kStuckSeconds) {
            error = "walk-to: blocked";
            break;
        }
    }
    // Every way out of the loop passes here, so W does not stay down after a failure. The extra
    // frame lets the release take effect before the final position is read.
    if (walking) {
        input.QueueKeyUp(Engine::KeyCode::W);
        runFrame();
    }
    const float left = Across(feet.Position(), goal);
    out.Raw("position", Vec(feet.Position())).Num("distance", left);
    if (!arrived) {
        if (error.empty()) error = "walk-to: out of time";
        return error + " " + JsonNumber(left) + " m from '" + target.name + "' at " + Vec(feet.Position());
    }
    return {};
}

} // namespace App
