#pragma once
// On the in-level flow's opening dialogue: each time the dialogue is shown (the opening cut scene
// shows it when it reaches the classroom) it types the mode's objective into KidDialogueText.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RequiredFields.h"
#include "state/UiManager.h"

class OpeningDialogue : public Engine::Component {
public:
    Engine::Ref<UiManager> ui;
    std::string objective; // the words of the mode being played; empty types nothing

    void RequireFields(Engine::RequiredFields& fields) const override { fields.Need("ui", ui); }
    void OnEnable() override;
};
