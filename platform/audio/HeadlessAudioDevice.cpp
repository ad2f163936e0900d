#include "platform/audio/HeadlessAudioDevice.h"

namespace Engine {

void HeadlessAudioDevice::OnStart(const PlayEvent& event) {
    std::lock_guard lock(mutex_);
    if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
    played_.push_back(event);
}

void HeadlessAudioDevice::OnStop(const StopEvent& event) {
    std::lock_guard lock(mutex_);
    if (stopped_.size() >= kMaxRecorded) stopped_.erase(stopped_.begin());
    stopped_.push_back(event);
}

std::vector<PlayEvent> HeadlessAudioDevice::Take() {
    std::lock_guard lock(mutex_);
    std::vector<PlayEvent> out;
    out.swap(played_);
    return out;
}

std::vector<PlayEvent> HeadlessAudioDevice::Played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<StopEvent> HeadlessAudioDevice::TakeStopped() {
    std::lock_guard lock(mutex_);
    std::vector<StopEvent> out;
    out.swap(stopped_);
    return out;
}

} // namespace Engine
