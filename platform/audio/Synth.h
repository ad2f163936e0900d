#pragma once
// Sounds built from code for content that has no recorded audio: button blips, chimes, whooshes and
// short looping tunes. Everything is kept quiet and soft for small ears: the loudest sample is at most
// kMaxPeak, every sound fades in and out over at least kMinFade (no clicks at either end, so music
// loops cleanly), and the same call always gives the same samples (noise comes from a fixed seed).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine {

class Synth {
public:
    enum class Waveform { Sine, Square, Triangle };

    // A melody or bass step; 0 Hz is a rest.
    struct Note {
        float freqHz = 0;
        float beats = 1;
    };

    static constexpr int kRate = AudioClip::kDefaultSampleRate;
    static constexpr float kMaxPeak = 0.5f;
    static constexpr float kMinFade = 0.005f; // seconds
    static constexpr float kMaxSeconds = 60;  // longer is a typo, not a jingle
    static constexpr float kMaxHz = 20000;
    static constexpr uint32_t kNoiseSeed = 0x5eed1e55u;

    // `volume` is 0..1 of kMaxPeak: the loudest sample of the clip is volume * kMaxPeak.
    // `attack` and `release` are fade lengths in seconds; they shrink to fit a short sound.
    static ClipRef Tone(std::string name, float freqHz, float seconds, float volume = 0.6f,
                        Waveform waveform = Waveform::Sine, float attack = 0.01f, float release = 0.05f);
    static ClipRef Chord(std::string name, const std::vector<float>& freqsHz, float seconds,
                         float volume = 0.6f, Waveform waveform = Waveform::Sine, float attack = 0.01f,
                         float release = 0.1f);
    // Glides from `fromHz` to `toHz` evenly in pitch (a rising whoop sounds even all the way).
    static ClipRef Sweep(std::string name, float fromHz, float toHz, float seconds, float volume = 0.6f,
                         Waveform waveform = Waveform::Sine, float attack = 0.005f, float release = 0.05f);
    // `brightness` 0..1: 1 is plain white noise, lower is softer (a rustle rather than a hiss).
    static ClipRef Noise(std::string name, float seconds, float volume = 0.4f, float attack = 0.005f,
                         float release = 0.05f, float brightness = 1.0f, uint32_t seed = kNoiseSeed);
    // A tune for looping: the melody over the bass, each note faded on its own. The clip lasts as long
    // as the longer part; the shorter one repeats to fill it (a one-bar bass under a four-bar melody).
    static ClipRef Sequence(std::string name, const std::vector<Note>& melody, const std::vector<Note>& bass,
                            float bpm = 120, float volume = 0.6f, Waveform melodyWave = Waveform::Triangle,
                            Waveform bassWave = Waveform::Sine);
    // The clips one after another, at the first one's sample rate. Missing clips and clips at another
    // rate are left out (and logged).
    static ClipRef Concat(std::string name, const std::vector<ClipRef>& parts);

    // "A4" is 440 Hz; letters A-G, then # or b, then the octave ("C#5", "Bb3"). Unknown text: 0 and a log
    // line.
    static float NoteHz(std::string_view note);
    // Space-separated "note:beats" steps, beats defaulting to 1; "-" or "r" is a rest:
    // "C5 E5 G5:2 -:0.5". Steps that don't read are logged and left out.
    static std::vector<Note> ParseNotes(std::string_view text);
};

} // namespace Engine
