#pragma once
// On-screen controls for a touch screen, on the first-person HUD: a finger that goes down on the left
// part of the screen is a floating stick (walk; pushed to its edge, run), one on the right half drags
// the view, and the interact button sends the E key through the input layer, so code that asks
// "did E go down" works the same with a keyboard or a finger. Buttons take their own presses.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Engine {

class FirstPersonController;
class MouseLook;

class TouchControls : public Component {
public:
    Ref<FirstPersonController> mover;
    Ref<MouseLook> look;
    Ref<GameObject> stickBase; // drawn where the stick finger went down
    Ref<GameObject> stickKnob;
    float stickZoneWidth = 0.4f; // fraction of the screen width from the left
    float stickRadius = 0.1f;    // fraction of the screen height: the drag that counts as a full push
    float lookScale = 1;         // look pixels per pixel of finger drag

    void Update() override;
    void OnDisable() override;

    // The interact button's press: E goes down in the next frame.
    void Interact();

    enum class Drag { None, Stick, Look };
    Drag drag() const { return drag_; }

private:
    void PlaceStick(Vector2 origin, Vector2 knob, bool visible);
    void Release();

    Drag drag_ = Drag::None;
    Vector2 origin_; // bottom-left pixels where the finger went down
    Vector2 last_;
};

} // namespace Engine
