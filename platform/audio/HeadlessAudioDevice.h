#pragma once
// The output used when no sound card is attached: it plays nothing and remembers what was started,
// so tests and the automation driver ("played") can ask which sounds the game asked for.
#include <mutex>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace Engine {

class HeadlessAudioDevice : public AudioDevice {
public:
    // A long unattended run that nobody reads would otherwise grow without end; the oldest go first.
    static constexpr size_t kMaxRecorded = 4096;

    // Off: nothing is kept (no driver is attached to read it).
    void SetRecording(bool on);
    void OnStart(const PlayEvent& event) override;
    void OnStop(const StopEvent& event) override;

    // Starts since the last Take, oldest first; the record is cleared.
    std::vector<PlayEvent> Take();
    // Starts since the last Take, without clearing.
    std::vector<PlayEvent> Played() const;
    // Stops since the last TakeStopped, oldest first; the record is cleared.
    std::vector<StopEvent> TakeStopped();
    // Starts left out of the record for the cap since the last call.
    size_t TakeDropped();

private:
    mutable std::mutex mutex_; // the driver may read from another thread than the game's
    std::vector<PlayEvent> played_;
    std::vector<StopEvent> stopped_;
    bool recording_ = true;
    size_t dropped_ = 0;
};

} // namespace Engine
