#pragma once
// A platform with nothing behind it: every hook answers "not available" with one warning line naming the
// hook (once per backend, so a frame loop does not flood the log) and a safe result. Copy this folder to
// start a port and fill the hooks in one at a time; the game runs headless from the first one.
#include <cstdint>

#include "platform/backend/Backend.h"

namespace Engine::Stub {

class StubBackend : public PlatformBackend {
public:
    const char* Name() const override { return "stub"; }

    bool OpenWindow(const std::string& title, int width, int height, std::string& error) override;
    std::unique_ptr<Renderer> CreateRenderer(std::string& error) override;
    std::unique_ptr<Renderer> CreateOffscreenRenderer(std::string& error) override;
    BackendPump PollEvents(World& world, bool forwardInput) override;
    void WaitForEvent(int timeoutMs) override;
    std::shared_ptr<AudioDevice> OpenAudioDevice(std::string& error) override;
    void ShowKeyboard(bool show) override;
    bool WritePng(const std::string& pngPath, const unsigned char* rgba, int width, int height,
                  std::string& error) override;
    bool OpenAddress(std::string_view url) override;

private:
    enum Hook : uint8_t { kWindow, kRenderer, kOffscreen, kInput, kWait, kAudio, kKeyboard, kPng, kAddress };
    // The reason, logged the first time `hook` is asked for.
    std::string Unavailable(Hook hook, const char* what);
    uint32_t warned_ = 0;
};

} // namespace Engine::Stub
