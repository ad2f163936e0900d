/*
 * Decides whether a button can be pressed and runs its listeners. Press and VisualState both ask
 * IsInteractable, so look and behaviour agree.
 */
#include "platform/ui/Button.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

ButtonState Button::VisualState() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    // Reached only when interactable, so a disabled button never looks pressed, even if
    // lookPressed_ is still set.
    return lookPressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

bool Button::Press() {
    if (!IsInteractable()) {
        Debug::LogWarning("Button '" + Name() + "' is not interactable now; the press was ignored");
        return false;
    }
    world().Guard(this, "onClick", [this] { onClick.Invoke(); });
    return true;
}

} // namespace Engine
