#pragma once
// Closes the menu's settings panel and brings the home screen back. Lives on the settings panel.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class SettingPannelHandler : public Engine::Component {
public:
    // The same objects as the menu controller's (designer-set).
    Engine::Ref<Engine::GameObject> Logo;
    Engine::Ref<Engine::GameObject> SettingPanel;

    void OnSettingPannelClose();
};
