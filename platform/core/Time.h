/*
 * Static shortcuts that forward each call to the world returned by World::Get: clock readings, the
 * frame-rate target, quitting and scene loading. Nothing is stored here, so two calls can give
 * different answers once that world has moved on.
 */
#pragma once
// Game code's view of the running world's clock.
#include "platform/core/World.h"

namespace Engine {

class Time {
public:
    static float deltaTime() { return static_cast<float>(World::Get().time().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(World::Get().time().unscaledDeltaTime); }
    // Float steps widen as the value grows: past 65536 seconds neighbouring readings are 1/128
    // second apart.
    static float time() { return static_cast<float>(World::Get().time().time); }
    static float realtimeSinceStartup() { return static_cast<float>(World::Get().time().realtime); }
    static float fixedDeltaTime() { return static_cast<float>(World::Get().time().fixedDeltaTime); }
    static float timeScale() { return static_cast<float>(World::Get().time().timeScale); }
    // Stays an integer, since a float cannot count in ones past 16777216.
    static uint64_t frameCount() { return World::Get().time().frameCount; }
};

class Application {
public:
    static int targetFrameRate() { return World::Get().time().targetFrameRate; }
    // Written straight into the world's clock data, so targetFrameRate() returns it at once; no
    // range is checked here.
    static void SetTargetFrameRate(int fps) { World::Get().time().targetFrameRate = fps; }
    static void Quit() { World::Get().RequestQuit(); }
};

class SceneManager {
public:
    static bool LoadScene(std::string_view name) { return World::Get().LoadScene(name); }
    static bool LoadScene(int buildIndex) { return World::Get().LoadScene(buildIndex); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return World::Get().LoadSceneAsync(buildIndex);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
        return World::Get().LoadSceneAsync(name);
    }
    static std::string ActiveSceneName() { return World::Get().ActiveSceneName(); }
};

} // namespace Engine
