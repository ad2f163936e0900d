/*
 * Plays looping music and short effects at fixed volumes, each through its own source. Start
 * begins the menu music; the named methods pass a clip and a volume to PlayMusic, playSound or
 * playPlayerSound, which do nothing without their source.
 */
#include "shape/SoundManagerBall.h"

#include "platform/core/Debug.h"

void SoundManagerBall::Start() {
    PlayMenuMusic();
}

void SoundManagerBall::PlayMenuMusic() {
    PlayMusic(menuMusic, true, 0.175f);
}
void SoundManagerBall::PlayMusicGame() {
    PlayMusic(gameMusic, true, 0.15f);
}
void SoundManagerBall::PlayGameOverMusic() {
    PlayMusic(gameOverMusic, false, 0.3f);
}

void SoundManagerBall::PlayMusic(const Engine::ClipRef& a, bool isLooping, float volume) {
    Engine::AudioSource* source = musicSource.Get();
    if (!source) {
        Engine::Debug::LogWarning("SoundManagerBall: no music source; the music is skipped");
        return;
    }
    // Stopping comes before the clip check, so asking for a missing clip ends the current music
    // and leaves silence.
    if (source->clip) source->Stop();
    if (!a) return; // a missing clip is skipped
    source->clip = a;
    source->loop = isLooping;
    source->SetVolume(volume);
    source->Play();
}

void SoundManagerBall::playFallingSound() {
    playPlayerSound(fallingSound, 0.005f);
}
void SoundManagerBall::playShatterSound() {
    playSound(shatterSound, 0.1f);
}
void SoundManagerBall::playGemSound() {
    playSound(gemCollectSound, 0.1f);
}

void SoundManagerBall::playSound(const Engine::ClipRef& audioClip, float volume) {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // One effect cuts off the one before it, so a gem sound ends a shatter still playing, even
    // when the new clip is missing.
    source->Stop();
    source->SetVolume(volume);
    if (audioClip) source->PlayOneShot(audioClip);
}

void SoundManagerBall::playPlayerSound(const Engine::ClipRef& audioClip, float volume) {
    Engine::AudioSource* source = playerAudioSource.Get();
    if (!source) return;
    // The effects source is the one stopped, so a shatter never talks over the fall.
    if (Engine::AudioSource* effects = audioSource.Get()) effects->Stop();
    source->SetVolume(volume);
    if (audioClip) source->PlayOneShot(audioClip);
}
