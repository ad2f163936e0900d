#pragma once
// The crosshair's use action. Every frame a ray from the camera's centre looks up to `useDistance`
// ahead; while it rests on a collider tagged "Usable" the grab control shows. A tap on the control,
// still on that collider, calls the game's `grabHandler` with the collider's object first, then does
// the kit's own pick-up handling (`onPickedUp`) and hides the control.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace Engine {

class Collider;
class GameObject;

class UseAction : public Component {
public:
    static constexpr const char* kUsableTag = "Usable";

    float useDistance = 3;                        // metres from the camera
    Ref<GameObject> grabControl;                  // shown while a "Usable" collider is under the crosshair
    std::function<void(GameObject*)> grabHandler; // the game's, called before the kit's own handling
    Event onPickedUp;                             // the kit's own handling of a taken object
    int pickedUp = 0;                             // objects taken so far

    void Start() override;
    void Update() override;

    // The grab control's press.
    void Use();

    // The "Usable" collider under the crosshair as of the last look, or null.
    Collider* target() const { return target_.Get(); }

private:
    Collider* Look() const;
    void Show(bool on);

    Ref<Collider> target_;
    Ref<GameObject> taken_; // the object last taken, never offered again
};

} // namespace Engine
