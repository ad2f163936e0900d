#pragma once
// The runner menu's link to our social page.
#include <string>

#include "platform/core/Component.h"

namespace Orevault::GUI {

class ButtonFacebook : public Engine::Component {
public:
    // Build settings, copied in by content; the address is the page base followed by the handle.
    static constexpr const char* kPageSetting = "shape.facebookPage";
    static constexpr const char* kPageDefault = "https://www.facebook.com/";
    static constexpr const char* kProfileSetting = "shape.facebookProfile";
    static constexpr const char* kProfileDefault = "kidsgamesstudio";

    std::string pageAddress = kPageDefault;
    std::string facebookprofile = kProfileDefault;

    void OnFacebookClicked();
};

} // namespace Orevault::GUI
