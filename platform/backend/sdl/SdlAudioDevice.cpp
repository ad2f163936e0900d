#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cstdlib>
#endif

namespace Engine::Sdl {

namespace {

// Without a sound card or a sound server, ALSA writes a page of its own complaints to stderr before
// SDL gives up; the game says it in one line instead. A driver named in SDL_AUDIODRIVER is always tried.
bool SoundOutputMayExist() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || access("/dev/snd", F_OK) == 0)
        return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run) return false;
    std::string dir = run;
    return access((dir + "/pulse/native").c_str(), F_OK) == 0 ||
           access((dir + "/pipewire-0").c_str(), F_OK) == 0;
#else
    return true;
#endif
}

} // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (!SoundOutputMayExist()) {
        error = "no sound card or sound server was found";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024; // about 23 ms: short enough that a button's click follows the press
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = d.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the card takes, so Mix always writes this format.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (d->device_ == 0) {
        error = std::string("no sound output could be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver ? driver : "?";
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for a callback that is running, so Mix never outlives this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->Mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float)));
}

} // namespace Engine::Sdl
