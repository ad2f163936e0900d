#pragma once
// Opens our social page: the app's own link first, and the web page when the app did not take over
// (no app link, or the system would not open it) within a second.
#include <string>

#include "platform/core/Component.h"

namespace Obrisk::MathGame {

class ButtonFacebook : public Engine::Component {
public:
    // Addresses are build settings; content copies them in.
    std::string appLink; // may be empty: then the web page opens straight away
    std::string webAddress;

    static constexpr double kAppTakeoverSeconds = 1; // scene time

    // Bound to the button by content.
    void OnClicked();
};

} // namespace Obrisk::MathGame
