#pragma once
// The story level's objective panel: types the level's objective letter by letter on game time, shows
// it whole (with the OK button) on ObjText, and closes on OkButtonClick.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class ObjectiveHandler : public Engine::Component {
public:
    static inline Engine::Ref<ObjectiveHandler> Instance;

    // Seconds of game time per UTF-16 unit of the objective; a frozen game halts the typing.
    static constexpr double kLetterSeconds = 0.125;

    std::vector<std::string> ObjectiveDescriptions; // one per level, level 1 first (UTF-8)
    Engine::Ref<Engine::Text> _text;
    float letterPause = 0.125f; // kept for designers; the typing runs at kLetterSeconds
    Engine::Ref<Engine::GameObject> OkButton;
    std::string story; // the objective of the current level

    void RequireFields(Engine::RequiredFields& fields) const override;
    void Awake() override;
    void OnEnable() override;

    // Bound to the panel: the whole objective at once, and the OK button.
    void ObjText();
    // Bound to the OK button: the panel goes away.
    void OkButtonClick();

    bool IsTyping() const;

private:
    Engine::Coroutine PlayText();
    std::string CurrentObjective() const;

    Engine::SequenceHandle typing_;
    bool started_ = false;
};
