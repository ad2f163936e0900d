/*
 * Checks generated sounds by measuring their samples: the peak, the largest step between
 * neighbours, the level near the ends, and the count of upward zero crossings, which stands in for
 * pitch. One table of varied clips is run through the promises they share, while the other tests
 * build small clips for a single property. Tunes start as text, which is parsed into steps and
 * then rendered with a melody and a bass part. Bad input is expected to give a usable result and a
 * log line, so a log capture has to be open before the call that is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/core/Debug.h"

using namespace Engine;
using Wave = Synth::Waveform;

namespace {

// Takes absolute values, so negative swings count too. An empty clip gives 0, which lets
// zero-length clips go through the same level checks as others.
float Peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples())
        p = std::max(p, std::abs(s));
    return p;
}

// Largest step between neighbouring samples, the loop seam (last to first) included: a click is a jump.
float LargestJump(const AudioClip& c) {
    const auto& s = c.samples();
    // front() and back() are undefined on an empty vector, so the seam is measured when there are
    // samples. A single sample gives 0.
    float j = s.empty() ? 0 : std::abs(s.front() - s.back());
    for (size_t i = 1; i < s.size(); ++i)
        j = std::max(j, std::abs(s[i] - s[i - 1]));
    return j;
}

// Looks at the first samples, or at the last ones counted back from the end. A clip shorter than
// the asked number of frames is measured whole.
float EdgePeak(const AudioClip& c, size_t frames, bool atEnd) {
    const auto& s = c.samples();
    float p = 0;
    for (size_t i = 0; i < std::min(frames, s.size()); ++i)
        p = std::max(p, std::abs(atEnd ? s[s.size() - 1 - i] : s[i]));
    return p;
}

// A cycle of a tone crosses upward once, so the count over one second is the pitch in Hz. A start
// at exactly 0 is not counted, since the sample before a crossing must be negative: 440 Hz over
// one second gives about 439. The end index is exclusive and must not exceed the size.
int UpwardCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

// Rounds to the nearest frame instead of cutting off, since a product can land just below a whole
// number. At 44100 Hz, 0.004 s is 176.4 and gives 176 frames.
size_t Frames(double seconds) {
    return static_cast<size_t>(std::llround(seconds * Synth::kRate));
}

// Sixteen beats: four single ones, four steps of two and a last one of four. At 120 bpm that is 16
// * 0.5 = 8 s.
std::vector<Synth::Note> Tune() {
    return Synth::ParseNotes("C5 E5 G5 E5 C5:2 G4:2 C5:2 -:2 E5:4");
}
// Four beats, so it has to repeat four times to fill the tune.
std::vector<Synth::Note> Bass() {
    return Synth::ParseNotes("C3:2 G2:2");
}

// A clip with the label shown when a check fails and the length it was asked to have.
struct Made {
    const char* what;
    ClipRef clip;
    double seconds;
};

std::vector<Made> EverySound() {
    // These two are also the parts of the joined clip, whose length is 0.1 + 0.6 + 0.1 = 0.8 s.
    auto blip = Synth::Tone("blip", 880, 0.1f);
    auto chime = Synth::Chord("chime", {523.25f, 659.25f, 783.99f}, 0.6f);
    return {
        {"sine tone", Synth::Tone("sine", 440, 0.5f), 0.5},
        {"square tone", Synth::Tone("square", 330, 0.5f, 1.0f, Wave::Square), 0.5},
        {"triangle tone", Synth::Tone("tri", 660, 0.25f, 0.8f, Wave::Triangle, 0, 0), 0.25},
        {"tone shorter than its fades", Synth::Tone("tick", 2000, 0.004f, 1.0f, Wave::Square, 0.05f, 0.05f),
         0.004},
        {"chord", chime, 0.6},
        {"square chord", Synth::Chord("buzz", {220, 277.18f, 329.63f, 440}, 0.3f, 1.0f, Wave::Square), 0.3},
        {"rising sweep", Synth::Sweep("whoop", 200, 1200, 0.4f), 0.4},
        {"falling square sweep", Synth::Sweep("fall", 1500, 100, 0.3f, 1.0f, Wave::Square), 0.3},
        {"white noise", Synth::Noise("hiss", 0.3f, 1.0f), 0.3},
        {"soft noise", Synth::Noise("rustle", 0.3f, 1.0f, 0.02f, 0.1f, 0.1f), 0.3},
        {"tune", Synth::Sequence("tune", Tune(), Bass(), 120, 1.0f), 16 * 0.5},
        {"joined", Synth::Concat("joined", {blip, chime, blip}), 0.8},
    };
}

// ---- what every sound promises

TEST(Synth, EverySoundHasItsLengthStaysQuietAndStartsAndEndsAtRest) {
    // Two rows strain the fades. The 4 ms tick asks for 50 ms at both ends, far more than it has,
    // and must still be heard. The triangle tone asks for fades of 0, yet its first and last eight
    // samples must stay under 0.01, which a 660 Hz wave at that volume would not do unfaded.
    for (const Made& m : EverySound()) {
        SCOPED_TRACE(m.what);
        const AudioClip& c = *m.clip;
        EXPECT_EQ(c.sampleRate(), 44100);
        EXPECT_EQ(c.FrameCount(), Frames(m.seconds));
        // Rounding to whole frames can move the length by up to half a frame, so one frame of
        // tolerance is enough.
        EXPECT_NEAR(c.length(), m.seconds, 1.0 / 44100);
        EXPECT_LE(Peak(c), Synth::kMaxPeak + 1e-6f);
        EXPECT_GT(Peak(c), 0.1f) << "it should make a sound";
        EXPECT_LT(std::abs(c.samples().front()), 1e-4f);
        EXPECT_LT(std::abs(c.samples().back()), 1e-4f);
        // Faded, not cut: the first and last few samples stay close to silence.
        EXPECT_LT(EdgePeak(c, 8, false), 0.01f);
        EXPECT_LT(EdgePeak(c, 8, true), 0.01f);
    }
}

TEST(Synth, SmoothWavesHaveNoClicksAnywhereIncludingTheLoopSeam) {
    // Each note of a tune is faded on its own; without that, note changes and the loop seam jump.
    ClipRef tune = Synth::Sequence("tune", Tune(), Bass(), 140, 1.0f, Wave::Triangle, Wave::Sine);
    // The limit leaves room for the waves' own slope: a triangle at G5, 784 Hz, moves by 4 * 784 /
    // 44100 = 0.071 of its amplitude per sample.
    EXPECT_LT(LargestJump(*tune), 0.06f);
    // A 3 kHz sine moves by at most 2 * pi * 3000 / 44100 = 0.43 of its amplitude per sample. At
    // amplitude 0.5 that is 0.21, close under the limit, so a break in phase would soon exceed it.
    ClipRef sweep = Synth::Sweep("whoop", 100, 3000, 0.5f, 1.0f);
    EXPECT_LT(LargestJump(*sweep), 0.25f); // 3 kHz at the top: a continuous phase keeps each step small
}

TEST(Synth, VolumeSetsThePeakWithinTheQuietLimit) {
    for (float volume : {0.2f, 0.6f, 1.0f}) {
        SCOPED_TRACE(volume);
        EXPECT_NEAR(Peak(*Synth::Tone("t", 440, 0.2f, volume)), volume * Synth::kMaxPeak, 1e-4);
        // Three notes added together must peak where a single tone does, so the sum has to be
        // scaled down to the asked level and not left to grow with the number of notes.
        EXPECT_NEAR(Peak(*Synth::Chord("c", {440, 550, 660}, 0.2f, volume)), volume * Synth::kMaxPeak, 1e-4);
    }
    // Volume 0 is a valid request: the clip is silent but keeps its full length.
    ClipRef mute = Synth::Tone("t", 440, 0.2f, 0);
    EXPECT_EQ(Peak(*mute), 0.0f);
    EXPECT_EQ(mute->FrameCount(), Frames(0.2));
}

TEST(Synth, ToneAndSweepHaveThePitchAskedFor) {
    ClipRef a = Synth::Tone("a", 440, 1.0f);
    EXPECT_NEAR(UpwardCrossings(a->samples(), 0, a->FrameCount()), 440, 2);
    ClipRef sq = Synth::Tone("sq", 250, 1.0f, 0.6f, Wave::Square);
    EXPECT_NEAR(UpwardCrossings(sq->samples(), 0, sq->FrameCount()), 250, 2);

    // 200 Hz up to 800 Hz, evenly in pitch: the first tenth near 200 Hz, the last near 800 Hz.
    ClipRef up = Synth::Sweep("up", 200, 800, 1.0f);
    // A tenth of the clip is 4410 frames, or 0.1 s, so a count of crossings in it is a tenth of
    // the average pitch.
    const size_t tenth = up->FrameCount() / 10;
    int first = UpwardCrossings(up->samples(), 0, tenth);
    int last = UpwardCrossings(up->samples(), up->FrameCount() - tenth, up->FrameCount());
    EXPECT_NEAR(first, 21.5, 3); // 200 * 2^(0.2/2) Hz on average over 0.1 s
    // Two octaves in one second put the average over the last 0.1 s at 800 * 2^(-0.1) = 746 Hz,
    // about 75 cycles.
    EXPECT_NEAR(last, 75, 4);
}

TEST(Synth, SameCallGivesTheSameSamples) {
    // Compared sample for sample: noise may not draw on a clock or on random state that moves on
    // between calls.
    EXPECT_EQ(Synth::Noise("n", 0.2f)->samples(), Synth::Noise("n", 0.2f)->samples());
    EXPECT_NE(Synth::Noise("n", 0.2f)->samples(),
              Synth::Noise("n", 0.2f, 0.4f, 0.005f, 0.05f, 1, 7)->samples());
    EXPECT_EQ(Synth::Sequence("s", Tune(), Bass())->samples(),
              Synth::Sequence("s", Tune(), Bass())->samples());
}

TEST(Synth, SoftNoiseIsSmootherThanWhite) {
    // Both clips ask for volume 1, so the smaller steps come from the brightness of 0.1 and not
    // from a lower level.
    EXPECT_LT(LargestJump(*Synth::Noise("soft", 0.3f, 1, 0.005f, 0.05f, 0.1f)),
              LargestJump(*Synth::Noise("white", 0.3f, 1)) / 3);
}

// ---- tunes

TEST(Synth, TuneLastsItsLongerPartAndTheShorterOneRepeats) {
    // Melody: 8 beats of rest, then a note. Bass: one two-beat note. At 60 bpm a beat is a second.
    auto melody = Synth::ParseNotes("-:8 C5:2");
    auto bass = Synth::ParseNotes("C3:2");
    ClipRef tune = Synth::Sequence("t", melody, bass, 60);
    EXPECT_EQ(tune->FrameCount(), Frames(10));
    // The bass sounds in every two-second stretch, also under the rests of the melody.
    for (int bar = 0; bar < 5; ++bar) {
        SCOPED_TRACE(bar);
        float p = 0;
        // The melody's note falls in the last stretch, beats 8 to 10. The four stretches before it
        // can pass on the repeated bass alone.
        for (size_t i = Frames(bar * 2.0); i < Frames(bar * 2.0 + 2); ++i)
            p = std::max(p, std::abs(tune->samples()[i]));
        EXPECT_GT(p, 0.05f);
    }
    // The other way round: one beat of melody over three of bass lasts as long as the bass.
    ClipRef longBass = Synth::Sequence("t", Synth::ParseNotes("C5"), Synth::ParseNotes("C3:3"), 60);
    EXPECT_EQ(longBass->FrameCount(), Frames(3));
}

TEST(Synth, NoteNamesAreReadAsEqualTemperedPitches) {
    struct Case {
        const char* name;
        float hz;
    };
    // Covers lower case, sharps, flats, and E#4, which lands on F4. Pitches count in semitones
    // from A4: C#5 is four above, 440 * 2^(4/12) = 554.365 Hz.
    const Case cases[] = {{"A4", 440.0f},    {"A5", 880.0f},    {"a3", 220.0f},
                          {"C4", 261.626f},  {"C#5", 554.365f}, {"Bb3", 233.082f},
                          {"E#4", 349.228f}, {"C0", 16.3516f},  {"B8", 7902.13f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Synth::NoteHz(c.name), c.hz, 0.01f) << c.name;
}

TEST(Synth, TextThatIsNotANoteGivesZeroAndALine) {
    for (const char* bad : {"", "A", "H4", "A9", "A-1", "A4x", "#4", "Cb", "C 4"}) {
        SCOPED_TRACE(bad);
        // Opened inside the loop so that the count starts from zero for each text.
        ScopedLogCapture cap;
        EXPECT_EQ(Synth::NoteHz(bad), 0.0f);
        EXPECT_EQ(cap->Count("is not a note name"), 1u);
    }
}

TEST(Synth, ParseNotesReadsStepsAndLeavesOutTheOnesItCannot) {
    ScopedLogCapture cap;
    // Spaces, tabs and line ends separate the steps, a step without a number lasts one beat, and
    // both - and r are rests with a frequency of 0. Six steps can be read. X5, C5:abc, D5:0, D5:-1
    // and E5: cannot, and they must not stop A4 after them from being read.
    auto notes = Synth::ParseNotes("  C5 E5:0.5\t- G5:2 r:1.5  X5 C5:abc D5:0 D5:-1 E5: A4\n");
    ASSERT_EQ(notes.size(), 6u);
    const float hz[] = {Synth::NoteHz("C5"), Synth::NoteHz("E5"), 0, Synth::NoteHz("G5"), 0, 440};
    const float beats[] = {1, 0.5f, 1, 2, 1.5f, 1};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_FLOAT_EQ(notes[i].freqHz, hz[i]) << i;
        EXPECT_FLOAT_EQ(notes[i].beats, beats[i]) << i;
    }
    // One line for each of the five steps left out.
    EXPECT_EQ(cap->Lines().size(), 5u);
    EXPECT_TRUE(Synth::ParseNotes("").empty());
}

// ---- joining

TEST(Synth, ConcatPutsThePartsInOrder) {
    ClipRef a = AudioClip::Create("a", {0.1f, 0.2f});
    ClipRef gap = AudioClip::Silent("gap", 3.0 / 44100);
    ClipRef b = AudioClip::Create("b", {-0.3f});
    ClipRef joined = Synth::Concat("ab", {a, gap, b});
    EXPECT_EQ(joined->name(), "ab");
    // Exact equality: parts under the level limit are copied unchanged, with no fade added at the
    // joins.
    EXPECT_EQ(joined->samples(), (std::vector<float>{0.1f, 0.2f, 0, 0, 0, -0.3f}));
}

TEST(Synth, ConcatLeavesOutMissingAndMismatchedPartsAndTurnsDownLoudOnes) {
    ScopedLogCapture cap;
    ClipRef a = AudioClip::Create("a", {0.1f, 0.2f});
    ClipRef other = AudioClip::Create("phone", {0.4f}, 8000);
    // The missing clip is first in the list, and the log counts from 0. The 8000 Hz part is
    // dropped because its samples would play at the wrong speed and pitch among 44100 Hz ones.
    // Using the same clip twice is fine.
    ClipRef joined = Synth::Concat("j", {nullptr, a, other, a});
    EXPECT_EQ(joined->samples(), (std::vector<float>{0.1f, 0.2f, 0.1f, 0.2f}));
    EXPECT_TRUE(cap->Contains("clip #0 in the list is missing"));
    EXPECT_TRUE(cap->Contains("'phone' is at 8000 Hz"));

    ClipRef loud = Synth::Concat("loud", {AudioClip::Create("l", {1.0f, -0.5f})});
    // One factor is applied to the whole clip, so its shape is kept: 1.0 becomes 0.5 and -0.5
    // becomes -0.25.
    EXPECT_EQ(loud->samples(), (std::vector<float>{0.5f, -0.25f}));
    EXPECT_TRUE(cap->Contains("turned down"));

    EXPECT_EQ(Synth::Concat("none", {})->FrameCount(), 0u);
}

// ---- bad numbers from content

TEST(Synth, BadNumbersGiveASafeClipAndALine) {
    const float nan = std::nanf("");
    // Holds a function instead of a finished clip, so that the call runs under its own log capture
    // in the loop below. The expected line is a piece of the logged text, and a case that is not
    // audible must be exactly zero throughout.
    struct Case {
        const char* what;
        std::function<ClipRef()> make;
        size_t frames;
        bool audible;
        const char* line;
    };
    // A bad pitch keeps the length and gives silence, while a bad length gives an empty clip. Bad
    // volumes, fades and tempos fall back to something audible: two beats without a tempo are
    // expected to last 1 s, which is 120 bpm.
    const std::vector<Case> cases = {
        {"no pitch", [&] { return Synth::Tone("t", nan, 0.5f); }, Frames(0.5), false, "not a pitch"},
        {"negative pitch", [] { return Synth::Tone("t", -440, 0.5f); }, Frames(0.5), false, "not a pitch"},
        {"pitch above hearing", [] { return Synth::Tone("t", 1e6f, 0.1f); }, Frames(0.1), true, "clamped"},
        {"negative length", [] { return Synth::Tone("t", 440, -1); }, 0, false, "length"},
        {"no length", [&] { return Synth::Noise("n", nan); }, 0, false, "length"},
        {"endless", [] { return Synth::Noise("n", INFINITY); }, 0, false, "length"},
        {"far too long", [] { return Synth::Tone("t", 440, 1e5f); }, Frames(Synth::kMaxSeconds), true,
         "length"},
        {"too loud", [] { return Synth::Tone("t", 440, 0.1f, 5); }, Frames(0.1), true, "volume"},
        {"no volume", [&] { return Synth::Tone("t", 440, 0.1f, nan); }, Frames(0.1), true, "volume"},
        {"no attack", [&] { return Synth::Tone("t", 440, 0.1f, 1, Wave::Sine, nan); }, Frames(0.1), true,
         "attack"},
        {"negative release", [] { return Synth::Tone("t", 440, 0.1f, 1, Wave::Sine, 0, -1); }, Frames(0.1),
         true, "release"},
        {"no notes in a chord", [] { return Synth::Chord("c", {}, 0.2f); }, Frames(0.2), false,
         "no frequencies"},
        {"one bad chord note",
         [] {
             // The good note still sounds when the other one is not a pitch.
             return Synth::Chord("c", {440, -1}, 0.2f);
         },
         Frames(0.2), true, "not a pitch"},
        {"sweep to nowhere", [] { return Synth::Sweep("s", 440, 0, 0.2f); }, Frames(0.2), false,
         "not a pitch"},
        {"dark noise", [] { return Synth::Noise("n", 0.2f, 0.5f, 0.01f, 0.01f, 0); }, Frames(0.2), true,
         "brightness"},
        {"no tempo", [&] { return Synth::Sequence("s", Synth::ParseNotes("C5:2"), {}, nan); }, Frames(1),
         true, "tempo"},
        {"zero-beat step",
         [] {
             // At 60 bpm the remaining one-beat step alone makes the expected second.
             return Synth::Sequence("s", {{440, 0}, {440, 1}}, {}, 60);
         },
         Frames(1), true, "beats"},
        {"tiny step",
         [] {
             // Above zero but far shorter than one frame, so a plain check for zero would let it
             // through.
             return Synth::Sequence("s", {{440, 1e-30f}, {440, 1}}, {}, 60);
         },
         Frames(1), true, "beats"},
        {"empty tune", [] { return Synth::Sequence("s", {}, {}); }, 0, false, "no notes"},
        {"tune too long",
         [] {
             // A thousand beats at 60 bpm would last 1000 s.
             return Synth::Sequence("s", {{440, 1000}}, {}, 60);
         },
         Frames(Synth::kMaxSeconds), true, "cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture cap;
        ClipRef clip = c.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_LE(Peak(*clip), Synth::kMaxPeak + 1e-6f);
        EXPECT_EQ(Peak(*clip) > 0, c.audible);
        EXPECT_TRUE(cap->Contains(c.line)) << (cap->Lines().empty() ? "no line" : cap->Lines()[0].text);
        // An empty clip has no first or last sample to read.
        if (clip->FrameCount() > 0) {
            EXPECT_LT(std::abs(clip->samples().front()), 1e-4f);
            EXPECT_LT(std::abs(clip->samples().back()), 1e-4f);
        }
    }
}

} // namespace
