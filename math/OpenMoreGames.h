#pragma once
// Opens our page of more games (a build setting that content copies in).
#include <string>

#include "platform/core/Component.h"

namespace Obrisk::MathGame {

class OpenMoreGames : public Engine::Component {
public:
    std::string address;

    // Bound to the button by content.
    void OnClicked();
};

} // namespace Obrisk::MathGame
