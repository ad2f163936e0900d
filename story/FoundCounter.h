#pragma once
// The story HUD's counter of objects found: "Found 2 of 3", rewritten only when the count changes, so
// a text cleared by the game (at a game over) stays cleared.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/fpkit/UseAction.h"
#include "platform/ui/Text.h"

class FoundCounter : public Engine::Component {
public:
    Engine::Ref<Engine::UseAction> use; // counts what the grab control took
    Engine::Ref<Engine::Text> text;
    int32_t total = 0; // objects of the level to grab

    void Start() override;
    void Update() override;

    static std::string Label(int32_t found, int32_t total);

private:
    int32_t shown_ = -1;
};
