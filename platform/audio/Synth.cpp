/*
 * Computes audio samples from numbers. The generators replace unusable arguments with a logged
 * fallback, write waves or noise into a zeroed float buffer, fade it, and pass it to a shared last
 * step that sets the level and creates the clip. That order matters: fading after levelling could
 * lower the loudest sample below the requested volume. ParseNotes turns text into steps through
 * NoteHz, and Sequence mixes such steps into a tune. Concat joins finished clips and only ever
 * turns them down. No state is kept between calls.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/core/Debug.h"

namespace Engine {

namespace {

using Waveform = Synth::Waveform;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kMinBeats = 1.0f / 64; // shorter steps are typos, and would never move the tune along

// Formats a number for log lines: to_string gives six decimals, then trailing zeros and a bare
// point go, so 0.500000 reads "0.5" and 60.000000 reads "60".
std::string Num(double v) {
    if (std::isnan(v)) return "not-a-number";
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void Warn(const std::string& clip, const std::string& text) {
    Debug::LogWarning("Synth '" + clip + "': " + text);
}

// Bad numbers from content become the nearest safe one, with a line saying what was used.
float Seconds(const std::string& clip, float seconds) {
    // A finite length over the limit becomes kMaxSeconds (90 gives 60). Zero, negative, infinite
    // and NaN lengths become 0, which leads to an empty sample buffer.
    if (std::isfinite(seconds) && seconds > 0 && seconds <= Synth::kMaxSeconds) return seconds;
    float safe = std::isfinite(seconds) && seconds > 0 ? Synth::kMaxSeconds : 0.0f;
    Warn(clip, "length " + Num(seconds) + " s is not in (0, " + Num(Synth::kMaxSeconds) + "]; using " +
                   Num(safe) + " s");
    return safe;
}

float Volume(const std::string& clip, float volume) {
    if (volume >= 0 && volume <= 1) return volume; // false for NaN
    // NaN needs its own fallback because clamp would hand it back unchanged. Other values go to
    // the nearer end: 1.5 gives 1, -0.2 gives 0.
    float safe = std::isnan(volume) ? 0.6f : std::clamp(volume, 0.0f, 1.0f);
    Warn(clip, "volume " + Num(volume) + " is outside 0..1; using " + Num(safe));
    return safe;
}

float Fade(const std::string& clip, const char* which, float seconds) {
    if (std::isnan(seconds) || seconds < 0) {
        Warn(clip, std::string(which) + " " + Num(seconds) + " s is not a length; using the shortest fade");
        return Synth::kMinFade;
    }
    // A fade between 0 and kMinFade is lengthened without a warning, since asking for 0 is a
    // normal way to say "as short as possible".
    return std::max(seconds, Synth::kMinFade);
}

// 0 means "no sound": the clip keeps its length, so timing built around it still holds.
float Hz(const std::string& clip, float hz) {
    // Callers rely on the result being either a usable pitch or exactly 0, which AddWave skips and
    // Sweep tests for.
    if (std::isfinite(hz) && hz > 0 && hz <= Synth::kMaxHz) return hz;
    if (std::isfinite(hz) && hz > Synth::kMaxHz) {
        Warn(clip, "frequency " + Num(hz) + " Hz is above " + Num(Synth::kMaxHz) + " Hz; clamped");
        return Synth::kMaxHz;
    }
    Warn(clip, "frequency " + Num(hz) + " Hz is not a pitch; that part is silent");
    return 0;
}

// Rounds to the nearest frame, so the same time gives the same frame wherever it is computed;
// Sequence depends on this to join its notes. Negative times must not be passed, as the result is
// unsigned.
size_t FramesFor(double seconds) {
    return static_cast<size_t>(std::llround(seconds * Synth::kRate));
}

// Correction that smooths a jump at phase 0 over one sample on either side; `t` is the phase and
// `dt` the phase step per sample. It is -1 at t = 0 and rises to 0 at t = dt; before the wrap it
// climbs from 0 at 1 - dt towards 1. Elsewhere it is 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// One cycle per unit of phase, starting at 0 and rising, so every wave begins without a jump.
double Wave(Waveform w, double phase, double phaseStep) {
    switch (w) {
    case Waveform::Sine:
        return std::sin(kTwoPi * phase);
    case Waveform::Triangle:
        // The 0.75 offset makes the wave start at zero: phase 0 gives 4 * 0.25 - 1 = 0, phase 0.25
        // gives 1, phase 0.5 gives 0 and phase 0.75 gives -1.
        return 4 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1;
    case Waveform::Square: {
        // Rounded edges (band-limited steps) keep the square from sounding like a buzzer.
        double v = phase < 0.5 ? 1.0 : -1.0;
        // The rising edge at phase 0 is corrected by adding, the falling edge at 0.5 by
        // subtracting with the phase shifted half a cycle. At phase 0 this is 1 - 1 = 0, so the
        // square also begins at zero.
        return v + PolyBlep(phase, phaseStep) - PolyBlep(std::fmod(phase + 0.5, 1.0), phaseStep);
    }
    }
    return 0;
}

// Adds `count` frames of a wave at `hz` into out[begin...], scaled by `gain`.
void AddWave(std::vector<float>& out, size_t begin, size_t count, Waveform w, double hz, double gain) {
    // Rests and rejected pitches arrive here as 0 Hz and leave the buffer as it was.
    if (hz <= 0) return;
    const double step = hz / Synth::kRate;
    double phase = 0;
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
        out[begin + i] += static_cast<float>(gain * Wave(w, phase, step));
        phase += step;
        // Square and PolyBlep read the phase as a position within one cycle, so it has to wrap.
        if (phase >= 1) phase -= 1;
    }
}

// Raised-cosine fades over out[begin, begin+count): the first and the last frame are exactly 0.
void ApplyFades(std::vector<float>& out, size_t begin, size_t count, double attack, double release) {
    if (count == 0) return;
    // At least one frame each, so the divisions by `a` and `r` below are defined and the end
    // frames still reach 0.
    size_t a = std::max<size_t>(1, FramesFor(attack));
    size_t r = std::max<size_t>(1, FramesFor(release));
    if (a + r > count) { // a short sound: both fades shrink in proportion
        // With 300 frames, an attack of 100 and a release of 500, k is 0.5: the attack becomes 50
        // frames and the release takes the remaining 250. A single frame keeps a = r = 1 and ends
        // up 0.
        double k = static_cast<double>(count) / static_cast<double>(a + r);
        a = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(a) * k));
        r = std::max<size_t>(1, count > a ? count - a : 1);
    }
    // The gain is 0 at i = 0, one half at i = a / 2 and 1 from i = a on; the release mirrors this,
    // counted back from the last frame.
    for (size_t i = 0; i < count; ++i) {
        double g = 1;
        if (i < a)
            g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(a));
        size_t fromEnd = count - 1 - i;
        if (fromEnd < r)
            g = std::min(g, 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEnd) /
                                                 static_cast<double>(r)));
        out[begin + i] = static_cast<float>(out[begin + i] * g);
    }
}

// Scales the whole clip so that its loudest sample is `peak`.
void Normalize(std::vector<float>& out, float peak) {
    float loudest = 0;
    for (float s : out)
        loudest = std::max(loudest, std::abs(s));
    // A silent clip has no peak to scale, and dividing by it would fill the buffer with NaN.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : out)
        s *= k;
}

// Volume sets the final peak however many waves were summed: 0.6 * kMaxPeak gives 0.3. Quiet
// material is raised to that level as well as loud material lowered.
ClipRef Finish(std::string name, std::vector<float> samples, float volume) {
    Normalize(samples, volume * Synth::kMaxPeak);
    return AudioClip::Create(std::move(name), std::move(samples), Synth::kRate);
}

} // namespace

ClipRef Synth::Tone(std::string name, float freqHz, float seconds, float volume, Waveform waveform,
                    float attack, float release) {
    // A tone is a chord of one pitch, so the argument checks and warnings happen there.
    return Chord(std::move(name), {freqHz}, seconds, volume, waveform, attack, release);
}

ClipRef Synth::Chord(std::string name, const std::vector<float>& freqsHz, float seconds, float volume,
                     Waveform waveform, float attack, float release) {
    // The checks use `name` in their warnings, so it may be moved from only in the final call.
    seconds = Seconds(name, seconds);
    volume = Volume(name, volume);
    attack = Fade(name, "attack", attack);
    release = Fade(name, "release", release);
    if (freqsHz.empty()) Warn(name, "no frequencies given; the clip is silent");
    std::vector<float> out(FramesFor(seconds), 0.0f);
    // The waves are summed at full gain and may exceed 1 here; Finish brings the sum down. A
    // rejected pitch adds nothing while the others still sound.
    for (float f : freqsHz)
        AddWave(out, 0, out.size(), waveform, Hz(name, f), 1.0);
    ApplyFades(out, 0, out.size(), attack, release);
    return Finish(std::move(name), std::move(out), volume);
}

ClipRef Synth::Sweep(std::string name, float fromHz, float toHz, float seconds, float volume,
                     Waveform waveform, float attack, float release) {
    seconds = Seconds(name, seconds);
    volume = Volume(name, volume);
    attack = Fade(name, "attack", attack);
    release = Fade(name, "release", release);
    const double f0 = Hz(name, fromHz), f1 = Hz(name, toHz);
    std::vector<float> out(FramesFor(seconds), 0.0f);
    // The glide needs the ratio of both pitches, so one unusable end silences the whole clip,
    // which keeps its length.
    if (f0 > 0 && f1 > 0) {
        // The phase is summed step by step, so the changing pitch never jumps.
        const double n = static_cast<double>(out.size());
        double phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            // Equal times multiply the pitch by equal ratios: from 200 to 800 Hz, the halfway
            // point is 200 * 4^0.5 = 400 Hz, one octave from either end. Since i / n stays below
            // 1, the last frame falls just short of `toHz`.
            const double hz = f0 * std::pow(f1 / f0, static_cast<double>(i) / n);
            const double step = hz / kRate;
            out[i] = static_cast<float>(Wave(waveform, phase, step));
            phase += step;
            if (phase >= 1) phase -= std::floor(phase);
        }
    }
    ApplyFades(out, 0, out.size(), attack, release);
    return Finish(std::move(name), std::move(out), volume);
}

ClipRef Synth::Noise(std::string name, float seconds, float volume, float attack, float release,
                     float brightness, uint32_t seed) {
    seconds = Seconds(name, seconds);
    volume = Volume(name, volume);
    attack = Fade(name, "attack", attack);
    release = Fade(name, "release", release);
    // Written as a negation so that NaN fails it too. The lower bound of 0.01 matters because a
    // brightness of 0 would hold the filter at 0 and give silence.
    if (!(brightness > 0 && brightness <= 1)) {
        float safe = std::isnan(brightness) ? 1.0f : std::clamp(brightness, 0.01f, 1.0f);
        Warn(name, "brightness " + Num(brightness) + " is outside (0, 1]; using " + Num(safe));
        brightness = safe;
    }
    std::vector<float> out(FramesFor(seconds), 0.0f);
    // Our own generator rather than <random>'s distributions, whose output differs between libraries.
    uint32_t state = seed ? seed : 1u;
    double smooth = 0;
    for (float& s : out) {
        // A xorshift step. A state of 0 would stay 0 for good, which is why seed 0 is replaced by
        // 1; both seeds therefore give the same noise. Changing the shifts or their order changes
        // the sound of existing seeds.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits are mapped to the range from -1 up to, but not including, 1.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        // At brightness 1 the output is the white noise itself; at 0.25 it moves a quarter of the
        // way to each new value. The level lost this way is restored by Finish.
        smooth += brightness * (white - smooth); // one-pole low-pass: lower brightness, softer hiss
        s = static_cast<float>(smooth);
    }
    ApplyFades(out, 0, out.size(), attack, release);
    return Finish(std::move(name), std::move(out), volume);
}

ClipRef Synth::Sequence(std::string name, const std::vector<Note>& melody, const std::vector<Note>& bass,
                        float bpm, float volume, Waveform melodyWave, Waveform bassWave) {
    volume = Volume(name, volume);
    if (!(bpm >= 20 && bpm <= 400)) {
        Warn(name, "tempo " + Num(bpm) + " bpm is outside 20..400; using 120");
        bpm = 120;
    }
    // Steps that can't be timed are dropped once here, so both parts below can trust their beats.
    auto clean = [&](const std::vector<Note>& part, const char* which) {
        std::vector<Note> out;
        for (const Note& n : part) {
            if (!(n.beats >= kMinBeats && std::isfinite(n.beats))) {
                Warn(name, std::string("a ") + which + " step of " + Num(n.beats) + " beats (under " +
                               Num(kMinBeats) + ") was left out");
                continue;
            }
            // A rest skips Hz, which would log a warning for 0. A rejected pitch also becomes 0
            // but keeps its beats, so the notes after it stay on time.
            out.push_back({n.freqHz == 0 ? 0.0f : Hz(name, n.freqHz), n.beats});
        }
        return out;
    };
    // From here on, a part with a beat total above 0 has at least one step, and its steps last at
    // least kMinBeats.
    const std::vector<Note> parts[2] = {clean(melody, "melody"), clean(bass, "bass")};
    double beats[2] = {0, 0};
    for (int p = 0; p < 2; ++p)
        for (const Note& n : parts[p])
            beats[p] += n.beats;
    const double secondsPerBeat = 60.0 / bpm;
    double totalBeats = std::max(beats[0], beats[1]);
    if (totalBeats <= 0) {
        Warn(name, "the tune has no notes; the clip is empty");
        return AudioClip::Create(std::move(name), {}, kRate);
    }
    // The limit is turned back into beats so that both parts stop at the same point. At 120 bpm a
    // beat is 0.5 s, so 150 beats would last 75 s and are cut to 120.
    if (totalBeats * secondsPerBeat > kMaxSeconds) {
        Warn(name,
             "the tune lasts " + Num(totalBeats * secondsPerBeat) + " s; cut to " + Num(kMaxSeconds) + " s");
        totalBeats = kMaxSeconds / secondsPerBeat;
    }
    const size_t total = FramesFor(totalBeats * secondsPerBeat);
    std::vector<float> out(total, 0.0f);
    const double gains[2] = {1.0, 0.6}; // the bass sits under the tune
    const Waveform waves[2] = {melodyWave, bassWave};
    for (int p = 0; p < 2; ++p) {
        // Skips an empty part, which would otherwise make the modulo below divide by zero.
        if (beats[p] <= 0) continue;
        // Note edges fall on whole beats' worth of frames from the clip start, so the parts stay in step.
        double at = 0;
        // The index wraps to the first step until the tune is full, so a 4-beat bass plays four
        // times under a 16-beat melody. The loop ends because `at` grows by at least kMinBeats, or
        // lands exactly on totalBeats when the last note is cut.
        for (size_t i = 0; at < totalBeats; i = (i + 1) % parts[p].size()) {
            const Note& n = parts[p][i];
            const double end = std::min(at + n.beats, totalBeats);
            const size_t begin = FramesFor(at * secondsPerBeat);
            // The length is the difference of two rounded edges, so a note ends where the next
            // begins and rounding does not add up. With 10.4 frames per beat the edges are 0, 10,
            // 21 and 31, giving lengths 10, 11 and 10; adding rounded lengths would drift to 30.
            const size_t count = FramesFor(end * secondsPerBeat) - begin;
            // The note gets its own buffer because fading it in `out` would also fade whatever the
            // other part has there.
            std::vector<float> note(count, 0.0f);
            AddWave(note, 0, count, waves[p], n.freqHz, gains[p]);
            const double noteSeconds = static_cast<double>(count) / kRate;
            // The fades take at most half the note, leaving a steady middle: a 0.1 s note gets
            // 0.01 s in and 0.03 s out. They also separate repeated notes of one pitch.
            ApplyFades(note, 0, count, std::min(0.01, noteSeconds * 0.2), std::min(0.08, noteSeconds * 0.3));
            for (size_t k = 0; k < count && begin + k < total; ++k)
                out[begin + k] += note[k];
            at = end;
        }
    }
    return Finish(std::move(name), std::move(out), volume);
}

ClipRef Synth::Concat(std::string name, const std::vector<ClipRef>& parts) {
    std::vector<float> out;
    int rate = 0;
    const size_t limit = FramesFor(kMaxSeconds);
    for (size_t i = 0; i < parts.size(); ++i) {
        const ClipRef& part = parts[i];
        if (!part) {
            Warn(name, "clip #" + std::to_string(i) + " in the list is missing; left out");
            continue;
        }
        // The first clip present sets the rate, and 0 means none has been seen. Nothing is
        // resampled: samples at another rate would play at the wrong speed and pitch.
        if (rate == 0) rate = part->sampleRate();
        if (part->sampleRate() != rate) {
            Warn(name, "part '" + part->name() + "' is at " + std::to_string(part->sampleRate()) +
                           " Hz, not " + std::to_string(rate) + " Hz; left out");
            continue;
        }
        // Stops at the first part that does not fit, without cutting it or trying shorter ones
        // after it, so the result has no gap in the order.
        if (out.size() + part->FrameCount() > limit) {
            Warn(name, "the parts last more than " + Num(kMaxSeconds) + " s; the rest is left out");
            break;
        }
        // A silent part still takes up its time: zeros are added for its frame count without
        // reading its samples.
        if (part->IsSilent())
            out.resize(out.size() + part->FrameCount(), 0.0f);
        else
            out.insert(out.end(), part->samples().begin(), part->samples().end());
    }
    float loudest = 0;
    for (float s : out)
        loudest = std::max(loudest, std::abs(s));
    // One factor for the whole buffer keeps the balance between parts: with a peak of 0.8 it is
    // 0.625, so a part peaking at 0.4 ends at 0.25. Quieter results are left as they are.
    if (loudest > kMaxPeak) {
        Warn(name, "the parts peak at " + Num(loudest) + "; turned down to " + Num(kMaxPeak));
        Normalize(out, kMaxPeak);
    }
    return AudioClip::Create(std::move(name), std::move(out), rate ? rate : kRate);
}

float Synth::NoteHz(std::string_view note) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    auto bad = [&] {
        Debug::LogWarning("Synth: '" + std::string(note) + "' is not a note name (like A4 or C#5)");
        return 0.0f;
    };
    // A letter and an octave digit are the minimum, which also makes reading note[1] below valid.
    if (note.size() < 2) return bad();
    char letter = note[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return bad();
    int semitone = kSemitone[letter - 'A'];
    size_t pos = 1;
    // Only the second character can be an accidental, so "bb3" is the note B with a flat. The
    // semitone may leave 0..11 here: Cb4 comes out as B3, and B#4 as C5.
    if (note[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (note[pos] == 'b') {
        --semitone;
        ++pos;
    }
    int octave = 0;
    const char* first = note.data() + pos;
    const char* last = note.data() + note.size();
    auto [ptr, ec] = std::from_chars(first, last, octave);
    // The whole remainder must be a number: "C#" has no digits, "A4x" has text left over, and
    // "A-1" parses but is below 0.
    if (ec != std::errc{} || ptr != last || first == last || octave < 0 || octave > 8) return bad();
    // A4 gives (4 + 1) * 12 + 9 = 69, the reference for 440 Hz. C5 gives 72, so 440 * 2^(3/12),
    // about 523.25 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::vector<Synth::Note> Synth::ParseNotes(std::string_view text) {
    std::vector<Note> out;
    size_t i = 0;
    while (i < text.size()) {
        // The cast is needed because isspace is undefined for negative char values, which
        // non-ASCII text can produce.
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j == i) break;
        std::string_view step = text.substr(i, j - i);
        // Moves on before the step is examined, so the `continue` paths below cannot read the same
        // step again.
        i = j;

        std::string_view pitch = step.substr(0, step.find(':'));
        float beats = 1;
        if (size_t colon = step.find(':'); colon != std::string_view::npos) {
            // strtof needs a terminated string, which a string_view does not promise.
            std::string beatText(step.substr(colon + 1));
            char* end = nullptr;
            beats = std::strtof(beatText.c_str(), &end);
            // Rejects "C5:", "C5:2x", "C5:-1" and "C5:nan". Very short counts such as 0.001 pass
            // here and are dropped later by Sequence.
            if (beatText.empty() || *end != '\0' || !(beats > 0) || !std::isfinite(beats)) {
                Debug::LogWarning("Synth: the step '" + std::string(step) +
                                  "' has no beat count above 0; left out");
                continue;
            }
        }
        if (pitch == "-" || pitch == "r" || pitch == "R") {
            out.push_back({0, beats});
            continue;
        }
        float hz = NoteHz(pitch);
        if (hz <= 0) continue; // NoteHz said why
        out.push_back({hz, beats});
    }
    return out;
}

} // namespace Engine
