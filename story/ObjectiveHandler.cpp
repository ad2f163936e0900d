#include "story/ObjectiveHandler.h"

#include "platform/core/Debug.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "state/GameManager.h"

namespace {

// Bytes of the UTF-8 character at `at` and the UTF-16 units it counts for. A broken byte is one
// character of one unit, so bad text neither stalls the typing nor cuts a letter in half.
void CharacterAt(const std::string& s, size_t at, size_t& bytes, int& units) {
    const auto lead = static_cast<unsigned char>(s[at]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    if (at + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) n = 1;
    bytes = n;
    units = n == 4 ? 2 : 1; // beyond the basic plane: a surrogate pair
}

} // namespace

void ObjectiveHandler::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("_text", _text);
    fields.Need("OkButton", OkButton);
}

void ObjectiveHandler::Awake() {
    if (!Instance) Instance = this; // a panel from an unloaded scene reads empty
}

std::string ObjectiveHandler::CurrentObjective() const {
    const MainGame::GameManager* game = MainGame::GameManager::Instance.Get();
    const int32_t level = game ? game->SelectedLevel : 1;
    if (level < 1 || static_cast<size_t>(level) > ObjectiveDescriptions.size()) {
        Engine::Debug::LogWarning("ObjectiveHandler: no objective for level " + std::to_string(level) + " (" +
                                  std::to_string(ObjectiveDescriptions.size()) +
                                  " given); the panel stays empty");
        return {};
    }
    return ObjectiveDescriptions[static_cast<size_t>(level - 1)];
}

void ObjectiveHandler::OnEnable() {
    if (started_) return; // only when first enabled
    started_ = true;
    story = CurrentObjective();
    if (_text) _text->text.clear();
    typing_ = StartCoroutine(PlayText());
}

Engine::Coroutine ObjectiveHandler::PlayText() {
    const std::string message = story;
    // Each letter is due a whole number of eighths after the first, on the game clock: a wait ends on a
    // frame, so waiting 0.125 s from each letter would lose the rest of a frame every time (at 60 fps a
    // letter would take 8 frames, not 7.5).
    double due = world().time().time;
    for (size_t at = 0; at < message.size();) {
        size_t bytes = 1;
        int units = 1;
        CharacterAt(message, at, bytes, units);
        if (!_text) co_return; // the text went with its panel
        _text->text.append(message, at, bytes);
        at += bytes;
        due += kLetterSeconds * units;
        co_await Engine::Wait(due - world().time().time);
    }
}

bool ObjectiveHandler::IsTyping() const {
    return !typing_.IsNone() && world().IsSequenceRunning(typing_);
}

void ObjectiveHandler::ObjText() {
    // The typing stops here: letters still to come would be appended after the whole text.
    StopCoroutine(typing_);
    typing_ = {};
    if (OkButton) OkButton->SetActive(true);
    if (_text) _text->text = story;
}

void ObjectiveHandler::OkButtonClick() {
    gameObject()->SetActive(false);
}
