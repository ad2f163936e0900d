/*
 * Builds a first-person player as two separate trees, the player with its camera and a HUD canvas,
 * and hands back pointers to the parts. Create works from the player outwards, because the HUD's
 * callbacks and the touch controls need the movement, look and use components to exist already.
 * Two helpers make the HUD pieces: UiChild a tinted image, HudButton such an image with a click
 * listener and a label.
 */
#include "platform/fpkit/FirstPersonKit.h"

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/fpkit/PlayerHealth.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/fpkit/TouchControls.h"
#include "platform/fpkit/UseAction.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Engine {

namespace {

// Both anchors are the same point of the parent, so `size` is the element's own size and `at` its
// offset from that point. A corner radius of half the size gives a circle, as 9 does for 18.
GameObject* UiChild(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size,
                    Color color, float corner = 0) {
    GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = corner;
    return go;
}

Button* HudButton(GameObject* hud, const std::string& name, const std::string& label, Vector2 anchor,
                  Vector2 at, Color color, const std::string& operation, std::function<void()> fn) {
    const float s = FirstPersonKit::kButtonSize;
    GameObject* go = UiChild(hud, name, anchor, at, {s, s}, color, s / 2);
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener(std::move(fn), operation);
    GameObject* text = hud->world().CreateGameObject("Label", &go->transform());
    text->AddComponent<RectTransform>()->StretchToParent();
    auto* t = text->AddComponent<Text>();
    t->text = label;
    t->fontSize = 30;
    t->bold = true;
    t->color = Color::White();
    t->alignment = TextAnchor::MiddleCenter;
    // The label covers the whole button, so as a raycast target it would take the presses meant
    // for the button's image.
    t->raycastTarget = false;
    return b;
}

} // namespace

FirstPersonRig FirstPersonKit::Create(World& world, const Vector3& feet, float yawDegrees,
                                      const std::string& name) {
    FirstPersonRig rig;
    rig.player = world.CreateGameObject(name);
    rig.player->tag = "Player";
    rig.player->transform().localPosition = feet;
    rig.player->transform().localRotation = Quaternion::Euler(0, yawDegrees, 0);
    // Added before the mover, whose Awake looks for a CharacterController and adds another if it
    // finds none.
    rig.controller = rig.player->AddComponent<CharacterController>();
    rig.mover = rig.player->AddComponent<FirstPersonController>();
    rig.health = rig.player->AddComponent<PlayerHealth>();
    rig.walker = rig.player->AddComponent<PlayerWalker>();
    rig.look = rig.player->AddComponent<MouseLook>();

    rig.camera = world.CreateGameObject("PlayerCamera", &rig.player->transform());
    rig.camera->tag = "MainCamera";
    rig.camera->transform().localPosition = {0, kEyeHeight, 0};
    rig.camera->AddComponent<Camera>()->SetFirstPersonView();
    rig.use = rig.camera->AddComponent<UseAction>();
    // The camera gets its yaw from its parent; without this reference MouseLook would turn the
    // player but never tilt the view.
    rig.look->cameraNode = rig.camera;

    // The HUD: warm, high-contrast round buttons on the right where the thumb rests; the crosshair a
    // small white dot with a dark ring so it reads on light and dark walls alike.
    rig.hud = world.CreateGameObject("FirstPersonHud");
    rig.hud->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* ring =
        UiChild(rig.hud, "Crosshair", {0.5f, 0.5f}, {}, {18, 18}, Color::Rgb255(40, 40, 40, 200), 9);
    // FirstPersonController takes the pointer back only when a click hits no UI target, so the
    // crosshair in the middle of the view must not count as one.
    ring->GetComponent<Image>()->raycastTarget = false;
    GameObject* dot = UiChild(ring, "Dot", {0.5f, 0.5f}, {}, {10, 10}, Color::White(), 5);
    dot->GetComponent<Image>()->raycastTarget = false;

    // The callbacks capture plain copies of the pointers, since they outlive the local `rig`.
    UseAction* use = rig.use;
    rig.grabButton = HudButton(rig.hud, "GrabButton", "Grab", {1, 0}, {-110, 300}, Color::Rgb255(46, 139, 87),
                               "Use", [use] { use->Use(); });
    use->grabControl = rig.grabButton->gameObject();
    rig.touch = rig.hud->AddComponent<TouchControls>();
    TouchControls* touch = rig.touch;
    rig.interactButton = HudButton(rig.hud, "InteractButton", "E", {1, 0}, {-110, 150},
                                   Color::Rgb255(214, 120, 40), "Interact", [touch] { touch->Interact(); });
    // Its centre is 140 left of the interact button's, which leaves a gap of 20 between buttons
    // 120 wide.
    rig.switchButton = HudButton(rig.hud, "SwitchButton", "Switch", {1, 0}, {-250, 150},
                                 Color::Rgb255(60, 110, 190), "SwitchButton", [] {});
    rig.switchButton->gameObject()->SetActive(false);

    GameObject* base = UiChild(rig.hud, "TouchStick", {0.5f, 0.5f}, {}, {kStickSize, kStickSize},
                               Color::Rgb255(255, 255, 255, 70), kStickSize / 2);
    base->GetComponent<Image>()->raycastTarget = false;
    GameObject* knob =
        UiChild(rig.hud, "StickKnob", {0.5f, 0.5f}, {}, {90, 90}, Color::Rgb255(255, 255, 255, 160), 45);
    knob->GetComponent<Image>()->raycastTarget = false;
    base->SetActive(false);
    knob->SetActive(false);
    // These are set after AddComponent, so they are in place at wake-up only while the caller
    // holds a World::Batch open.
    rig.touch->mover = rig.mover;
    rig.touch->look = rig.look;
    rig.touch->stickBase = base;
    rig.touch->stickKnob = knob;
    return rig;
}

} // namespace Engine
