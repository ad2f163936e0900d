/*
 * Ties a button's press to its component's OnClicked while the object is enabled. OnEnable
 * registers the listener and keeps its id in listener_; OnDisable, or a handler calling
 * RemoveListener itself, takes it off and zeroes the id so the next enable registers afresh. The
 * manager look-ups run on first use and can return null, so callers check the result.
 */
#include "math/ButtonHelper.h"

#include <string>

#include "math/GameManager.h"
#include "math/MenuManager.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace Obrisk::MathGame {

namespace {

// Active ones first, as a finger would find them; then hidden ones, so a button on the menu still
// reaches the game controller that waits on its hidden panel.
template <class T> T* FirstInScene(Engine::World& world) {
    if (T* t = world.FindObjectOfType<T>()) return t;
    return world.FindObjectOfType<T>(true);
}

} // namespace

MenuCorvel::MenuManager* ButtonHelper::menuManager() {
    // A failed look-up is not remembered: later calls search and log again until a manager is
    // found.
    if (!_menuManager) {
        _menuManager = FirstInScene<MenuCorvel::MenuManager>(world());
        if (!_menuManager)
            Engine::Debug::LogError("ButtonHelper on '" + gameObject()->name +
                                    "': no MenuManager in the scene");
    }
    return _menuManager.Get();
}

GameManager* ButtonHelper::gameManager() {
    if (!_gameManager) {
        _gameManager = FirstInScene<GameManager>(world());
        if (!_gameManager)
            Engine::Debug::LogError("ButtonHelper on '" + gameObject()->name +
                                    "': no math GameManager in the scene");
    }
    return _gameManager.Get();
}

void ButtonHelper::OnEnable() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) {
        Engine::Debug::LogError("ButtonHelper on '" + gameObject()->name +
                                "': there is no Button on the object");
        return;
    }
    if (listener_) return; // already registered (enabled twice without a disable)
    listener_ = button->onClick.AddListener(Engine::Bind(this, &ButtonHelper::OnClicked), OperationName());
}

std::string ButtonHelper::OperationName() const {
    std::string type = TypeName();
    // Cuts at the last separator, so "Obrisk::MathGame::ButtonShare" gives "ButtonShare"; a name
    // without "::" stays whole.
    const size_t colon = type.rfind("::");
    if (colon != std::string::npos) type.erase(0, colon + 2);
    return type + ".OnClicked";
}

void ButtonHelper::OnDisable() {
    RemoveListener();
}

void ButtonHelper::RemoveListener() {
    if (!listener_) return;
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.RemoveListener(listener_);
    // Zeroed even when the Button is gone, since a leftover id would make the next OnEnable return
    // without registering.
    listener_ = 0;
}

void ButtonHelper::LogClick() const {
    Engine::Debug::Log("OnClicked : " + gameObject()->name);
}

} // namespace Obrisk::MathGame
