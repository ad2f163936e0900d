/*
 * Answers input questions for game code and translates between key codes, pad buttons and their
 * names. The queries keep no input state: each finds the current world's InputSystem and passes
 * the question on, and gives false, zero or an empty value when there is no world or no such
 * system. The name functions work from constant tables, ignoring case and surrounding blanks when
 * they parse. A failed parse returns false and leaves the output argument as it was.
 */
#include "platform/input/Input.h"

#include <cctype>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Engine {

namespace {

// Indexed by KeyCode; the canonical names the driver and the settings file use.
// clang-format off
constexpr const char* kKeyNames[kKeyCodeCount] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
    "Backslash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PadA", "PadX", "PadY", "PadUp", "PadDown", "PadLeft", "PadRight", "PadStart",
};
// clang-format on
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeyCodeCount, "one name per key code");

// Accepted when parsing only; KeyName always answers with the canonical name.
struct Alias {
    const char* name;
    KeyCode key;
};
// Other spellings people and older scripts use.
constexpr Alias kAliases[] = {
    {"Esc", KeyCode::Escape},      {"Enter", KeyCode::Return},     {"UpArrow", KeyCode::Up},
    {"DownArrow", KeyCode::Down},  {"LeftArrow", KeyCode::Left},   {"RightArrow", KeyCode::Right},
    {"Shift", KeyCode::LeftShift}, {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},     {"Del", KeyCode::Delete},       {"-", KeyCode::Minus},
    {"=", KeyCode::Equals},        {",", KeyCode::Comma},          {".", KeyCode::Period},
    {"/", KeyCode::Slash},         {";", KeyCode::Semicolon},      {"'", KeyCode::Quote},
    {"[", KeyCode::LeftBracket},   {"]", KeyCode::RightBracket},   {"\\", KeyCode::Backslash},
};

// The casts to unsigned char matter: std::tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The result is a view into the caller's text, so it lives no longer than that text. Text that is
// all blanks comes back empty.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

namespace {

// One row ties a button's parse name to the key it acts as. B gives Escape, so code that asks for
// Escape, such as the pointer release in FirstPersonController, answers to the pad too.
struct PadName {
    const char* name;
    PadButton button;
    KeyCode key;
};
constexpr PadName kPadNames[] = {
    {"A", PadButton::A, KeyCode::PadA},
    {"B", PadButton::B, KeyCode::Escape}, // the back key
    {"X", PadButton::X, KeyCode::PadX},
    {"Y", PadButton::Y, KeyCode::PadY},
    {"Up", PadButton::Up, KeyCode::PadUp},
    {"Down", PadButton::Down, KeyCode::PadDown},
    {"Left", PadButton::Left, KeyCode::PadLeft},
    {"Right", PadButton::Right, KeyCode::PadRight},
    {"Start", PadButton::Start, KeyCode::PadStart},
};

} // namespace

// A button without a row gives None, which IsValidKey rejects.
KeyCode PadKey(PadButton button) {
    for (const PadName& p : kPadNames)
        if (p.button == button) return p.key;
    return KeyCode::None;
}

bool ParsePadButton(std::string_view name, PadButton& out) {
    name = Trim(name);
    for (const PadName& p : kPadNames)
        if (EqualsIgnoreCase(name, p.name)) {
            out = p.button;
            return true;
        }
    return false;
}

// Zero is None and counts as invalid, so a valid key is also a safe index into kKeyNames.
bool IsValidKey(KeyCode key) {
    auto v = static_cast<int>(key);
    return v > 0 && v < kKeyCodeCount;
}

const char* KeyName(KeyCode key) {
    return IsValidKey(key) ? kKeyNames[static_cast<int>(key)] : "None";
}

// Tries canonical names first, then aliases, then the "Alpha" digit form, and stops at the first
// match.
bool ParseKeyCode(std::string_view name, KeyCode& out) {
    name = Trim(name);
    if (name.empty()) return false;
    // Starts at 1, so the text "None" is not accepted as a key.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoreCase(name, kKeyNames[i])) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    for (const Alias& a : kAliases) {
        if (EqualsIgnoreCase(name, a.name)) {
            out = a.key;
            return true;
        }
    }
    // "Alpha7", as the digit row is called in key bindings.
    if (name.size() == 6 && EqualsIgnoreCase(name.substr(0, 5), "Alpha") && name[5] >= '0' &&
        name[5] <= '9') {
        // For "Alpha7", '7' - '0' is 7, giving the code seven after Alpha0. This needs the digit
        // codes to stay consecutive and in order.
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

const InputSystem* Input::Current() {
    World* w = World::Current();
    // GetSystem, not GetOrAddSystem: a query may come from inside a system's phase, where adding a
    // system would grow the list being walked.
    return w ? w->GetSystem<InputSystem>() : nullptr;
}

// Unlike Current, this creates the system when the world has none, so it must not be called while
// the world is walking its systems.
InputSystem& Input::System(World& world) {
    return world.GetOrAddSystem<InputSystem>();
}

// As in the queries below, the null test comes first, so asking without a world or an input system
// is simply "no".
bool Input::GetKeyDown(KeyCode key) {
    auto* s = Current();
    return s && s->KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    auto* s = Current();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = Current();
    return s && s->KeyUp(key);
}
bool Input::anyKey() {
    auto* s = Current();
    return s && s->AnyKeyHeld();
}
bool Input::anyKeyDown() {
    auto* s = Current();
    return s && s->AnyKeyDown();
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = Current();
    return s && s->MouseDown(button);
}
bool Input::GetMouseButton(int button) {
    auto* s = Current();
    return s && s->MouseHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = Current();
    return s && s->MouseUp(button);
}

// The position is two-dimensional; z is always 0.
Vector3 Input::mousePosition() {
    auto* s = Current();
    Vector2 p = s ? s->PointerPosition() : Vector2{};
    return {p.x, p.y, 0};
}

Vector2 Input::LookDelta() {
    auto* s = Current();
    return s ? s->LookDelta() : Vector2{};
}

Vector2 Input::PadStick() {
    auto* s = Current();
    return s ? s->PadStick() : Vector2{};
}

// A reference is returned, so the fallback has to be a static that outlives the call; a local
// vector would leave the caller with a dangling one.
const std::vector<Touch>& Input::Touches() {
    static const std::vector<Touch> none;
    auto* s = Current();
    return s ? s->TouchesThisFrame() : none;
}

// The static empty string serves the same purpose as the empty list in Touches.
const std::string& Input::inputString() {
    static const std::string empty;
    auto* s = Current();
    return s ? s->TextThisFrame() : empty;
}

// Flips y from a top-left origin to the bottom-left one used for screen positions: at height 600,
// y 10 becomes 590. x passes through unchanged. Without a world the height is that of a default
// ScreenSize.
Vector2 Input::FromTopLeft(float x, float y) {
    World* w = World::Current();
    ScreenSize size = w ? InputSystem::ScreenOf(*w) : ScreenSize{};
    return {x, static_cast<float>(size.height) - y};
}

} // namespace Engine
