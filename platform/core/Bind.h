#pragma once
// Binds an operation of a component through its reference, for buttons, events and tween callbacks:
// the call does nothing once the component is gone, so a listener that outlives its target is harmless.
//
//   button->onClick.AddListener(Engine::Bind(menu, &MainMenuHandler::PlayButtonClick), "PlayButtonClick");
//   Engine::Bind(panel, &LevelSelectionHandler::LevelButtonPressed, 4) // bound arguments come first
//   field->onEndEdit.AddListener(Engine::Bind(menu, &MainMenuHandler::UpdatePlayerName)) // the event's
//                                                                           // arguments follow them
#include <functional>
#include <utility>

#include "platform/core/Ref.h"

namespace Engine {

template <class T, class Op, class... Bound> auto Bind(Ref<T> target, Op op, Bound... bound) {
    return [target, op, bound...](auto&&... args) {
        if (T* t = target.Get()) std::invoke(op, t, bound..., std::forward<decltype(args)>(args)...);
    };
}

template <class T, class Op, class... Bound> auto Bind(T* target, Op op, Bound... bound) {
    return Bind(Ref<T>(target), op, std::move(bound)...);
}

} // namespace Engine
