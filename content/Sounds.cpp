/*
 * Synthesises the shared clips and hands them to a catalogue. One macro list pairs a clip's field
 * name with the expression that makes it, and is expanded twice: first as the members of a struct,
 * then as assignments into the catalogue. The first FillCatalogue call runs the synthesis for the
 * whole list; later calls copy the stored references.
 */
#include "content/Sounds.h"

#include "audio/AudioClipsSource.h"
#include "platform/audio/Synth.h"

namespace Content {

namespace {

using Engine::Synth;
using Wave = Engine::Synth::Waveform;

// An entry is X(field, expression). The field name must exist in AudioClipsSource too, because the
// second expansion assigns to a member of that name. Commas in an expression must stay within
// round brackets, as in Chord("g1", {392, 493.88f}, 0.2f, 0.5f): braces alone would not stop the
// preprocessor from splitting it into extra arguments.
#define CATALOGUE_CLIPS(X)                                                                                   \
    X(MainMenuClip,                                                                                          \
      Synth::Sequence("MainMenuClip", Synth::ParseNotes("C5 E5 G5 E5 F5 A5 G5:2 E5 G5 C6 G5 F5 D5 C5:2"),    \
                      Synth::ParseNotes("C3:2 F3:2 G3:2 C3:2"), 112, 0.5f))                                  \
    X(LevelSelectionClip, Synth::Sequence("LevelSelectionClip", Synth::ParseNotes("G4 B4 D5 B4 C5 E5 D5:2"), \
                                          Synth::ParseNotes("G2:2 C3:2 D3:2 G2:2"), 120, 0.45f))             \
    X(GamePlayClip, Synth::Sequence("GamePlayClip", Synth::ParseNotes("E5 D5 C5 D5 E5 E5 E5:2"),             \
                                    Synth::ParseNotes("C3:2 G2:2"), 126, 0.4f))                              \
    X(PlayButtonClick, Synth::Sweep("PlayButtonClick", 520, 880, 0.12f, 0.6f))                               \
    X(CloseButtonClip, Synth::Sweep("CloseButtonClip", 700, 420, 0.1f, 0.5f))                                \
    X(GenericButtonClip, Synth::Tone("GenericButtonClip", 660, 0.08f, 0.5f, Wave::Triangle))                 \
    X(LevelFailedClip, Synth::Sweep("LevelFailedClip", 440, 220, 0.6f, 0.5f, Wave::Triangle))                \
    X(LevelSuccessClip, Synth::Chord("LevelSuccessClip", {523.25f, 659.25f, 783.99f}, 0.7f, 0.6f))           \
    X(AchievementUnlockedClip, Synth::Concat("AchievementUnlockedClip", {Synth::Tone("a", 784, 0.1f),        \
                                                                         Synth::Tone("b", 1046.5f, 0.25f)})) \
    X(JumpScars, Synth::Noise("JumpScars", 0.3f, 0.3f, 0.01f, 0.2f, 0.4f))                                   \
    X(typewritterEfect, Synth::Noise("typewritterEfect", 0.03f, 0.25f, 0.002f, 0.02f, 0.8f))                 \
    X(grab, Synth::Sweep("grab", 300, 600, 0.1f, 0.5f))                                                      \
    X(gameOver, Synth::Concat("gameOver", {Synth::Chord("g1", {392, 493.88f}, 0.2f, 0.5f),                   \
                                           Synth::Chord("g2", {523.25f, 659.25f}, 0.4f, 0.5f)}))             \
    X(openDoor, Synth::Sweep("openDoor", 180, 120, 0.4f, 0.4f, Wave::Triangle))                              \
    X(damange, Synth::Noise("damange", 0.2f, 0.35f, 0.005f, 0.15f, 0.5f))                                    \
    X(Thunder, Synth::Noise("Thunder", 1.2f, 0.35f, 0.05f, 0.9f, 0.15f))                                     \
    X(Thunder2, Synth::Noise("Thunder2", 1.6f, 0.3f, 0.1f, 1.2f, 0.1f, 7u))                                  \
    X(slap, Synth::Noise("slap", 0.08f, 0.4f, 0.001f, 0.06f, 0.9f))

// The expressions become default member initialisers, so creating one object makes the whole set,
// in list order.
struct SharedClips {
#define DECLARE_CLIP(field, make) Engine::ClipRef field = make;
    CATALOGUE_CLIPS(DECLARE_CLIP)
#undef DECLARE_CLIP
};

} // namespace

void FillCatalogue(AudioClipsSource& catalogue) {
    // Made once per process: a reloaded menu's catalogue shares the same clips.
    static const SharedClips* clips = new SharedClips;
// Here the make argument is dropped, so nothing is synthesised again: the grab entry becomes
// catalogue.grab = clips->grab; and replaces what that field held.
#define ASSIGN_CLIP(field, make) catalogue.field = clips->field;
    CATALOGUE_CLIPS(ASSIGN_CLIP)
#undef ASSIGN_CLIP
}

} // namespace Content
