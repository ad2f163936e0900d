#include "platform/backend/sdl/TextEntry.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine::Sdl {

bool TextEntry::TakesText(const InputField* field) {
    return field && field->interactable && field->IsActiveAndEnabled();
}

bool TextEntry::PointerDown(World& world, Vector2 p) {
    // What the finger lands on decides, as for a button: a field under a covering panel is not reached.
    UiHit hit = UiEventSystem::Raycast(world, p);
    InputField* field = hit.target ? hit.target->GetComponentInParent<InputField>() : nullptr;
    if (!hit.target) {
        // A field with no picture of its own is no raycast target; its rect still counts.
        for (InputField* f : world.FindObjectsOfType<InputField>())
            if (RectTransform::ScreenRectOf(f->gameObject()).Contains(p)) field = f;
    }
    if (!TakesText(field)) {
        focus_.Reset();
        return false;
    }
    focus_ = field;
    return true;
}

InputField* TextEntry::Focused(const World&) const {
    InputField* f = focus_.Get();
    return TakesText(f) ? f : nullptr;
}

InputField* TextEntry::Target(const World& world) const {
    if (InputField* f = Focused(world)) return f;
    for (InputField* f : world.FindObjectsOfType<InputField>())
        if (TakesText(f)) return f;
    return nullptr;
}

void TextEntry::Type(World& world, std::string_view utf8) {
    InputField* f = Target(world);
    if (!f || utf8.empty()) return;
    // SetText repairs broken bytes and keeps to the character limit.
    f->SetText(f->text() + std::string(utf8));
}

void TextEntry::Backspace(World& world) {
    InputField* f = Target(world);
    if (!f || f->text().empty()) return;
    std::string t = f->text();
    size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80)
        --cut; // a whole character
    t.erase(cut);
    f->SetText(std::move(t));
}

void TextEntry::Submit(World& world) {
    InputField* f = Target(world);
    if (!f) return;
    focus_.Reset();
    f->SetTextAndEndEdit(f->text());
}

} // namespace Engine::Sdl
