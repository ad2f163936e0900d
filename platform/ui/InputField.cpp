/*
 * Stores one line of text and passes it on to a label and to listeners. Both setters clean the
 * value first, so text_ holds valid UTF-8 within the limit in force when it was set.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace Engine {

std::string InputField::Clean(std::string value) const {
    if (!Text::IsValidUtf8(value)) {
        Debug::LogWarning("InputField '" + Name() +
                          "': the text is not valid UTF-8; the broken bytes were replaced");
        value = Text::SanitizeUtf8(value);
    }
    // Runs after the repair, so characters are counted and cut on valid UTF-8.
    if (characterLimit > 0 && Text::CharacterCount(value) > static_cast<size_t>(characterLimit))
        value = Text::Truncate(value, static_cast<size_t>(characterLimit));
    return value;
}

void InputField::Show() {
    if (Text* t = textComponent.Get())
        t->text = text_;
    else if (textComponent.WasAssigned())
        Debug::LogWarning("InputField '" + Name() +
                          "': its text component is gone; the text is kept but not shown");
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = Clean(std::move(value));
    Show();
}

void InputField::SetText(std::string value) {
    std::string cleaned = Clean(std::move(value));
    // Compares the cleaned text: with a limit of 3, setting "abcd" over "abc" notifies nobody.
    if (cleaned == text_) return;
    text_ = std::move(cleaned);
    Show();
    world().Guard(this, "onValueChanged", [this] { onValueChanged.Invoke(text_); });
}

bool InputField::SetTextAndEndEdit(std::string value) {
    if (!interactable || !IsActiveAndEnabled()) {
        Debug::LogWarning("InputField '" + Name() + "' is " +
                          (interactable ? "inactive" : "not interactable") + "; the typed text was ignored");
        return false;
    }
    Ref<InputField> self(this); // a value listener may remove the field
    SetText(std::move(value));
    // The edit did happen, so this is still true, but this object's members must not be touched
    // any more.
    if (!self) return true;
    world().Guard(this, "onEndEdit", [this] { onEndEdit.Invoke(text_); });
    return true;
}

} // namespace Engine
