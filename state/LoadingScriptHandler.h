#pragma once
// The loading screen: loads the gameplay scene in the background and shows how far it got.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

class LoadingScriptHandler : public Engine::Component {
public:
    Engine::Ref<Engine::Image> LoadingBar;
    Engine::Ref<Engine::Text> LoadingProgress;

    void Start() override;
    Engine::Coroutine LoadAsychronously(int sceneIndex);

    // The percentage as the screen writes it: p × 100 in the general format of a single-precision
    // number (up to seven significant digits), then "%": 0.3 → "33.33334%", 0.9 → "100%".
    static std::string FormatProgress(float loadProgress);
    static float BarFill(float loadProgress);
};
