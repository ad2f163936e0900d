/*
 * Lets the driver's commands read the UI and recorded sounds, and act on the game through its
 * input. The reading functions inspect one object's components and share helpers, so `get`, `tree`
 * and `expect` agree on what interactable means. Presses, taps and keys are queued in the input
 * system and then carried out by running frames through the caller's callback; QueueLook leaves
 * the frames to its caller, and TypeInto sets the field directly. Actions that can fail return an
 * error text, empty on success.
 */
#include "app/DriverUi.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace App {

namespace {

// The object's own text, else the first text among its children (a button's label).
Engine::Text* TextOf(Engine::GameObject* go) {
    if (auto* t = go->GetComponent<Engine::Text>()) return t;
    return go->GetComponentInChildren<Engine::Text>(true);
}

// An input field's own text goes before any Text on or under the object. An object with neither
// gives an empty string, the same as an empty label.
std::string LabelOf(Engine::GameObject* go) {
    if (auto* field = go->GetComponent<Engine::InputField>()) return field->text();
    Engine::Text* t = TextOf(go);
    return t ? t->text : std::string();
}

// Compares every text found, not just the first as TextOf does, so a button with two texts answers
// to either. The match is exact, case included.
bool HasLabel(Engine::GameObject* go, const std::string& label) {
    if (auto* t = go->GetComponent<Engine::Text>(); t && t->text == label) return true;
    for (Engine::Text* t : go->GetComponentsInChildren<Engine::Text>(false))
        if (t->text == label) return true;
    return false;
}

// Escapes plain strings; the items TakePlayed returns are already JSON and would be quoted a
// second time here.
std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += JsonString(items[i]);
    }
    return out + "]";
}

// Pointer down and up at a bottom-left screen point: down lands in the next frame, up in the one after.
void Tap(Engine::World& world, Engine::Vector2 at, const std::function<void()>& runFrame) {
    Engine::Input::System(world).QueueTap(at);
    runFrame();
    runFrame();
}

// The button's own switch and the groups above it; being on screen is the separate `active` field.
bool Interactable(const Engine::Button* b) {
    return b->interactable && Engine::CanvasGroup::InteractableAt(b->gameObject());
}

} // namespace

void DescribeUi(Engine::GameObject* go, JsonObject& out) {
    // Keep this order the same as in LabelOf, which ReadField uses, or `get` and `expect` would
    // disagree about an object's text.
    if (auto* field = go->GetComponent<Engine::InputField>())
        out.Str("text", field->text());
    else if (Engine::Text* t = TextOf(go))
        out.Str("text", t->text);
    if (auto* b = go->GetComponent<Engine::Button>()) out.Bool("interactable", Interactable(b));
    if (auto* img = go->GetComponent<Engine::Image>()) out.Num("fill", img->fillAmount);
    if (go->GetComponent<Engine::RectTransform>()) {
        // Where it is on screen, as top-left pixels x, y, width, height (what a screenshot shows).
        Engine::Rect r = Engine::RectTransform::ScreenRectOf(go);
        // UI rects count y upwards from the bottom, so the top edge is the height less yMax: on a
        // screen 720 high, y 100 with height 50 has yMax 150 and gives 570.
        float top = static_cast<float>(Engine::InputSystem::ScreenOf(go->world()).height) - r.yMax();
        out.Raw("rect", "[" + JsonNumber(r.x) + "," + JsonNumber(top) + "," + JsonNumber(r.width) + "," +
                            JsonNumber(r.height) + "]");
    }
}

void DescribeUiForTree(Engine::GameObject* go, JsonObject& out) {
    // Only the object's own Text counts, so a button's label is not repeated on the button.
    if (auto* t = go->GetComponent<Engine::Text>()) out.Str("text", t->text);
    if (auto* field = go->GetComponent<Engine::InputField>()) {
        out.Str("text", field->text());
        auto ops = field->onEndEdit.ListenerNames();
        // A field with nothing bound has no `operations`, whereas a button below lists them even
        // when empty.
        if (!ops.empty()) out.Raw("operations", JsonList(ops));
    }
    if (auto* b = go->GetComponent<Engine::Button>()) {
        out.Bool("interactable", Interactable(b));
        out.Raw("operations", JsonList(b->OperationNames()));
    }
}

// An unknown field name and a missing component both give false, and `out` is then left as it was.
bool ReadField(Engine::GameObject* go, const std::string& field, std::string& out) {
    if (field == "text") {
        // Tested before LabelOf, whose empty string cannot tell a missing text from an empty one.
        if (!go->GetComponent<Engine::InputField>() && !TextOf(go)) return false;
        out = LabelOf(go);
        return true;
    }
    if (field == "interactable") {
        auto* b = go->GetComponent<Engine::Button>();
        if (!b) return false;
        out = Interactable(b) ? "true" : "false";
        return true;
    }
    if (field == "fill") {
        auto* img = go->GetComponent<Engine::Image>();
        if (!img) return false;
        out = JsonNumber(img->fillAmount);
        return true;
    }
    return false;
}

std::vector<std::string> TakePlayed(Engine::World& world, size_t& dropped) {
    std::vector<std::string> out;
    // Without the headless device `dropped` is not written, so the caller must set it beforehand.
    Engine::HeadlessAudioDevice* device = Engine::AudioSystem::Of(world).Headless();
    if (!device) return out; // a real sound card: nothing recorded
    dropped = device->TakeDropped();
    for (const Engine::PlayEvent& e : device->Take())
        out.push_back(JsonObject().Str("name", e.clip).Str("kind", Engine::SoundKindName(e.kind)).Build());
    return out;
}

// Works out what the name means, takes the first active button that matches, checks that a tap at
// its centre would reach it, then taps. On an error no input is queued, no frame runs and
// `pressed` stays unset.
std::string PressButton(Engine::World& world, const std::string& name, bool byLabel, std::string& pressed,
                        const std::function<void()>& runFrame) {
    // A path names the button's object (`press MenuCanvas/Logo/PlayButton`), or for a label the object
    // the labelled button sits under (`press-label LevelSelection/Play`); a label with a '/' of its own
    // ("1/2") still matches as it stands.
    Engine::GameObject* byPath = nullptr;
    std::string label = name;
    if (name.find('/') != std::string::npos) {
        if (!byLabel) {
            // If no object has this path, `byPath` stays null and the whole text is compared as a
            // name or operation below.
            byPath = world.Find(name);
        } else if (size_t cut = name.rfind('/'); cut > 0) {
            // The whole text is tried as a label first. Only when no active button carries it is
            // it split at the last '/': "LevelSelection/Play" becomes the object LevelSelection
            // and the label "Play".
            bool plain = false;
            for (Engine::Button* b : Engine::UiEventSystem::ActiveButtons(world))
                plain = plain || HasLabel(b->gameObject(), name);
            if (!plain) {
                byPath = world.Find(std::string_view(name).substr(0, cut));
                // The label is shortened only if the object exists; otherwise the search uses the
                // whole text, finds nothing and reports it as typed.
                if (byPath) label = name.substr(cut + 1);
            }
        }
    }
    auto under = [](Engine::GameObject* go, Engine::GameObject* root) {
        // The walk starts at the button itself, so the path may also name the labelled button.
        for (Engine::Transform* t = &go->transform(); t; t = t->Parent())
            if (t->gameObject() == root) return true;
        return false;
    };
    Engine::Button* target = nullptr;
    for (Engine::Button* b : Engine::UiEventSystem::ActiveButtons(world)) {
        Engine::GameObject* go = b->gameObject();
        bool match;
        if (byLabel)
            match = HasLabel(go, label) && (!byPath || under(go, byPath));
        else
            match = byPath ? go == byPath : (go->name == name || b->onClick.HasListenerNamed(name));
        // With several matches the first in ActiveButtons' order wins, and the others are not
        // reported.
        if (match) {
            target = b;
            break;
        }
    }
    const char* what = byLabel ? "press-label" : "press";
    if (!target)
        return std::string(what) + ": no active button " + (byLabel ? "labelled '" : "named or bound to '") +
               name + "'";
    Engine::Vector2 centre = Engine::UiEventSystem::ScreenCenter(target->gameObject());
    Engine::Button* hit = Engine::UiEventSystem::HitTest(world, centre);
    if (hit != target) {
        // A person's finger would reach whatever is on top; say what that is rather than press through it.
        Engine::UiHit top = Engine::UiEventSystem::Raycast(world, centre);
        std::string over = top.target ? "'" + top.target->name + "'" : "nothing";
        // Being switched off is reported ahead of being covered, since moving what lies on top
        // would not help then.
        std::string why = !target->IsInteractable() ? "it is not interactable" : "it is covered by " + over;
        return std::string(what) + ": '" + target->gameObject()->name + "' cannot be pressed: " + why;
    }
    // Read before the tap: the frames it runs carry out the click, which may remove the button.
    pressed = target->gameObject()->name;
    Tap(world, centre, runFrame);
    return {};
}

void TapAt(Engine::World& world, float x, float y, const std::function<void()>& runFrame) {
    // Takes top-left pixels, as in the `rect` of DescribeUi, and turns them into the bottom-left
    // point Tap needs. Nothing checks what lies there.
    Tap(world, Engine::Input::System(world).FromTopLeft(x, y), runFrame);
}

std::string PressKey(Engine::World& world, const std::string& keyName, long long holdFrames,
                     const std::function<void(long long)>& runFrames) {
    Engine::KeyCode key;
    // Parsed before anything is queued, so an unknown key has no effect.
    if (!Engine::ParseKeyCode(keyName, key)) return "key: unknown key '" + keyName + "'";
    Engine::InputSystem& input = Engine::Input::System(world);
    input.QueueKeyDown(key);
    if (holdFrames < 0) {
        input.QueueKeyUp(key); // latched one frame after the down
        runFrames(2);
        return {};
    }
    // The release is queued only after the held frames, as queueing it with the down would end the
    // hold early. A hold of 3 runs 4 frames, the last for the release.
    runFrames(holdFrames);
    input.QueueKeyUp(key);
    runFrames(1);
    return {};
}

void QueueLook(Engine::World& world, float dx, float dy) {
    // No frame runs here, so the look takes effect only once the caller runs one.
    Engine::Input::System(world).QueueLook({dx, dy});
}

std::string TypeInto(Engine::World& world, const std::string& name, const std::string& text) {
    for (Engine::GameObject* go : world.AllObjects(false)) {
        auto* field = go->GetComponent<Engine::InputField>();
        if (!field) continue;
        auto ops = field->onEndEdit.ListenerNames();
        bool bound = std::find(ops.begin(), ops.end(), name) != ops.end();
        // The first field that matches settles the command: if it refuses the text, later matches
        // are not tried.
        if (go->name != name && !bound) continue;
        if (!field->SetTextAndEndEdit(text))
            return "type: the field '" + go->name + "' does not take text now";
        return {};
    }
    return "type: no active input field named or bound to '" + name + "'";
}

} // namespace App
