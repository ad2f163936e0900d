#pragma once
// The math mode's panel switcher: menu, game and settings panels, each change a short scale-out of the
// panel that leaves and a scale-in of the one that comes. Showing the game panel starts a game; a game
// over comes back here through GoToMenu.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace MenuCorvel {

class MenuManager : public Engine::Component {
public:
    // Designer references.
    Engine::Ref<Engine::GameObject> MENU;
    Engine::Ref<Engine::GameObject> GAME; // holds the math GameManager and its answer buttons
    Engine::Ref<Engine::GameObject> SETTING;
    Engine::Ref<Engine::Image> BACKGROUND_BACK;
    Engine::Color NORMAL_COLOR = Engine::Color::White();

    static constexpr float kTransitionSeconds = 0.2f; // game time, each way

    void Awake() override;
    // Eases the background back to NORMAL_COLOR (see the .cpp for why a flash still shows).
    void Update() override;

    void GoToGame();
    void GoToMenu();
    void OpenSettings();
    void CloseSettings();

    // Shrinks `obj` from scale 1 to 0 over `time` seconds after `delay`, then hides it.
    void GoOut(Engine::GameObject* obj, float time, float delay);
    // Shows `obj` at once at scale 0 and grows it to 1 over `time` seconds after `delay`.
    void GoIn(Engine::GameObject* obj, float time, float delay);

private:
    struct Running {
        Engine::ObjectId object;
        Engine::SequenceHandle sequence;
    };
    void Move(Engine::GameObject* obj, float from, float to, float time, float delay, const char* who);
    Engine::Coroutine Transition(Engine::Ref<Engine::GameObject> obj, float target, float time, float delay);
    static void Show(const Engine::Ref<Engine::GameObject>& panel, bool shown, const char* field);

    std::vector<Running> running_; // one transition per panel: a newer one replaces the older
    bool warnedBackground_ = false;
};

} // namespace MenuCorvel
