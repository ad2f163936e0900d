/*
 * Registers the first live catalogue as the shared one; later ones stay unregistered.
 */
#include "audio/AudioClipsSource.h"

void AudioClipsSource::Awake() {
    if (!Instance) Instance = this;
}
