#pragma once
// A pressable element. Content binds what it does with the operation's name
// (`onClick.AddListener(fn, "LevelButtonPressed")`), so the tree dump and the driver can say what a
// button does. Presses come from UiEventSystem (pointer down and up over it) or from Press().
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

enum class ButtonState { Normal, Pressed, Disabled };

class Button : public Component {
public:
    using ListedAs = Button; // the world keeps a live list of these (World::Listed)
    bool interactable = true;
    Event onClick;

    // Runs onClick as this button's callback: a listener that throws becomes one error line and the
    // frame goes on (the listeners after it in this press are skipped). A button that cannot be
    // pressed now (see IsInteractable) is logged and not pressed. Returns whether onClick ran.
    bool Press();

    // interactable, enabled, active, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    // For a renderer: Disabled when not interactable, Pressed while a pointer holds it down over it.
    ButtonState VisualState() const;
    std::vector<std::string> OperationNames() const { return onClick.ListenerNames(); }
    Rect ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

    void OnDisable() override { lookPressed_ = false; }

private:
    friend class UiEventSystem;
    bool lookPressed_ = false; // set by UiEventSystem while a pointer holds it down over it
};

} // namespace Engine
