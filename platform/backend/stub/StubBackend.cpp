/*
 * Answers each platform request with a refusal worded by one shared helper. Hooks with an error
 * parameter hand that text to the caller and return false or null; the others call the helper just
 * for its warning. The text is built on every call, so a caller still gets its reason after the
 * warning has been logged.
 */
#include "platform/backend/stub/StubBackend.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/render/Renderer.h"

namespace Engine::Stub {

std::string StubBackend::Unavailable(Hook hook, const char* what) {
    std::string reason = std::string(what) + " is not available on the stub platform";
    // A Hook value is a bit position in warned_: kInput is 3, so the first poll sets bit value 8
    // and later polls skip the log. The 32-bit mask has room for hook values 0 to 31.
    if (!(warned_ & (1u << hook))) {
        warned_ |= 1u << hook;
        Debug::LogWarning(reason);
    }
    return reason;
}

bool StubBackend::OpenWindow(const std::string&, int, int, std::string& error) {
    error = Unavailable(kWindow, "a window");
    return false;
}

std::unique_ptr<Renderer> StubBackend::CreateRenderer(std::string& error) {
    error = Unavailable(kRenderer, "drawing into a window");
    return nullptr;
}

std::unique_ptr<Renderer> StubBackend::CreateOffscreenRenderer(std::string& error) {
    error = Unavailable(kOffscreen, "offscreen drawing");
    return nullptr;
}

BackendPump StubBackend::PollEvents(World&, bool) {
    Unavailable(kInput, "an input device");
    return {}; // nothing happened: the world keeps its own input state
}

void StubBackend::WaitForEvent(int) {
    Unavailable(kWait, "waiting for events");
}

std::shared_ptr<AudioDevice> StubBackend::OpenAudioDevice(std::string& error) {
    error = Unavailable(kAudio, "a sound device");
    return nullptr; // the audio system keeps its headless device
}

void StubBackend::ShowKeyboard(bool) {
    Unavailable(kKeyboard, "an on-screen keyboard");
}

bool StubBackend::WritePng(const std::string&, const unsigned char*, int, int, std::string& error) {
    error = Unavailable(kPng, "writing a PNG");
    return false;
}

bool StubBackend::OpenAddress(std::string_view) {
    Unavailable(kAddress, "opening an address");
    return false;
}

} // namespace Engine::Stub
