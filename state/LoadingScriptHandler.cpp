/*
 * Starts a background load of the scene at index 2 and copies its progress to the bar and the
 * percent text once per frame until it is done.
 */
#include "state/LoadingScriptHandler.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

float LoadingScriptHandler::BarFill(float loadProgress) {
    // The background load stops at 0.9 until activation, so 0.9 already means full.
    return std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
}

std::string LoadingScriptHandler::FormatProgress(float loadProgress) {
    float percent = BarFill(loadProgress) * 100.0f;
    char buf[32];
    // At most seven significant digits without trailing zeros: a progress of 0.45 fills half the
    // bar and reads "50%".
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(percent));
    return std::string(buf) + "%";
}

void LoadingScriptHandler::Start() {
    StartCoroutine(LoadAsychronously(2));
}

Engine::Coroutine LoadingScriptHandler::LoadAsychronously(int sceneIndex) {
    auto operation = world().LoadSceneAsync(sceneIndex);
    if (!operation) co_return; // logged by the world; the loading screen stays
    while (!operation->isDone) {
        LoadingBar->fillAmount = BarFill(operation->progress);
        LoadingProgress->text = FormatProgress(operation->progress);
        // Without this yield the loop would hold up the very frames the load needs to finish.
        co_await Engine::NextFrame();
    }
}
