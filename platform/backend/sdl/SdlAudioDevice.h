#pragma once
// The sound card, through SDL: 44100 Hz, one channel, 32-bit float. SDL's audio thread asks for
// samples and gets the world's published voices mixed by AudioDevice::Mix.
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace Engine::Sdl {

class SdlAudioDevice : public AudioDevice {
public:
    // Null, with the reason, when no sound output can be opened (no card, no sound server).
    static std::shared_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    void OnStart(const PlayEvent&) override {} // the mixer picks voices up from the published list
    void OnStop(const StopEvent&) override {}

    // Silence while the game is in the background; the voices resume where they were.
    void SetPaused(bool paused);
    const std::string& DriverName() const { return driver_; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0; // SDL_AudioDeviceID
    std::string driver_;
};

} // namespace Engine::Sdl
