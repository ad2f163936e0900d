// The stub platform: every hook fails safely and says so once, so a port started from it runs and its
// log shows what is left to fill in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/stub/StubBackend.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

using namespace Engine;

namespace {

struct HookCase {
    const char* what;                                                   // the words of its log line
    bool givesReason;                                                   // has an error out-parameter
    std::function<bool(Stub::StubBackend&, World&, std::string&)> call; // true when it reported success
};

TEST(StubBackendTest, EveryHookFailsSafelyAndNamesItselfOnce) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    const std::vector<HookCase> hooks = {
        {"a window", true, [](auto& b, auto&, auto& e) { return b.OpenWindow("Game", 640, 480, e); }},
        {"drawing into a window", true,
         [](auto& b, auto&, auto& e) { return b.CreateRenderer(e) != nullptr; }},
        {"offscreen drawing", true,
         [](auto& b, auto&, auto& e) { return b.CreateOffscreenRenderer(e) != nullptr; }},
        {"an input device", false,
         [](auto& b, auto& w, auto&) {
             BackendPump p = b.PollEvents(w, true);
             return p.quit || p.resized || p.redraw || p.paused;
         }},
        {"waiting for events", false,
         [](auto& b, auto&, auto&) {
             b.WaitForEvent(0);
             return false;
         }},
        {"a sound device", true, [](auto& b, auto&, auto& e) { return b.OpenAudioDevice(e) != nullptr; }},
        {"an on-screen keyboard", false,
         [](auto& b, auto&, auto&) {
             b.ShowKeyboard(true);
             return false;
         }},
        {"writing a PNG", true,
         [&pixel](auto& b, auto&, auto& e) { return b.WritePng("/tmp/never.png", pixel, 1, 1, e); }},
        {"opening an address", false,
         [](auto& b, auto&, auto&) { return b.OpenAddress("https://example.org"); }},
    };
    World world;
    Stub::StubBackend backend;
    ScopedLogCapture log;
    for (const HookCase& hook : hooks) {
        SCOPED_TRACE(hook.what);
        const std::string line = std::string(hook.what) + " is not available on the stub platform";
        for (int call = 0; call < 3; ++call) {
            std::string error;
            EXPECT_FALSE(hook.call(backend, world, error));
            EXPECT_EQ(error, hook.givesReason ? line : std::string()); // the reason comes back each time...
        }
        EXPECT_EQ(log->Count(line), 1u); // ...but is logged only once
    }
    EXPECT_EQ(log->Lines().size(), hooks.size());
}

// A headless run with the stub behind the screenshot factory: the screenshot fails with the stub's
// reason, and the game's frame goes on.
TEST(StubBackendTest, AScreenshotThroughTheStubFactoryFailsWithItsReason) {
    Stub::StubBackend backend;
    Renderer::SetFactory([&backend](std::string& error) { return backend.CreateOffscreenRenderer(error); });
    std::string error;
    EXPECT_EQ(Renderer::Acquire(error), nullptr);
    EXPECT_EQ(error, "offscreen drawing is not available on the stub platform");
    Renderer::SetFactory(nullptr);
    Renderer::ReleaseOwned();
}

} // namespace
