#pragma once
// Typing into the name field with a real keyboard (or a phone's on-screen one). A press on an input
// field gives it the keyboard; a press anywhere else takes it away. Typed text goes to the field with
// the keyboard, or, when none has it, to the first active field that takes text; Return ends the edit
// as the driver's `type` does (SetTextAndEndEdit), Backspace removes the last character.
//
// SDL-free, so it is tested without a window.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Engine {
class InputField;
class World;
} // namespace Engine

namespace Engine::Sdl {

class TextEntry {
public:
    // A pointer went down at a screen point (bottom-left pixels). Returns whether a field took the
    // keyboard.
    bool PointerDown(World& world, Vector2 point);
    void Type(World& world, std::string_view utf8);
    void Backspace(World& world);
    void Submit(World& world);
    void Release() { focus_.Reset(); }

    // The field with the keyboard while it can still take text, else null.
    InputField* Focused(const World& world) const;
    // Where typed text goes now.
    InputField* Target(const World& world) const;

private:
    static bool TakesText(const InputField* field);
    Ref<InputField> focus_;
};

} // namespace Engine::Sdl
