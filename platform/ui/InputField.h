#pragma once
// A one-line text entry (the child's name). The driver's `type` command and the on-screen keyboard
// end in SetTextAndEndEdit, which is what a player finishing their typing does.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {

class Text;

class InputField : public Component {
public:
    int characterLimit = 0; // characters, not bytes; 0 or less: no limit
    bool interactable = true;
    Ref<Text> textComponent; // shows the text, when set
    StringEvent onValueChanged;
    StringEvent onEndEdit;

    const std::string& text() const { return text_; }
    // Broken UTF-8 is repaired (logged), then cut to characterLimit; notifies onValueChanged when the
    // text changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // SetText, then onEndEdit with the final text. A field that is inactive or not interactable is
    // logged and left alone. Returns whether the edit happened.
    bool SetTextAndEndEdit(std::string value);

private:
    std::string Clean(std::string value) const;
    void Show();

    std::string text_;
};

} // namespace Engine
