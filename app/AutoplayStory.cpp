#include "app/AutoplayStory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameModes.h"
#include "story/DoorStateChecker.h"
#include "story/DoorTrigger.h"
#include "story/DovransEngine.h"
#include "story/FOVDetection.h"
#include "story/GarabageBin.h"
#include "story/Interactions.h"
#include "story/Keys.h"
#include "story/ObjectiveHandler.h"
#include "story/Pickupable.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"

namespace App {

using Engine::GameObject;
using Engine::Vector3;

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
constexpr float kChest = 1.2f;      // metres above the feet: where a sight ray finds the player
constexpr float kReachStand = 1.2f; // metres across the ground from an object to take it
constexpr double kStepSeconds = 0.4;
constexpr int kTries = 4;         // plays of a level before the demo gives up on it
constexpr float kSeenDetour = 40; // metres a way in the chaser's sight counts as longer
constexpr float kNear = 3;        // metres from the chaser's eye that count as in its sight, any way round
constexpr float kFar = 6;         // metres from the chaser beyond which the demo's patience may run out
constexpr double kPatience = 12;  // seconds of game time the demo keeps out of the chaser's way at most

float Flat(const Vector3& v) {
    return std::hypot(v.x, v.z);
}

std::string Number(double v) {
    // printf rather than to_chars: the browser build's library has no floating-point to_chars.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Place(const Vector3& v) {
    return "(" + Number(v.x) + ", " + Number(v.z) + ")";
}

bool Alive(const Engine::Ref<GameObject>& ref) {
    GameObject* go = ref.Get();
    return go && go->ActiveInHierarchy();
}

// The surface the paths are planned on, or null in a scene without one.
const Engine::NavMeshData* Surface(Engine::World& world) {
    return Engine::NavigationSystem::Of(world).Surface();
}

} // namespace

// ---- the first-person moves ----

FirstPersonPilot::FirstPersonPilot(Driver& driver, GameApp& app, std::ostream& out)
    : driver_(driver), app_(app), out_(out) {}

CommandResult FirstPersonPilot::Run(std::vector<std::string> words) {
    return driver_.Execute(words);
}

void FirstPersonPilot::Frames(long long n) {
    if (n > 0) Run({"frames", std::to_string(n)});
}

Engine::MouseLook* FirstPersonPilot::Look() const {
    auto* mover = app_.world().FindObjectOfType<Engine::FirstPersonController>();
    return mover ? mover->gameObject()->GetComponent<Engine::MouseLook>() : nullptr;
}

bool FirstPersonPilot::Ready() const {
    Engine::MouseLook* look = Look();
    return look && look->IsActiveAndEnabled();
}

Vector3 FirstPersonPilot::Feet() const {
    Engine::MouseLook* look = Look();
    return look ? look->transform().Position() : Vector3{};
}

Vector3 FirstPersonPilot::Eye() const {
    Engine::MouseLook* look = Look();
    if (!look) return {};
    if (GameObject* cam = look->cameraNode.Get()) return cam->transform().Position();
    return look->transform().Position() + Vector3{0, 1.6f, 0};
}

void FirstPersonPilot::Face(const Vector3& point, bool level) {
    Engine::MouseLook* look = Look();
    if (!look) return;
    const Vector3 d = point - Eye();
    if (Flat(d) < 1e-3f && level) return;
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    const float pitch = level ? 0 : std::atan2(d.y, Flat(d)) * kDegrees;
    const float turn = std::remainder(yaw - look->yaw(), 360.0f);
    const float tilt = pitch - look->pitch();
    if (std::fabs(turn) < 0.5f && std::fabs(tilt) < 0.5f) return;
    const float s = look->sensitivity > 0 ? look->sensitivity : 0.15f;
    Run({"look", Number(turn / s), Number((look->invertY ? -tilt : tilt) / s)});
}

bool FirstPersonPilot::Step(const Vector3& goal, float within, double seconds, bool run) {
    const Vector3 feet = Feet();
    Vector3 corner = goal;
    bool last = true;
    remaining_ = Flat(goal - feet);
    if (const Engine::NavMeshData* surface = Surface(app_.world())) {
        Engine::NavMeshPath path;
        if (surface->CalculatePath(feet, goal, path) != Engine::NavMeshPathStatus::Invalid &&
            path.corners.size() >= 2) {
            remaining_ = 0;
            for (size_t k = 1; k < path.corners.size(); ++k)
                remaining_ += Flat(path.corners[k] - path.corners[k - 1]);
            remaining_ += Flat(goal - path.corners.back());
            size_t i = 1;
            while (i + 1 < path.corners.size() && Flat(path.corners[i] - feet) < 0.25f)
                ++i;
            corner = path.corners[i];
            last = i + 1 == path.corners.size();
            // The nearest the surface comes to the goal is here already: no way on.
            if (last && Flat(corner - feet) < 0.1f && Flat(goal - feet) > within) return false;
        }
    }
    float distance = Flat(corner - feet);
    if (last) distance = std::min(distance, std::max(0.05f, Flat(goal - feet) - within * 0.5f));
    Face(corner, true);
    const double speed = run ? 5.0 : 2.5;
    const double frameTime = app_.frameTime;
    const long long frames = std::max(
        1LL, std::min(std::llround(seconds / frameTime), std::llround(distance / speed / frameTime)));
    const std::string time = Number(static_cast<double>(frames) * frameTime);
    if (!run || !Run({"stick", "0", "1", time}).ok) Run({"hold", "W", time});
    framesWalked += frames;
    return true;
}

bool FirstPersonPilot::WalkTo(const Vector3& goal, float within, const std::function<bool()>& check) {
    int stalls = 0, sinceBest = 0;
    float best = INFINITY;
    for (;;) {
        if (app_.world().QuitRequested() || !Ready()) return false;
        const Vector3 feet = Feet();
        if (Flat(goal - feet) <= within) return true;
        if (check && !check()) return false;
        const Vector3 before = Feet();
        if (!Step(goal, within, kStepSeconds, hurry)) return Flat(goal - Feet()) <= within;
        // Headway is the way left along the surface: round a wall the straight distance grows.
        if (remaining_ < best - 0.05f) {
            best = remaining_;
            sinceBest = 0;
        } else if (++sinceBest > 15) {
            if (verbose) out_ << "No headway towards " << Place(goal) << " from " << Place(Feet()) << "\n";
            return false;
        }
        if (Flat(Feet() - before) >= 0.05f) continue;
        // Not moving: a door still swinging open, or something in the way. Wait a moment; now and then
        // step back so a door's zone sees the player walk in again.
        if (++stalls % 3 == 0)
            Run({"hold", "S", "0.5"});
        else
            Frames(20);
    }
}

GameObject* FirstPersonPilot::UnderCrosshair(float reach) const {
    Engine::MouseLook* look = Look();
    GameObject* cam = look ? look->cameraNode.Get() : nullptr;
    if (!cam) return nullptr;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(cam->transform().Position(), cam->transform().Forward(), reach, hit,
                                  Engine::Physics::kAllLayers, Engine::QueryTriggerInteraction::Ignore))
        return nullptr;
    return hit.collider.Get() ? hit.collider->gameObject() : nullptr;
}

Vector3 FirstPersonPilot::AimPoint(const GameObject& object) {
    const Engine::Transform& t = object.transform();
    if (auto* box = object.GetComponent<Engine::BoxCollider>()) return t.TransformPoint(box->center);
    if (auto* ball = object.GetComponent<Engine::SphereCollider>()) return t.TransformPoint(ball->center);
    if (auto* capsule = object.GetComponent<Engine::CapsuleCollider>())
        return t.TransformPoint(capsule->center);
    return t.Position();
}

bool FirstPersonPilot::Collect(GameObject* object, const std::function<bool()>& check) {
    Engine::Ref<GameObject> ref(object);
    if (!Alive(ref)) return true;
    const Vector3 aim = AimPoint(*object);
    if (verbose) out_ << "Collecting " << object->name << " at " << Place(aim) << "\n";
    WalkTo(aim, kReachStand, check);
    for (int attempt = 0; attempt < 8 && Alive(ref); ++attempt) {
        if (check && !check()) return false;
        Face(AimPoint(*ref.Get()));
        Frames(1); // the use action looks in the frame after the view turned
        if (Run({"expect", "GrabButton", "active", "true"}).ok) {
            Run({"press", "GrabButton"});
            Frames(1); // taken objects leave at the end of the frame
            continue;
        }
        // Something stands between: come closer, or round it.
        if (Flat(aim - Feet()) > 0.7f)
            Step(aim, 0.5f, 0.3);
        else
            Run({"hold", attempt % 2 ? "A" : "D", "0.3"});
    }
    if (Alive(ref)) {
        if (verbose) out_ << "Could not take " << object->name << "\n";
        return false;
    }
    return true;
}

bool FirstPersonPilot::PickUp(GameObject* object, const std::function<bool()>& check) {
    Engine::Ref<GameObject> ref(object);
    Engine::MouseLook* look = Look();
    GameObject* cam = look ? look->cameraNode.Get() : nullptr;
    if (!Alive(ref) || !cam) return false;
    auto carried = [&] {
        auto* hands = app_.world().FindObjectOfType<Halvorn::Interactions>();
        if (hands) return hands->carriedObject.Get() == ref.Get() && ref.Get();
        return ref.Get() && ref->transform().IsChildOf(&cam->transform());
    };
    if (carried()) return true;
    if (verbose) out_ << "Picking up " << object->name << " at " << Place(AimPoint(*object)) << "\n";
    for (int attempt = 0; attempt < 8 && Alive(ref) && !carried(); ++attempt) {
        const Vector3 aim = AimPoint(*ref.Get());
        if (!WalkTo(aim, kReachStand, check) && check && !check()) return false;
        Face(aim);
        Frames(1);
        Run({"key", "E"});
        if (carried()) break;
        if (Flat(aim - Feet()) > 0.7f) Step(aim, 0.5f, 0.3);
    }
    if (!carried() && verbose) out_ << "Could not pick up " << object->name << "\n";
    return carried();
}

bool FirstPersonPilot::Throw(const Vector3& point) {
    Engine::MouseLook* look = Look();
    GameObject* cam = look ? look->cameraNode.Get() : nullptr;
    if (!cam) return false;
    Face(point);
    Frames(20); // a pick-up holds on for 0.3 s before it can be thrown
    auto* hands = app_.world().FindObjectOfType<Halvorn::Interactions>();
    const size_t before = cam->transform().Children().size();
    Run({"key", "E"});
    return hands ? !hands->carriedObject.Get() : cam->transform().Children().size() < before;
}

bool FirstPersonPilot::Sees(const ChaserEye& eye, const Vector3& point, const GameObject* ignore) const {
    // The sight test aims at the player's node (the feet) and meets the capsule on the way; a low thing
    // in between can hide the feet and not the head, so the chest counts too.
    for (const Vector3 target : {point + Vector3{0, 0.05f, 0}, point + Vector3{0, kChest, 0}})
        if (SeesPoint(eye, target, ignore)) return true;
    return false;
}

bool FirstPersonPilot::SeesPoint(const ChaserEye& eye, const Vector3& target,
                                 const GameObject* ignore) const {
    const Vector3 to = target - eye.position;
    const float distance = to.Magnitude();
    if (distance > eye.radius + 0.3f) return false;
    const Vector3 flat{to.x, 0, to.z};
    const Vector3 f{eye.forward.x, 0, eye.forward.z};
    if (Flat(flat) > 1e-4f && Flat(f) > 1e-4f) {
        const float cosine = Vector3::Dot(flat, f) / (Flat(flat) * Flat(f));
        if (std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kDegrees > eye.halfAngle) return false;
    }
    if (distance < 1e-3f) return true;
    Engine::MouseLook* look = Look();
    const Engine::Transform* player = look ? &look->transform() : nullptr;
    for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(eye.position, to / distance, distance)) {
        if (hit.distance >= distance - 0.35f) continue;
        const Engine::Collider* c = hit.collider.Get();
        if (!c) continue;
        const Engine::Transform& t = c->gameObject()->transform();
        if (player && t.IsChildOf(player)) continue;
        if (ignore && t.IsChildOf(&ignore->transform())) continue;
        return false; // a wall (or a door's zone, as the sight test counts it) between
    }
    return true;
}

bool FirstPersonPilot::Blocked(const Vector3& from, const Vector3& to, const GameObject* ignore) const {
    const Vector3 d{to.x - from.x, 0, to.z - from.z};
    const float length = Flat(d);
    if (length < 0.05f) return false;
    const Vector3 along = d / length, side{-along.z, 0, along.x};
    Engine::MouseLook* look = Look();
    const Engine::Transform* player = look ? &look->transform() : nullptr;
    for (float height : {0.6f, 1.2f})
        for (float offset : {-0.25f, 0.0f, 0.25f})
            for (const Engine::RaycastHit& hit :
                 Engine::Physics::RaycastAll(from + side * offset + Vector3{0, height, 0}, along, length)) {
                const Engine::Collider* c = hit.collider.Get();
                if (!c || c->isTrigger) continue;
                const Engine::Transform& t = c->gameObject()->transform();
                if ((player && t.IsChildOf(player)) || (ignore && t.IsChildOf(&ignore->transform())))
                    continue;
                return true;
            }
    return false;
}

// ---- the story demo ----

// A doorway of the house as the demo walks it: where its opening is and which way through it is. A shut
// one (the kitchen door, until the wall switch opens it) is never walked through.
struct Doorway {
    Engine::Animator* animator = nullptr;
    Vector3 centre;      // the opening's middle on the floor
    Vector3 normal;      // across the wall, along the ground
    float halfWidth = 0; // metres either side of the centre along the wall
    Vector3 hinge;       // where the leaf turns
    float leaf = 1;      // metres from the hinge to the leaf's far edge
    float swingSide = 1; // the side of the wall (along `normal`) the leaf swings into
    bool shut = false;
    std::string name;

    // How far out from the wall a walk to or from the doorway begins: clear of the open leaf's edge.
    float Clear() const { return leaf + 0.7f; }
};

namespace {

// The leaf hangs from the door's origin along its +x and swings towards its -z.
void Hang(Doorway& d, const Engine::Animator& door) {
    const Engine::Transform& t = door.transform();
    d.hinge = t.Position();
    const Vector3 back = -(t.Rotation() * Vector3::Forward());
    d.swingSide = back.x * d.normal.x + back.z * d.normal.z >= 0 ? 1.0f : -1.0f;
}

std::vector<Doorway> Doorways(Engine::World& world) {
    std::vector<Doorway> out;
    for (Halvorn::DoorTrigger* trigger : world.FindObjectsOfType<Halvorn::DoorTrigger>()) {
        Engine::Animator* animator = trigger->animator.Get();
        auto* zone = trigger->gameObject()->GetComponent<Engine::BoxCollider>();
        if (!animator || !zone) continue;
        Doorway d;
        d.animator = animator;
        d.name = animator->gameObject()->name;
        d.centre = trigger->transform().TransformPoint(zone->center);
        // The leaf reaches along its door's +x when shut: the wall runs that way.
        const Vector3 along = animator->transform().Rotation() * Vector3::Right();
        d.normal = Vector3{-along.z, 0, along.x}.Normalized();
        const bool wallAlongX = std::fabs(along.x) > std::fabs(along.z);
        d.halfWidth = std::max(0.3f, ((wallAlongX ? zone->size.x : zone->size.z) - 0.6f) / 2);
        d.leaf = 2 * d.halfWidth;
        Hang(d, *animator);
        d.centre.y = d.hinge.y; // on the floor, where the walks are planned
        out.push_back(d);
    }
    // A door that only the level's ending opens: shut while its animator is off. Its leaf hangs from
    // the hinge along +x, about a metre wide.
    if (StorModeManager* story = StorModeManager::instance.Get())
        if (Engine::Animator* kitchen = story->kitchenDoor.Get(); kitchen && !kitchen->Enabled()) {
            Doorway d;
            d.animator = kitchen;
            d.name = kitchen->gameObject()->name;
            const Vector3 along = kitchen->transform().Rotation() * Vector3::Right();
            d.centre = kitchen->transform().Position() + along * 0.5f;
            d.normal = Vector3{-along.z, 0, along.x}.Normalized();
            d.halfWidth = 0.5f;
            Hang(d, *kitchen);
            d.centre.y = d.hinge.y;
            d.shut = true;
            out.push_back(d);
        }
    return out;
}

// The first doorway the way passes through, in the order walked; null when it passes none.
const Doorway* FirstDoorway(const std::vector<Doorway>& doors, const std::vector<Vector3>& corners) {
    for (size_t i = 1; i < corners.size(); ++i)
        for (const Doorway& d : doors) {
            const Vector3 a = corners[i - 1] - d.centre, b = corners[i] - d.centre;
            const float sa = a.x * d.normal.x + a.z * d.normal.z, sb = b.x * d.normal.x + b.z * d.normal.z;
            if ((sa > 0) == (sb > 0) || sa == sb) continue;
            const Vector3 cross = a + (b - a) * (sa / (sa - sb));
            const Vector3 wall{-d.normal.z, 0, d.normal.x};
            if (std::fabs(cross.x * wall.x + cross.z * wall.z) <= d.halfWidth + 0.3f) return &d;
        }
    return nullptr;
}

bool Locked(const Doorway& d, GameObject** key) {
    *key = nullptr;
    if (d.shut) return true;
    Halvorn::DovransEngine::Doors type;
    try {
        type = Halvorn::DovransEngine::FindDoorType(d.name);
    } catch (const std::exception&) {
        return false;
    }
    for (const Halvorn::DoorStateChecker& e : Halvorn::DovransEngine::openable)
        if (e.doorType == type) {
            *key = e.doorKey.Get();
            return e.doorState;
        }
    return false;
}

float Length(const std::vector<Vector3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Flat(corners[i] - corners[i - 1]);
    return length;
}

} // namespace

AutoplayStory::AutoplayStory(Driver& driver, GameApp& app, std::ostream& out)
    : driver_(driver), app_(app), out_(out), pilot_(driver, app, out) {}

CommandResult AutoplayStory::Run(std::vector<std::string> words) {
    return pilot_.Run(std::move(words));
}

bool AutoplayStory::Ok(std::vector<std::string> words) {
    return Run(std::move(words)).ok;
}

bool AutoplayStory::Active(const std::string& name) {
    return Ok({"expect", name, "active", "true"});
}

bool AutoplayStory::OutOfFrames() const {
    return static_cast<long long>(app_.world().time().frameCount - levelStartFrame_) >= options_.maxFrames ||
           app_.world().QuitRequested();
}

template <class F> bool AutoplayStory::WaitFor(F done, long long atMost) {
    for (long long i = 0; i < atMost; ++i) {
        if (done()) return true;
        if (app_.world().QuitRequested()) return false;
        pilot_.Frames(1);
    }
    return done();
}

void AutoplayStory::CloseAdverts() {
    CommandResult shown = Run({"ads"});
    if (!shown.ok || shown.fields.Build().find("network") == std::string::npos) return;
    out_ << "An advert is showing: closing it\n";
    for (int attempt = 0; attempt < 10 && !Ok({"ad-close"}); ++attempt)
        pilot_.Frames(1);
}

bool AutoplayStory::Press(const std::string& name, const std::string& why) {
    out_ << why << ": pressing " << name << "\n";
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (Ok({"press", name})) {
            CloseAdverts();
            return true;
        }
        if (app_.world().QuitRequested()) break;
        CloseAdverts();
        pilot_.Frames(3);
    }
    out_ << "Could not press " << name << "\n";
    return false;
}

bool AutoplayStory::Wants(const std::string& word) const {
    std::string text = objective_;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find(word) != std::string::npos;
}

bool AutoplayStory::Completed() const {
    GameObject* screen = app_.world().Find("LevelCompleteScreen");
    return screen && screen->ActiveInHierarchy();
}

bool AutoplayStory::Failed() const {
    GameObject* screen = app_.world().Find("LevelFailedScreen");
    return screen && screen->ActiveInHierarchy();
}

bool AutoplayStory::LevelOver() const {
    return Completed() || Failed() || OutOfFrames();
}

GameObject* AutoplayStory::Chaser() const {
    StorModeManager* story = StorModeManager::instance.Get();
    GameObject* teacher = story ? story->teacher.Get() : nullptr;
    if (!teacher) teacher = app_.world().FindWithTag("Teacher");
    return teacher && teacher->ActiveInHierarchy() ? teacher : nullptr;
}

std::vector<ChaserEye> AutoplayStory::ChaserSoon() const {
    std::vector<ChaserEye> eyes;
    GameObject* chaser = Chaser();
    if (!chaser) return eyes;
    ChaserEye now;
    const Vector3 at = chaser->transform().Position();
    now.position = at + Vector3{0, 1.5f, 0};
    now.forward = chaser->transform().Forward();
    if (auto* sight = chaser->GetComponentInChildren<FOVDetection>()) {
        if (GameObject* eye = sight->raycastPoint.Get()) {
            now.position = eye->transform().Position();
            now.forward = eye->transform().Forward();
        }
        now.halfAngle = sight->maxAngle;
        now.radius = sight->maxRadius;
    }
    eyes.push_back(now);
    // The eye's place on the chaser: ahead of its middle and up, turning with it.
    const Vector3 rel = now.position - at;
    const Vector3 facing = Vector3{now.forward.x, 0, now.forward.z}.Normalized();
    const float ahead = rel.x * facing.x + rel.z * facing.z, up = rel.y;
    // Where it will be looking for the next two seconds: along its path, facing the way it walks.
    auto* agent = chaser->GetComponent<Engine::NavMeshAgent>();
    if (!agent || !agent->Enabled() || !agent->hasPath() || agent->isStopped()) return eyes;
    const std::vector<Vector3>& corners = agent->path().corners;
    if (corners.size() < 2) return eyes;
    size_t segment = 0;
    float best = INFINITY;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i], b = corners[i + 1];
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        const float u =
            len2 > 0 ? std::clamp(((at.x - a.x) * ab.x + (at.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0;
        const float d = Flat(a + (b - a) * u - at);
        if (d < best) {
            best = d;
            segment = i;
        }
    }
    const float speed = std::max(1.0f, agent->speed);
    Vector3 p = at;
    size_t next = segment + 1;
    for (int k = 1; k <= 4; ++k) {
        float left = speed * 0.5f;
        Vector3 heading = now.forward;
        while (left > 0 && next < corners.size()) {
            const Vector3 to{corners[next].x - p.x, 0, corners[next].z - p.z};
            const float d = Flat(to);
            if (d > 1e-3f) heading = to / d;
            if (d <= left) {
                p = {corners[next].x, p.y, corners[next].z};
                left -= d;
                ++next;
            } else {
                p = p + heading * left;
                left = 0;
            }
        }
        ChaserEye soon = now;
        soon.position = p + heading * ahead + Vector3{0, up, 0};
        soon.forward = heading;
        eyes.push_back(soon);
        if (next >= corners.size()) {
            // At the end of its way it turns for the next patrol point: look there too.
            if (auto* mover = chaser->GetComponent<Engine::WaypointMover>())
                if (Engine::WaypointPath* path = mover->activePath()) {
                    const auto& points = path->transform().Children();
                    if (!points.empty()) {
                        const Vector3 q =
                            points[static_cast<size_t>(mover->currentIndex() + 1) % points.size()]
                                ->Position();
                        const Vector3 to{q.x - p.x, 0, q.z - p.z};
                        if (Flat(to) > 1e-3f) {
                            soon.forward = to / Flat(to);
                            eyes.push_back(soon);
                        }
                    }
                }
            break;
        }
    }
    return eyes;
}

bool AutoplayStory::Exposed(const Vector3& point, const std::vector<ChaserEye>& eyes, bool margin) const {
    GameObject* chaser = Chaser();
    for (ChaserEye eye : eyes) {
        // A margin round the sight: the chaser turns faster than this plan knows.
        if (margin) {
            // Near it, it sees every way: it turns round quicker than the player gets away.
            ChaserEye round = eye;
            round.halfAngle = 180;
            round.radius = kNear;
            if (!creeping_ && pilot_.Sees(round, point, chaser)) return true;
            eye.halfAngle += 15;
            eye.radius += 1.5f;
        }
        if (pilot_.Sees(eye, point, chaser)) return true;
    }
    return false;
}

// How near the way along `corners` comes to `point`, across the ground.
static float Nearest(const std::vector<Vector3>& corners, const Vector3& point) {
    float best = corners.empty() ? INFINITY : Flat(corners.front() - point);
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vector3 a = corners[i - 1], b = corners[i];
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        const float u =
            len2 > 0 ? std::clamp(((point.x - a.x) * ab.x + (point.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0;
        best = std::min(best, Flat(a + (b - a) * u - point));
    }
    return best;
}

bool AutoplayStory::Chased() const {
    GameObject* chaser = Chaser();
    auto* will = chaser ? chaser->GetComponent<ZombieHandlerScript>() : nullptr;
    if (!will || will->over) return false;
    // Out of its sight again, it still makes for where it saw the player last.
    auto* mover = chaser->GetComponent<Engine::WaypointMover>();
    return will->running || (mover && mover->isYielding());
}

std::vector<Vector3> AutoplayStory::ChaserWay() const {
    std::vector<Vector3> way;
    GameObject* chaser = Chaser();
    if (!chaser) return way;
    const Vector3 at = chaser->transform().Position();
    way.push_back(at);
    auto* agent = chaser->GetComponent<Engine::NavMeshAgent>();
    if (agent && agent->Enabled() && agent->hasPath() && !agent->isStopped()) {
        const std::vector<Vector3>& corners = agent->path().corners;
        // From the corner after the stretch it is on.
        size_t from = corners.size();
        float best = INFINITY;
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            const float d = Nearest({corners[i], corners[i + 1]}, at);
            if (d < best) {
                best = d;
                from = i + 1;
            }
        }
        for (size_t i = from; i < corners.size(); ++i)
            way.push_back(corners[i]);
    }
    // And on to the patrol point after the one it makes for.
    if (auto* mover = chaser->GetComponent<Engine::WaypointMover>())
        if (Engine::WaypointPath* path = mover->activePath()) {
            const auto& points = path->transform().Children();
            if (!points.empty()) {
                const size_t n = points.size(), i = static_cast<size_t>(std::max(0, mover->currentIndex()));
                for (size_t k : {i % n, (i + 1) % n}) {
                    const Vector3 q = points[k]->Position();
                    if (Flat(q - way.back()) > 0.1f) way.push_back(q);
                }
            }
        }
    return way;
}

bool AutoplayStory::Hide() {
    const std::vector<ChaserEye> eyes = ChaserSoon();
    const Engine::NavMeshData* surface = Surface(app_.world());
    GameObject* chaser = Chaser();
    if (eyes.empty() || !surface || !chaser) return true;
    const Vector3 feet = pilot_.Feet();
    const Vector3 at = chaser->transform().Position();
    const bool chased = Chased();
    const std::vector<Doorway> doors = Doorways(app_.world());
    // Out of the chaser's line of sight whichever way it turns (a wall, a door's zone between), else
    // at least out of its view; reached without passing near it, and through a doorway only when its
    // door stands open. Chased, the farther from the chaser the better: the player runs faster.
    std::vector<Vector3> probes;
    for (int ring = 1; ring <= 6; ++ring)
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 8;
            probes.push_back(feet + Vector3{std::sin(a), 0, std::cos(a)} * (1.2f * static_cast<float>(ring)));
        }
    for (const Doorway& d : doors)
        for (float side : {d.Clear(), -d.Clear()})
            probes.push_back(d.centre + d.normal * side);
    const float near = Flat(at - feet);
    // Where the chaser walks next: a hiding place on its way is one it walks into (and a sighting that
    // close is a catch).
    const std::vector<Vector3> coming = chased ? std::vector<Vector3>{} : ChaserWay();
    Vector3 best = feet, flee = feet;
    float bestScore = INFINITY, fleeScore = INFINITY;
    for (const Vector3& probe : probes) {
        const Engine::NavMeshHit hit = surface->FindNearest(probe, 0.8f);
        if (!hit.hit || Flat(hit.position - at) < 2.5f) continue;
        Engine::NavMeshPath path;
        if (surface->CalculatePath(feet, hit.position, path) != Engine::NavMeshPathStatus::Complete) continue;
        // Not past it: a way that keeps off it, or at least no nearer than the player stands now.
        if (Nearest(path.corners, at) < std::min(2.0f, near * 0.8f)) continue;
        if (!coming.empty() && Nearest(coming, hit.position) < 2.5f) continue;
        // Something the surface does not know of in the way (an open door's leaf): not that way.
        if (path.corners.size() >= 2 && pilot_.Blocked(feet, path.corners[1], chaser)) continue;
        if (const Doorway* d = FirstDoorway(doors, path.corners);
            d && (d->shut || !d->animator->IsInState("Open")))
            continue;
        bool blind = true;
        for (ChaserEye eye : eyes) {
            eye.halfAngle = 180;
            eye.radius += 1.5f;
            if (pilot_.Sees(eye, hit.position, chaser)) {
                blind = false;
                break;
            }
        }
        const bool seen = !blind && Exposed(hit.position, eyes);
        const float away = Flat(hit.position - at);
        const float length = Length(path.corners);
        const float run = length * 0.5f - away * 2 + (blind ? -10.0f : seen ? 10.0f : 0.0f);
        // Running from it, the first steps lead away from it, never across its way.
        const Vector3 first = path.corners.size() >= 2 ? path.corners[1] - feet : Vector3{};
        const Vector3 from = feet - at;
        const bool onwards = Flat(first) < 0.05f || Flat(from) < 0.05f ||
                             (first.x * from.x + first.z * from.z) / (Flat(first) * Flat(from)) > -0.2f;
        if (!onwards && (chased || seen)) continue;
        if (run < fleeScore) {
            fleeScore = run;
            flee = hit.position;
        }
        if (seen && !chased) continue;
        const float score = chased ? run : length + (blind ? 0 : 100 - away);
        if (score < bestScore) {
            bestScore = score;
            best = hit.position;
        }
    }
    // Nowhere out of its sight: away from it, as when it has seen the player.
    const bool cornered = !std::isfinite(bestScore) && std::isfinite(fleeScore);
    if (cornered)
        best = flee;
    else if (!std::isfinite(bestScore))
        return false;
    ++hides_;
    out_ << (chased     ? "The chaser has seen the player: running to "
             : cornered ? "The chaser is close: running to "
                        : "The chaser is looking this way: hiding at ")
         << Place(best) << "\n";
    // A few steps at a time: the chaser moves on meanwhile and the plan with it.
    for (int steps = 0; steps < 4 && Flat(best - pilot_.Feet()) > 0.3f && !LevelOver(); ++steps) {
        const Vector3 before = pilot_.Feet();
        if (!pilot_.Step(best, 0.3f, 0.2, true)) break;
        if (Flat(pilot_.Feet() - before) < 0.05f) // something in the way: round it
            Run({"hold", steps % 2 ? "A" : "D", "0.2"});
    }
    return true;
}

bool AutoplayStory::Safe(const Vector3& goal) {
    for (int waited = 0;; ++waited) {
        if (LevelOver()) return false;
        const std::vector<ChaserEye> eyes = ChaserSoon();
        if (eyes.empty()) return true;
        const Vector3 feet = pilot_.Feet();
        // The stretch of the next step (and a little more), every half metre along the way.
        std::vector<Vector3> way = {feet, goal};
        if (const Engine::NavMeshData* surface = Surface(app_.world())) {
            Engine::NavMeshPath path;
            if (surface->CalculatePath(feet, goal, path) != Engine::NavMeshPathStatus::Invalid &&
                path.corners.size() >= 2)
                way = path.corners;
        }
        const float reach = static_cast<float>(kStepSeconds) * (pilot_.hurry ? 5.0f : 2.5f) + 0.8f;
        std::vector<Vector3> ahead;
        float along = 0;
        for (size_t i = 1; i < way.size() && along < reach; ++i) {
            const float length = Flat(way[i] - way[i - 1]);
            for (float u = 0.5f; u <= length && along + u <= reach; u += 0.5f)
                ahead.push_back(way[i - 1] + (way[i] - way[i - 1]) * (u / length));
            along += length;
            if (along <= reach) ahead.push_back(way[i]);
        }
        // Not for ever: after a while of waiting and hiding the way is taken unless the chaser has seen
        // the player or is near (one that stands about looking down a corridor would keep the player
        // back for good).
        GameObject* chaser = Chaser();
        const float away = chaser ? Flat(chaser->transform().Position() - feet) : INFINITY;
        const double now = app_.world().time().time;
        if (warySince_ < 0) warySince_ = now;
        const bool patient = now - warySince_ < kPatience || away < kFar;
        auto aheadExposed = [&] {
            for (const Vector3& p : ahead)
                if (Exposed(p, eyes)) return true;
            return false;
        };
        // Seen, about to be, or waiting where the chaser is coming: away first.
        const bool close = wary_ && patient && away < 5.0f;
        if (!patient && !Chased()) {
            // Once, a way round where it is not looking; then on regardless.
            if (going_ > 0 && !detoured_) {
                detoured_ = true;
                warySince_ = -1;
                out_ << "The chaser stands looking this way: going round\n";
                return false;
            }
            return true;
        }
        const bool here = Chased() || Exposed(feet, eyes) || (close && aheadExposed());
        if (!here && !aheadExposed()) {
            warySince_ = -1;
            detoured_ = false;
            return true;
        }
        if (here) {
            const Vector3 before = pilot_.Feet();
            if (!Hide()) return true;                                   // nowhere to hide: on, and quickly
            if (Flat(pilot_.Feet() - before) < 0.2f) pilot_.Frames(10); // as hidden as it gets: wait
            continue;
        }
        if (waited == 0) {
            ++waits_;
            out_ << "The chaser would see the way on: waiting\n";
        }
        pilot_.Frames(15);
    }
}

bool AutoplayStory::Plan(const Vector3& from, const Vector3& goal, std::vector<Leg>& legs) const {
    legs.clear();
    const Engine::NavMeshData* surface = Surface(app_.world());
    if (!surface) return false;
    const std::vector<Doorway> doors = Doorways(app_.world());
    // Nodes: the start, the goal (where the surface comes nearest it), and both sides of every doorway.
    std::vector<Vector3> nodes = {from, goal};
    if (Engine::NavMeshHit near = surface->FindNearest(goal, 2.0f); near.hit) nodes[1] = near.position;
    std::vector<int> doorOf = {-1, -1};
    for (size_t k = 0; k < doors.size(); ++k) {
        if (doors[k].shut) continue;
        for (float side : {1.0f, -1.0f}) {
            // Out past the open leaf where the floor allows, else nearer; on this side of the wall.
            const Doorway& d = doors[k];
            Vector3 p = d.centre + d.normal * (d.Clear() * side);
            for (float depth : {d.Clear(), 1.3f, 1.0f}) {
                const Engine::NavMeshHit near =
                    surface->FindNearest(d.centre + d.normal * (depth * side), 1.0f);
                const Vector3 q = near.position - d.centre;
                if (near.hit && (q.x * d.normal.x + q.z * d.normal.z) * side >= 0.8f) {
                    p = near.position;
                    break;
                }
            }
            nodes.push_back(p);
            doorOf.push_back(static_cast<int>(k));
        }
    }
    const size_t n = nodes.size();
    std::vector<ChaserEye> eyes = ChaserSoon();
    eyes.resize(std::min<size_t>(eyes.size(), 1)); // where it looks now
    // A walk within a room: complete, and through no doorway.
    auto walk = [&](size_t i, size_t j) {
        Engine::NavMeshPath path;
        const auto status = surface->CalculatePath(nodes[i], nodes[j], path);
        if (status != Engine::NavMeshPathStatus::Complete || path.corners.empty() ||
            Flat(path.corners.back() - nodes[j]) > 0.3f || FirstDoorway(doors, path.corners))
            return INFINITY;
        const float length = Length(path.corners);
        // A stretch the chaser looks down now is the long way round: worth a detour of some rooms.
        if (!eyes.empty()) {
            for (size_t k = 1; k < path.corners.size(); ++k) {
                const Vector3 a = path.corners[k - 1], b = path.corners[k];
                const float part = Flat(b - a);
                for (float u = 0; u < part; u += 1.0f)
                    if (Exposed(a + (b - a) * (u / part), eyes, false)) return length + kSeenDetour;
            }
        }
        return length;
    };
    std::vector<float> cost(n, INFINITY);
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    for (;;) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(cost[i]) && (u == n || cost[i] < cost[u])) u = i;
        if (u == n || u == 1) break;
        done[u] = true;
        for (size_t v = 1; v < n; ++v) {
            if (done[v]) continue;
            float c;
            if (doorOf[u] >= 0 && doorOf[u] == doorOf[v]) {
                GameObject* key;
                const Doorway& d = doors[static_cast<size_t>(doorOf[u])];
                c = Locked(d, &key) ? INFINITY : 2 * d.Clear();
            } else {
                c = walk(u, v);
            }
            if (cost[u] + c < cost[v]) {
                cost[v] = cost[u] + c;
                previous[v] = static_cast<int>(u);
            }
        }
    }
    if (!std::isfinite(cost[1])) {
        return false;
    }
    std::vector<size_t> order;
    for (int at = 1; at >= 0; at = previous[static_cast<size_t>(at)])
        order.push_back(static_cast<size_t>(at));
    std::reverse(order.begin(), order.end());
    for (size_t i = 1; i < order.size(); ++i) {
        Leg leg;
        leg.to = order[i] == 1 ? goal : nodes[order[i]];
        const int a = doorOf[order[i - 1]], b = doorOf[order[i]];
        if (a >= 0 && a == b) leg.door = std::make_shared<Doorway>(doors[static_cast<size_t>(a)]);
        legs.push_back(leg);
    }
    return true;
}

bool AutoplayStory::Through(const Leg& leg, const Vector3& before) {
    const Doorway& d = *leg.door;
    auto safe = [&] { return Safe(leg.to); };
    const Vector3 feet = pilot_.Feet();
    const float side =
        (before.x - d.centre.x) * d.normal.x + (before.z - d.centre.z) * d.normal.z >= 0 ? 1.0f : -1.0f;
    const Vector3 floor{d.centre.x, feet.y, d.centre.z};
    const Vector3 wall{-d.normal.z, 0, d.normal.x};
    const float hingeAt = (d.hinge.x - d.centre.x) * wall.x + (d.hinge.z - d.centre.z) * wall.z;
    // Wait in the door's zone where its swing does not reach: on the line through the middle when it
    // swings away, off to the side away from the hinge when it swings this way.
    Vector3 wait = floor + d.normal * (1.2f * side);
    if (side == d.swingSide)
        wait =
            floor + d.normal * (1.4f * side) - wall * ((hingeAt >= 0 ? 1.0f : -1.0f) * (d.halfWidth + 0.2f));
    if (const Engine::NavMeshData* surface = Surface(app_.world()))
        if (Engine::NavMeshHit near = surface->FindNearest(wait, 0.5f); near.hit) wait = near.position;
    if (!pilot_.WalkTo(wait, 0.2f, safe)) return false;
    pilot_.Face(floor, true);
    Engine::Animator* animator = d.animator;
    auto open = [&] { return animator->IsInState("Open"); };
    // Waiting for it to open, as watchful as walking: the chaser may come through it.
    auto opened = [&] {
        for (int frames = 0; frames < 90 && !open(); frames += 5) {
            if (!safe()) return false;
            pilot_.Frames(5);
        }
        return open();
    };
    if (!opened()) {
        if (LevelOver()) return false;
        // It was unlocked while the player stood in its zone: out of the zone and in again.
        pilot_.WalkTo(before, 0.25f, safe);
        pilot_.WalkTo(wait, 0.2f, safe);
        if (!opened()) {
            out_ << d.name << " does not open\n";
            return false;
        }
    }
    // Through the middle, square to the wall, and out past the open leaf's edge.
    if (!pilot_.WalkTo(floor + d.normal * (0.4f * side), 0.2f, safe)) return false;
    return pilot_.WalkTo(leg.to, 0.3f, safe);
}

bool AutoplayStory::Go(const Vector3& goal, float within, int depth) {
    auto safe = [&] { return Safe(goal); };
    struct Going {
        int& n;
        explicit Going(int& count) : n(++count) {}
        ~Going() { --n; }
    } going(going_);
    if (!Surface(app_.world())) return pilot_.WalkTo(goal, within, safe);
    for (int plans = 0; plans < 6; ++plans) {
        if (LevelOver()) return false;
        std::vector<Leg> legs;
        if (!Plan(pilot_.Feet(), goal, legs)) {
            // Every way is locked: the nearest key that opens one, then plan again.
            bool fetched = false;
            for (const Doorway& d : Doorways(app_.world())) {
                GameObject* key = nullptr;
                if (d.shut || !Locked(d, &key) || !key || !key->ActiveInHierarchy() || depth >= 3) continue;
                out_ << d.name << " is locked: fetching its key " << key->name << "\n";
                Engine::Ref<GameObject> keyRef(key);
                if (Go(key->transform().Position(), 0.2f, depth + 1) &&
                    WaitFor([&] { return !Alive(keyRef); }, 30)) {
                    out_ << "Took the key; back to " << d.name << "\n";
                    fetched = true;
                    break;
                }
            }
            if (!fetched) {
                out_ << "No way to " << Place(goal) << " that is not locked\n";
                return pilot_.WalkTo(goal, within, safe);
            }
            continue;
        }
        bool walked = true;
        Vector3 last = pilot_.Feet();
        for (size_t i = 0; i < legs.size() && walked; ++i) {
            const bool final = i + 1 == legs.size();
            if (legs[i].door)
                walked = Through(legs[i], last);
            else {
                // The sight check looks down this stretch, not the way on to the goal from here.
                const Vector3 to = legs[i].to;
                walked = pilot_.WalkTo(to, final ? within : 0.25f, [&] { return Safe(to); });
            }
            last = legs[i].to;
        }
        if (walked) return true;
        if (Flat(goal - pilot_.Feet()) <= within) return true;
    }
    return false;
}

bool AutoplayStory::Handle(GameObject* object, bool keyObject) {
    Engine::Ref<GameObject> ref(object);
    if (!Alive(ref)) return true;
    if (object->CompareTag("Usable")) {
        if (!Go(FirstPersonPilot::AimPoint(*object), kReachStand)) return false;
        const Vector3 aim = FirstPersonPilot::AimPoint(*object);
        return pilot_.Collect(object, [this, aim] { return Safe(aim); });
    }
    if (object->GetComponent<Halvorn::Keys>()) {
        out_ << "Taking the key " << object->name << "\n";
        return Go(object->transform().Position(), 0.2f) && WaitFor([&] { return !Alive(ref); }, 30);
    }
    if (object->GetComponent<Halvorn::Pickupable>()) {
        if (!Go(FirstPersonPilot::AimPoint(*object), kReachStand) ||
            !pilot_.PickUp(object, [&] { return Safe(pilot_.Feet()); }))
            return false;
        // The key object goes in the bin while the bin's arrow asks for it.
        GarabageBin* bin = app_.world().FindObjectOfType<GarabageBin>();
        if (keyObject && bin && Wants("bin")) return Deliver(object, bin->gameObject());
        return true;
    }
    out_ << "Walking to " << object->name << "\n";
    return Go(object->transform().Position(), 0.5f);
}

bool AutoplayStory::EndByButton() {
    GameObject* zone = app_.world().FindWithTag("button");
    if (!zone) return false;
    out_ << "Walking to the wall switch\n";
    if (!Go(zone->transform().Position(), 0.3f)) return false;
    if (!WaitFor([&] { return Active("SwitchButton"); }, 30)) return false;
    if (!Press("SwitchButton", "At the wall switch")) return false;
    return WaitFor([&] { return LevelOver(); }, 360);
}

// The carried object, or null.
GameObject* AutoplayStory::Carried() const {
    auto* hands = app_.world().FindObjectOfType<Halvorn::Interactions>();
    return hands ? hands->carriedObject.Get() : nullptr;
}

bool AutoplayStory::EndByThrow() {
    GameObject* chaser = Chaser();
    if (!chaser) return false;
    for (int attempt = 0; attempt < 6 && !LevelOver(); ++attempt) {
        GameObject* carried = Carried();
        if (!carried) {
            // The nearest carryable house object.
            GameObject* nearest = nullptr;
            float best = INFINITY;
            for (Halvorn::Pickupable* p : app_.world().FindObjectsOfType<Halvorn::Pickupable>()) {
                const float d = Flat(p->transform().Position() - pilot_.Feet());
                if (p->CanBeCarried() && d < best) {
                    best = d;
                    nearest = p->gameObject();
                }
            }
            if (!nearest) return false;
            if (!Go(FirstPersonPilot::AimPoint(*nearest), kReachStand) || !pilot_.PickUp(nearest)) continue;
            carried = nearest;
        }
        out_ << "Carrying " << carried->name << " to the chaser\n";
        // Up behind it: near enough for a throw to reach, from where it is not looking.
        bool near = false;
        struct Creeping {
            bool& on;
            explicit Creeping(bool& flag) : on(flag) { on = true; }
            ~Creeping() { on = false; }
        } creeping(creeping_);
        for (int steps = 0; steps < 400 && !LevelOver(); ++steps) {
            chaser = Chaser();
            if (!chaser) return false;
            const Vector3 at = chaser->transform().Position();
            if (Flat(at - pilot_.Feet()) < 2.0f) {
                near = true;
                break;
            }
            if (!Safe(at)) break;
            if (!pilot_.Step(at, 1.8f, 0.25)) break;
        }
        if (!near || LevelOver()) continue;
        chaser = Chaser();
        if (!chaser) return false;
        out_ << "Throwing " << carried->name << " at the chaser\n";
        pilot_.Throw(chaser->transform().Position() + Vector3{0, 1.0f, 0});
        WaitFor([&] { return LevelOver(); }, 60);
    }
    return Completed();
}

bool AutoplayStory::Deliver(GameObject* carried, GameObject* bin) {
    Engine::Ref<GameObject> ref(carried);
    GarabageBin* target = bin->GetComponent<GarabageBin>();
    for (int attempt = 0; attempt < 4 && !LevelOver(); ++attempt) {
        if (!target || !Alive(target->Arrow)) return true;
        if (!ref.Get()) return false;
        if (Carried() != ref.Get() &&
            (!Go(FirstPersonPilot::AimPoint(*ref.Get()), kReachStand) || !pilot_.PickUp(ref.Get())))
            continue;
        out_ << "Dropping " << carried->name << " in the bin\n";
        const Vector3 at = FirstPersonPilot::AimPoint(*bin);
        if (!Go(at, 0.9f)) continue;
        pilot_.Throw(at);
        WaitFor([&] { return !Alive(target->Arrow); }, 90);
    }
    return !target || !Alive(target->Arrow);
}

bool AutoplayStory::StartLevel(int level) {
    if (!WaitFor(
            [&] {
                return Ok({"expect-state", "scene", "Gameplay"}) && StorModeManager::instance.Get();
            },
            900))
        return false;
    // The goal first: the objective panel's own controls, as they come up.
    for (int frames = 0; frames < 60 * 60; frames += 3) {
        StorModeManager* story = StorModeManager::instance.Get();
        if (!story) return false;
        if (ObjectiveHandler* panel = ObjectiveHandler::Instance.Get()) objective_ = panel->story;
        if (Alive(story->Player) && pilot_.Ready()) {
            out_ << "Level " << level << ": \"" << objective_ << "\"\n";
            return true;
        }
        for (const char* control : {"StartLevelSettings", "OkButtonClick", "OkButton", "ObjText"})
            if (Ok({"press", control})) {
                out_ << "Level " << level << ", the goal: pressing " << control << "\n";
                break;
            }
        pilot_.Frames(3);
    }
    return false;
}

AutoplayStory::Outcome AutoplayStory::PlayLevel(int level) {
    StorModeManager* story = StorModeManager::instance.Get();
    const LevelSetting* record = story ? story->CurrentLevel() : nullptr;
    if (!record) return Outcome::Stuck;
    std::vector<Engine::Ref<GameObject>> objects = record->Objects;
    // With a chaser about the player runs from place to place.
    // Caught before, the player tries another way of playing it: running or walking, keeping away from
    // a chaser that comes near or only from its sight.
    pilot_.hurry = Chaser() != nullptr && tries_ % 2 == 0;
    wary_ = tries_ % 4 < 2;
    for (size_t i = 0; i < objects.size() && !LevelOver(); ++i) {
        GameObject* object = objects[i].Get();
        if (!object) continue;
        if (!Handle(object, i == 0) && !LevelOver())
            out_ << "Level " << level << ": could not deal with " << object->name << "\n";
    }
    // Then as the goal says: the switch, or a throw at the chaser; either when it says neither.
    const bool throwFirst = Wants("teacher") || Wants("throw");
    // Some levels end a moment after the last object: wait for that, out of the chaser's way, unless
    // the goal names what comes next.
    if (!throwFirst && !Wants("switch"))
        for (int frames = 0; frames < 180 && !LevelOver() && Safe(pilot_.Feet()); frames += 15)
            pilot_.Frames(15);
    if (!LevelOver() && throwFirst) EndByThrow();
    if (!LevelOver()) EndByButton();
    if (!LevelOver() && !throwFirst) EndByThrow();
    // Caught on the way: the level-failed panel follows a moment later.
    if (GameObject* chaser = Chaser())
        if (auto* will = chaser->GetComponent<ZombieHandlerScript>(); will && will->over)
            WaitFor([&] { return LevelOver(); }, 360);
    if (Completed()) return Outcome::Complete;
    if (Failed()) return Outcome::Failed;
    return Outcome::Stuck;
}

int AutoplayStory::PlayStory(const AutoplayOptions& options, bool allLevels) {
    options_ = options;
    Engine::World& world = app_.world();
    levelStartFrame_ = world.time().frameCount;
    auto stuck = [&](const std::string& where) {
        out_ << "Stuck " << where << " after " << (world.time().frameCount - levelStartFrame_) << " frames\n";
        out_.flush();
        return 1;
    };
    if (options.sandbox) {
        app_.store().OpenInMemory();
        out_ << "Playing on a fresh record; saved progress is left alone\n";
    }
    if (!WaitFor([&] { return Ok({"expect-state", "scene", "MainMenu"}); }, 600))
        return stuck("before the main menu");
    CloseAdverts();
    const std::string key = MainGame::ProgressKey(MainGame::ToInt(MainGame::GameModes::StoryMode));
    if (options.level > 1 && app_.store().GetInt(key, 0) < options.level) {
        out_ << "Level " << options.level << " is locked: unlocking it for the demo\n";
        Run({"set-pref", key, std::to_string(options.level)});
    }
    if (!Press("PlayButtonClick", "Main menu")) return stuck("in the main menu");
    if (!Press("StoryMode", "Choosing the story house")) return stuck("choosing the mode");
    if (!Press("Level" + std::to_string(options.level), "Choosing level " + std::to_string(options.level)))
        return stuck("in the level selection");

    const int last = allLevels ? 10 : options.level;
    for (int level = options.level; level <= last; ++level) {
        tries_ = 0;
        for (;;) {
            levelStartFrame_ = world.time().frameCount;
            if (!StartLevel(level)) return stuck("at the start of level " + std::to_string(level));
            const double started = world.time().time;
            const long long walkedBefore = pilot_.framesWalked;
            waits_ = hides_ = 0;
            warySince_ = -1;
            const Outcome outcome = PlayLevel(level);
            if (outcome == Outcome::Complete) {
                const double seconds = world.time().time - started;
                levelSeconds_.push_back(seconds);
                out_ << "Level " << level << " complete: " << Number(seconds) << " s of game time, "
                     << (world.time().frameCount - levelStartFrame_) << " frames ("
                     << (pilot_.framesWalked - walkedBefore) << " walking), " << waits_ << " waits and "
                     << hides_ << " hides for the chaser\n";
                out_.flush();
                break;
            }
            if (outcome == Outcome::Failed) ++caught_;
            if (outcome == Outcome::Stuck || ++tries_ >= kTries)
                return stuck(outcome == Outcome::Stuck ? "in level " + std::to_string(level)
                                                       : "in level " + std::to_string(level) + " (caught " +
                                                             std::to_string(tries_) + " times)");
            out_ << "Level " << level << " failed: trying again\n";
            if (!Press("Restart", "The level-failed screen")) return stuck("after a failed level");
        }
        if (level == last) break;
        // The complete screen's buttons fill in before they take a press.
        WaitFor([&] { return Ok({"expect", "NextLevelBtn", "fill", "1"}); }, 600);
        if (!Press("NextLevelBtn", "On to level " + std::to_string(level + 1)))
            return stuck("on the level-complete screen of level " + std::to_string(level));
    }
    return 0;
}

} // namespace App
