#pragma once
// The look-and-press controller: a ray from the middle of the view picks what the player looks at.
// A carryable object (Pickupable) lights up green and the interact key (E) picks it up onto the carry
// spot in front of the camera, where it glides into place and spins; the next press, 0.3 s or more
// later, throws it forward. A light switch lights up too and the key switches it. Carrying the level's
// key object hides the guidance arrow.
//
// Wiring (the story level's builder): one per scene, on any scene object, with `interactButton` the
// first-person rig's InteractButton (the kit's button sends E through the input layer, so keyboard and
// finger are one path), `rayDistance` and `throwForce` set. The camera is the scene's main camera (the
// rig's eye, tagged "MainCamera"), taken once the player is switched on; without `FPS_parentSlot` a
// "carrySpot" is made under that camera. The ray hits trigger volumes as the physics default says, so
// a zone in front of a switch or an object hides it from the look.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace Halvorn {

class Interactions : public Engine::Component {
public:
    static constexpr Engine::Color kHighlight{0, 1, 0, 1};
    static constexpr double kDropLockSeconds = 0.3; // game time after a pick-up before a throw
    static constexpr float kSpinDegreesPerSecond = 90;
    static constexpr float kGlideRate = 5;                           // per second, towards the hold point
    static constexpr Engine::Vector3 kCarrySpot{0, -0.196f, 1.091f}; // metres, in the camera's frame

    Engine::Ref<Engine::Camera> cam;
    float rayDistance = 3;                          // metres
    float throwForce = 4;                           // newton-seconds
    Engine::Ref<Engine::GameObject> FPS_parentSlot; // the carry spot
    bool moving = false;                            // an object is attached to the carry spot
    Engine::Ref<Engine::GameObject> carriedObject;
    bool droppable = false;                         // the drop lock has run out
    Engine::Ref<Engine::GameObject> lastRecognized; // highlighted now
    Engine::Ref<Engine::GameObject> interactButton;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void RequireFields(Engine::RequiredFields& fields) const override;

    void ClearHighlight();
    // False when it did not take the object (already carrying, or the object cannot be carried).
    bool PickUpObject(Engine::GameObject* obj);
    void DropObject(bool pressed);

private:
    bool FindCamera();
    void Highlight(Engine::GameObject* obj);
    void StartDropLock();
    void Spin(Engine::GameObject* obj);

    Engine::Ref<Engine::MeshRenderer> highlighted_; // the renderer that turned green
    Engine::Color restoreColor_;                    // its colour before that
};

} // namespace Halvorn
