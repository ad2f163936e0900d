#pragma once
// A component that plays clips: its own clip (Play/Stop/Pause, optionally looping, which makes it
// music) and any number of overlapping one-shots. Playback runs on real time in the AudioSystem, so
// a paused game (time scale 0) still finishes its sounds.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class GameObject;

class AudioSource : public Component {
public:
    // Designer fields.
    ClipRef clip;
    bool loop = false;
    bool mute = false;       // keeps playing, silently
    bool playOnAwake = true; // plays `clip` whenever the source becomes enabled

    // 0..1. Out-of-range values are clamped, not-a-number ignored; each kind of bad value is logged once
    // per source, so a fade that overshoots does not fill the log.
    float volume() const { return volume_; }
    void SetVolume(float value);
    // Playback speed, (0, 3]; the clip takes length / pitch seconds.
    float pitch() const { return pitch_; }
    void SetPitch(float value);
    // 0 = flat 2D sound, 1 = placed in the world. Only reported to the device for now.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float value);

    // Plays `clip` from the start (again, if it is playing). Does nothing on a disabled source or an
    // inactive object, or without a clip.
    void Play();
    // An overlapping effect of its own; the source's clip and its playback stay untouched.
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
    // Stops the source's clip and its one-shots.
    void Stop();
    // Holds the source's clip and its one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();

    bool isPlaying() const; // the source's own clip, not paused
    bool isPaused() const;
    float time() const; // seconds into the source's own clip; 0 when it is not playing

    // A one-shot at a point in the world, from a temporary object named "One shot audio" that removes
    // itself when the clip ends. Returns that object, or nullptr when nothing could play.
    static GameObject* PlayClipAtPoint(const ClipRef& clip, const Vector3& position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    enum WarnBits : uint8_t { kWarnVolume = 1, kWarnPitch = 2, kWarnBlend = 4, kWarnScale = 8 };
    bool CanPlay() const;
    void WarnOnce(uint8_t bit, const std::string& text);

    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    uint64_t voice_ = 0;          // the own clip's voice in the AudioSystem; 0 when none
    bool removeWhenDone_ = false; // the temporary object of PlayClipAtPoint
    uint8_t warned_ = 0;
};

} // namespace Engine
