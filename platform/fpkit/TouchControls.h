#pragma once
// On-screen controls for a touch screen, on the first-person HUD: a finger that goes down on the left
// part of the screen is a floating stick (walk; pushed to its edge, run), one on the right half drags
// the view, and the interact button sends the E key through the input layer, so code that asks
// "did E go down" works the same with a keyboard or a finger. Buttons take their own presses.
//
// The stick and the view each follow their own finger, so one thumb walks while the other looks: the
// pointer (the mouse, or the first finger down) and any further finger in the input layer's touch list.
// Each lets go when its own finger goes up; a zone already held by one finger ignores a second.
#include <cstdint>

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
    // What the pointer steers.
    Drag drag() const;
    bool walking() const { return stick_.held; } // a finger (any) holds the stick
    bool looking() const { return view_.held; }  // a finger (any) drags the view

private:
    // The finger that holds the stick or the view: the pointer, or a touch by its id.
    struct Hold {
        bool held = false;
        bool byPointer = false;
        int64_t finger = 0;
        Vector2 origin; // bottom-left pixels where the finger went down
        Vector2 last;   // the view's finger as it was last frame
    };
    static bool Owns(const Hold& h, bool byPointer, int64_t finger);
    void Press(bool byPointer, int64_t finger, Vector2 at);
    void LetGo(bool byPointer, int64_t finger);
    void ReleaseStick();
    void PlaceStick(Vector2 origin, Vector2 knob, bool visible);

    Hold stick_;
    Hold view_;
};

} // namespace Engine
