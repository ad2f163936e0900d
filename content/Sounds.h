#pragma once
// The shared sounds, made in code: short tones, chords and noise with soft envelopes, simple loops.
class AudioClipsSource;

namespace Content {

void FillCatalogue(AudioClipsSource& catalogue);

} // namespace Content
