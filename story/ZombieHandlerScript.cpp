/*
 * Drives the chaser each frame from whether FOVDetection sees the player: it runs at the player in
 * sight, drops back to walking when sight is lost, and catches by distance. Update works through
 * its steps in order, sharing the `running`, `walking` and `over` flags, and Catch sets `over`,
 * which turns the later frames into holding the camera on the look-at point. Catch also schedules
 * ApplyDead, which marks the player walker dead. LevelPath stands apart: Awake hands it to the
 * waypoint mover, which asks it for the current level's patrol path.
 */
#include "story/ZombieHandlerScript.h"

#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/FloatText.h"
#include "platform/core/Quaternion.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Transform.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "state/UiManager.h"
#include "story/FOVDetection.h"
#include "story/PlayerManager.h"
#include "story/StorModeManager.h"

namespace {

// std::atan2 and std::asin return radians, while the Euler angles here are given in degrees.
constexpr float kToDegrees = 180.0f / 3.14159265358979f;

// Shortest text that reads back as the same float ("1.2", "0", "3.75").
std::string Num(float v) {
    return Engine::ShortestText(v);
}

// With no FOVDetection registered the player counts as unseen, so the chaser neither runs nor
// catches.
bool InView() {
    const FOVDetection* sight = FOVDetection::instance.Get();
    return sight && sight->isInFov;
}

// One bit per cause, so `warnedPath` can hold several at once: 5 means the missing controller and
// the missing WaypointPath have both been reported, and a missing `wayPoint` has not.
enum WarnedPath : unsigned { kNoManager = 1, kNoWayPoint = 2, kNoPathThere = 4 };

} // namespace

void ZombieHandlerScript::Awake() {
    instance = this;
    over = false;
    // The mover's path is the level's: handed over here, so the navigation layer knows nothing of
    // story levels. A provider content set on purpose is left alone.
    if (auto* mover = GetComponent<Engine::WaypointMover>(); mover && !mover->pathProvider)
        mover->pathProvider = &ZombieHandlerScript::LevelPath;
}

void ZombieHandlerScript::OnEnable() {
    // References already set are kept, so content may assign the agent beforehand, and enabling
    // again does not search for one that is still there.
    if (!agent) agent = GetComponent<Engine::NavMeshAgent>();
    if (!animator_) animator_ = GetComponent<Engine::Animator>();
    if (!agent && !warnedAgent_) {
        warnedAgent_ = true;
        Engine::Debug::LogWarning("ZombieHandlerScript on '" + Name() +
                                  "': no NavMeshAgent on its object; it cannot move");
    }
}

void ZombieHandlerScript::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("target", target);
    fields.Need("UI", UI);
    fields.Need("Pausebutton", Pausebutton);
    fields.Need("LookAtPointForGameOver", LookAtPointForGameOver);
    fields.Need("sml", sml);
}

void ZombieHandlerScript::Trigger(const char* name) {
    // Without an animator the trigger is dropped, but the caller's flags and speed still change,
    // so the chase works unanimated.
    if (Engine::Animator* a = animator_.Get()) a->SetTrigger(name);
}

void ZombieHandlerScript::Update() {
    Engine::NavMeshAgent* a = agent.Get();
    if (!a) return; // said once when enabled
    Engine::GameObject* player = target.Get();

    // 1. The level is about to be won by a collect: the chaser stands, unless it sees the player. Not
    // switched off and on again within the frame when it does: that would drop the agent's speed
    // every frame and turn the chase into a crawl.
    if (const PlayerManager* manager = PlayerManager::instance.Get();
        manager && manager->levelCompleteCheck && !InView())
        a->SetEnabled(false);

    // 2. In sight: after the player, turning only about the vertical axis.
    if (InView() && player) {
        // Undoes step 1 from an earlier frame, when the chaser was standing because the last
        // object had been collected, and comes before the new destination is given.
        a->SetEnabled(true);
        const Engine::Vector3 at = player->transform().Position();
        a->SetDestination(at);
        const Engine::Vector3 own = transform().Position();
        // Height is left out so the chaser stays upright. A player at dx = 1, dz = 0 gives a yaw
        // of 90 degrees. Within a millionth of a metre there is no direction to take, and the old
        // heading is kept rather than snapping to 0.
        const float dx = at.x - own.x, dz = at.z - own.z;
        if (dx * dx + dz * dz > 1e-12f)
            transform().SetRotation(Engine::Quaternion::Euler(0, std::atan2(dx, dz) * kToDegrees, 0));
    }

    // 3. One of: begin the run, fall back to walking, or the catch test.
    if (!running && InView() && !over) {
        // The flags change with the trigger, so "run" is sent once per sighting and not every
        // frame. Being an else-if chain, the frame that begins the run does not test for a catch;
        // the next one in sight does.
        Engine::Debug::Log("runing");
        running = true;
        walking = false;
        Trigger("run");
        a->speed = kRunSpeed;
    } else if (!walking && running && !InView() && !over) {
        // Needs `running`, so "walk" follows a run that has lost sight of the player and is not
        // sent at the start, when the chaser is already walking.
        running = false;
        walking = true;
        Trigger("walk");
        a->speed = kWalkSpeed;
    } else if (InView() && player) {
        // Straight-line distance, height included. With a stopping distance of 1.2 the limit is
        // 1.201: a player at 1.2005 is caught, one at 1.202 is not.
        const float distance =
            Engine::Vector3::Distance(transform().Position(), player->transform().Position());
        if (distance <= a->stoppingDistance + kCatchSlack) Catch();
    }

    // 4. Caught: the player's view stays on the look-at point until the level-failed panel.
    if (over) {
        // Reached in the same Update as the catch, since Catch has just set `over`, and repeated
        // every frame so the view follows the point if it or the camera moves.
        if (const Engine::GameObject* point = LookAtPointForGameOver.Get()) {
            if (!camera_) camera_ = Engine::Camera::main();
            if (Engine::Camera* camera = camera_.Get()) {
                Engine::Transform& view = camera->transform();
                const Engine::Vector3 to = point->transform().Position() - view.Position();
                const float length = to.Magnitude();
                // A camera sitting on the point has no direction to look in, and dividing by its
                // length would spoil the rotation.
                if (length > 1e-6f) {
                    const Engine::Vector3 f = to * (1.0f / length);
                    const float yaw = std::atan2(f.x, f.z) * kToDegrees;
                    // Rounding can push f.y slightly past 1, where asin gives NaN, hence the
                    // clamp. The sign is turned over so that a point below the camera gives a
                    // positive pitch: f.y = -0.5 becomes 30 degrees.
                    const float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * kToDegrees;
                    view.SetRotation(Engine::Quaternion::Euler(pitch, yaw, 0));
                }
            }
        }
        // Done whether or not a look-at point is set, so the player's own look no longer competes
        // for the view.
        if (Engine::MouseLook* look = sml.Get()) look->SetEnabled(false);
    }
}

void ZombieHandlerScript::Catch() {
    // The agent must exist here; Update, the caller, returns early without one.
    Engine::NavMeshAgent& a = *agent;
    Engine::Debug::Log("zombie is sttoped......" + Num(a.remainingDistance()) + "--" +
                       Num(a.stoppingDistance));
    Trigger("attack");
    over = true;
    if (UI) UI->SetActive(false);
    // With both flags down and `over` set, neither the run nor the walk branch of Update can fire
    // and replace the attack animation.
    running = false;
    walking = false;
    a.Stop();
    if (Pausebutton) Pausebutton->SetActive(false);
    Invoke("ApplyDead", kApplyDeadDelay, [this] { ApplyDead(); });
}

void ZombieHandlerScript::ApplyDead() {
    if (Engine::PlayerWalker* walker = Engine::PlayerWalker::instance.Get())
        walker->dead = true;
    else
        Engine::Debug::LogWarning("ZombieHandlerScript on '" + Name() +
                                  "': no player walker; the caught player does not fall");
}

// Raises the failure directly, without going through the player walker as a catch does.
void ZombieHandlerScript::GameOver() {
    if (UiManager* flow = UiManager::Instance.Get())
        flow->OnLevelFailed.Invoke();
    else
        Engine::Debug::LogWarning("ZombieHandlerScript: no UiManager in the scene; the level cannot end");
}

void ZombieHandlerScript::LevelComleted() {
    if (UiManager* flow = UiManager::Instance.Get())
        flow->OnLevelCompleted.Invoke();
    else
        Engine::Debug::LogWarning("ZombieHandlerScript: no UiManager in the scene; the level cannot end");
}

// A touch is only logged; catching depends on sight and distance in Update.
void ZombieHandlerScript::OnCollisionEnter(const Engine::Collision& collision) {
    if (const Engine::GameObject* other = collision.gameObject.Get()) Engine::Debug::Log(other->tag);
}

Engine::WaypointPath* ZombieHandlerScript::LevelPath() {
    auto warnOnce = [](WarnedPath cause, const std::string& text) {
        if (ZombieHandlerScript::warnedPath & cause) return;
        ZombieHandlerScript::warnedPath |= cause;
        Engine::Debug::LogWarning("ZombieHandlerScript: " + text + "; the chaser has no patrol path");
    };
    // Each lookup needs the one before it: controller, level record, `wayPoint` object, then the
    // WaypointPath on it. The first that is absent ends the search with null.
    const StorModeManager* manager = StorModeManager::instance.Get();
    if (!manager) {
        warnOnce(kNoManager, "no story level controller");
        return nullptr;
    }
    const LevelSetting* level = manager->CurrentLevel(); // says itself when the level has no record
    if (!level) return nullptr;
    const Engine::GameObject* holder = level->wayPoint.Get();
    if (!holder) {
        // `lvlnumber` counts from 0, so 2 is reported as level 3.
        warnOnce(kNoWayPoint, "level " + std::to_string(manager->lvlnumber + 1) + " has no 'wayPoint'");
        return nullptr;
    }
    Engine::WaypointPath* path = holder->GetComponent<Engine::WaypointPath>();
    if (!path)
        warnOnce(kNoPathThere, "the 'wayPoint' '" + holder->name + "' of level " +
                                   std::to_string(manager->lvlnumber + 1) + " carries no WaypointPath");
    return path;
}
