#pragma once
// The runner menu's link to our store page, where the player can rate the game.
#include <string>

#include "platform/core/Component.h"

namespace Orevault::GUI {

class ButtonRate : public Engine::Component {
public:
    static constexpr const char* kStoreSetting = "shape.storeAddress";
    static constexpr const char* kStoreDefault = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kIdSetting = "shape.googlePlayId";
    static constexpr const char* kIdDefault = "com.kidsgamesstudio.learnplay";

    std::string storeAddress = kStoreDefault;
    std::string googlePlayID = kIdDefault;
    std::string itunesID; // kept for the other store; no part in the link
    std::string storeURL; // the address last opened

    void OnRatingClicked();
};

} // namespace Orevault::GUI
