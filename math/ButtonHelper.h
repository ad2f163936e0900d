#pragma once
// Base of the math mode's buttons: while its object is enabled, its OnClicked (the most-derived one) is
// the press handler of the button on the same object, and it reaches the panel switcher and the math
// game controller by looking them up once.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace MenuCorvel {
class MenuManager;
}

namespace Obrisk::MathGame {

class GameManager;

class ButtonHelper : public Engine::Component {
public:
    // Kept after the first look-up; looked up again only once the kept one is gone.
    Engine::Ref<MenuCorvel::MenuManager> _menuManager;
    Engine::Ref<GameManager> _gameManager;

    // The first one in the scene (null, with a log line, when there is none).
    MenuCorvel::MenuManager* menuManager();
    GameManager* gameManager();

    // What a press does; nothing in the base.
    virtual void OnClicked() {}
    // Unregisters OnClicked from the button; it comes back the next time the object is enabled.
    void RemoveListener();

    // The press listener's operation name, as the tree dump and the driver show it: the button's class
    // and "OnClicked" ("PlayButton.OnClicked").
    std::string OperationName() const;

    void OnEnable() override;
    void OnDisable() override;

    // "OnClicked : " and the button object's name, the line every menu button writes.
    void LogClick() const;

private:
    int listener_ = 0; // id in the button's onClick; 0 when not registered
};

} // namespace Obrisk::MathGame
