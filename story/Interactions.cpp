/*
 * Turns what the player looks at, and presses of one key, into highlighting, picking up, throwing
 * and light switching. Each Update needs FindCamera to succeed first, as it supplies the camera
 * and the carry spot. A pick-up sets carriedObject and moving and starts a timed lock; when that
 * ends droppable becomes true and the object spins until a press throws it. Meanwhile FixedUpdate
 * draws its mesh to the carry spot.
 */
#include "story/Interactions.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "story/KeyObject.h"
#include "story/Lightswitch.h"
#include "story/Pickupable.h"
#include "story/PlayerManager.h"

namespace Halvorn {

namespace {

constexpr Engine::KeyCode kInteractKey = Engine::KeyCode::E;

Engine::MeshRenderer* RendererOf(const Engine::GameObject* obj) {
    if (auto* r = obj->GetComponent<Engine::MeshRenderer>()) return r;
    return obj->GetComponentInChildren<Engine::MeshRenderer>();
}

} // namespace

void Interactions::Start() {
    FindCamera();
}

void Interactions::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("interactButton", interactButton);
}

bool Interactions::FindCamera() {
    // cam reads empty again once its camera is gone, so the search below resumes and can make a
    // carry spot under the next one.
    if (cam) return true;
    // The player (and its eye) is off until the level starts: until then there is nothing to look with,
    // and this runs every frame, so it walks the scene without building a list.
    Engine::Camera* main = nullptr;
    world().VisitObjects(false, [&](Engine::GameObject* go) {
        if (!go->CompareTag("MainCamera")) return false;
        if (auto* c = go->GetComponent<Engine::Camera>(); c && c->Enabled()) main = c;
        return main != nullptr;
    });
    if (!main) return false;
    cam = main;
    Engine::GameObject* slot = FPS_parentSlot.Get();
    if (!slot || !slot->ActiveInHierarchy()) {
        slot = world().CreateGameObject("carrySpot", &main->transform());
        slot->transform().localPosition = kCarrySpot;
        slot->transform().SetRotation(Engine::Quaternion::Identity());
        FPS_parentSlot = slot;
    }
    return true;
}

void Interactions::Update() {
    if (moving && !carriedObject) {
        moving = false; // the carried object was removed from the scene while held
        droppable = false;
    }
    if (!FindCamera()) return;
    const Engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    Engine::RaycastHit hit;
    Engine::GameObject* looked =
        Engine::Physics::Raycast(ray.origin, ray.direction, rayDistance, hit) ? hit.gameObject() : nullptr;
    const bool pressed = Engine::Input::GetKeyDown(kInteractKey);

    if (!looked) {
        ClearHighlight();
    } else if (looked->GetComponent<Pickupable>()) {
        Highlight(looked);
        // DropObject below sees this same press. The lock must therefore start here, or droppable,
        // still true from an earlier throw, would let the object be thrown in the frame it was
        // picked up.
        if (pressed && !carriedObject && PickUpObject(looked)) StartDropLock();
    } else if (looked->GetComponent<Lightswitch>()) {
        Highlight(looked);
        // An object may hold several switches and one press works each of them; one that removed
        // itself in Start is skipped while its destruction is pending.
        if (pressed)
            for (const auto& c : looked->Components())
                if (auto* sw = dynamic_cast<Lightswitch*>(c.get()); sw && !sw->IsDestroying())
                    sw->SwitchLight();
    } else {
        ClearHighlight();
    }

    if (Engine::GameObject* carried = carriedObject.Get(); carried && droppable) {
        Spin(carried);
        DropObject(pressed);
    }
}

void Interactions::Highlight(Engine::GameObject* obj) {
    if (lastRecognized.Get() == obj) return; // already green; clearing and greening again is the same
    ClearHighlight();
    // Recorded even when no renderer turns up, so OnGUI still shows the button for an object that
    // cannot turn green.
    lastRecognized = obj;
    if (Engine::MeshRenderer* r = RendererOf(obj)) {
        Engine::Material& m = r->material();
        restoreColor_ = m.color;
        m.color = kHighlight;
        highlighted_ = r;
    }
}

void Interactions::ClearHighlight() {
    // Back to the object's own colour, so looking at things never repaints them.
    if (lastRecognized)
        if (Engine::MeshRenderer* r = highlighted_.Get()) r->material().color = restoreColor_;
    highlighted_.Reset();
    lastRecognized.Reset();
}

bool Interactions::PickUpObject(Engine::GameObject* obj) {
    ClearHighlight();
    if (carriedObject || !obj) return false;
    const Pickupable* carryable = obj->GetComponent<Pickupable>();
    auto* body = obj->GetComponent<Engine::Rigidbody>();
    if (!carryable || !carryable->CanBeCarried()) return false;
    Engine::GameObject* slot = FPS_parentSlot.Get();
    if (!slot) return false; // the carry spot went with its camera: found again with the next camera

    carriedObject = obj;
    body->isKinematic = true;
    // Keeping the world pose leaves an offset from the slot, which FixedUpdate then shrinks; with
    // the offset dropped at once there would be no glide.
    obj->transform().SetParent(&slot->transform(), true);
    moving = true;
    obj->transform().SetRotation(Engine::Quaternion::Identity());

    const Engine::GameObject* key = CurrentKeyObject();
    Engine::Debug::Log("object name = " + obj->name);
    Engine::Debug::Log("object to grab = " + (key ? key->name : std::string()));
    if (key && obj->name == key->name) {
        Engine::Debug::Log("hide arrow");
        const PlayerManager* player = PlayerManager::instance.Get();
        if (Engine::GameObject* arrow = player ? player->directionalArrow.Get() : nullptr)
            arrow->SetActive(false);
    }
    return true;
}

void Interactions::StartDropLock() {
    droppable = false;
    Invoke("DropLock", kDropLockSeconds, [this] { droppable = true; });
}

void Interactions::Spin(Engine::GameObject* obj) {
    Engine::Transform& t = obj->transform();
    const float angle = Engine::Time::deltaTime() * kSpinDegreesPerSecond;
    // Multiplying on the left turns about the object's up axis as it stands in the world; at 60
    // frames a second each step is 1.5 degrees.
    t.SetRotation(Engine::Quaternion::AngleAxis(angle, t.Up()) * t.Rotation());
}

void Interactions::DropObject(bool pressed) {
    // Runs every frame once the lock is over, pressed or not, so a highlight set earlier in this
    // Update is undone.
    ClearHighlight();
    if (!pressed) return;
    Engine::GameObject* obj = carriedObject.Get();
    if (!obj) return;
    moving = false;
    if (interactButton) interactButton->SetActive(false);
    obj->transform().SetParent(nullptr, true);
    auto* body = obj->GetComponent<Engine::Rigidbody>();
    if (body) body->isKinematic = false;
    carriedObject.Reset();
    // The body stopped being kinematic above, since a kinematic body ignores impulses. The speed
    // gained depends on mass: 4 newton-seconds on 2 kg adds 2 m/s.
    if (body && cam) body->AddForce(cam->transform().Forward() * throwForce, Engine::ForceMode::Impulse);
}

void Interactions::FixedUpdate() {
    if (!moving) return;
    Engine::GameObject* slot = FPS_parentSlot.Get();
    if (!slot) return;
    // The first mesh under the carry spot glides to it. Towards the origin a spherical blend only
    // shortens the offset, so this is the same blend.
    for (Engine::Transform* child : slot->transform().Children()) {
        if (auto* mesh = child->gameObject()->GetComponentInChildren<Engine::MeshFilter>()) {
            // A step of 0.02 s gives t = 0.1, so 1 m of offset becomes 0.9 m, then 0.81 m. The cap
            // stops steps longer than 0.2 s from overshooting the spot.
            const float t = std::min(1.0f, Engine::Time::deltaTime() * kGlideRate);
            mesh->transform().localPosition = mesh->transform().localPosition * (1 - t);
            return;
        }
    }
}

void Interactions::OnGUI() {
    if (!lastRecognized) return;
    // Only shows the button; within this class a throw in DropObject is what hides it.
    if (Engine::GameObject* b = interactButton.Get(); b && !b->ActiveSelf()) b->SetActive(true);
}

} // namespace Halvorn
