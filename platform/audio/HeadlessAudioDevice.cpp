/*
 * Keeps two capped lists of events, starts and stops, behind one mutex: the On calls append to
 * them and the Take calls hand them over and leave them empty. Switching recording off only blocks
 * new entries, so what was stored earlier can still be taken.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <utility>

namespace Engine {

void HeadlessAudioDevice::SetRecording(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

void HeadlessAudioDevice::OnStart(const PlayEvent& event) {
    std::lock_guard lock(mutex_);
    if (!recording_) return;
    // Makes room before the append, so the list stays at kMaxRecorded and the loss is counted for
    // TakeDropped.
    if (played_.size() >= kMaxRecorded) {
        played_.erase(played_.begin());
        ++dropped_;
    }
    played_.push_back(event);
}

size_t HeadlessAudioDevice::TakeDropped() {
    std::lock_guard lock(mutex_);
    return std::exchange(dropped_, 0);
}

void HeadlessAudioDevice::OnStop(const StopEvent& event) {
    std::lock_guard lock(mutex_);
    if (!recording_) return;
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
