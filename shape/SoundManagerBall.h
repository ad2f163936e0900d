#pragma once
// The runner's own music and effects, through three sources of its own; it ignores the shared sound
// settings by design, only the game-over effect goes through the shared sound manager.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "shape/ManagerBase.h"

class SoundManagerBall : public ManagerBase {
public:
    // Listed by the world, so a tile that asks for it as the ball leaves it walks no scene.
    using ListedAs = SoundManagerBall;

    Engine::ClipRef shatterSound;
    Engine::ClipRef gemCollectSound;
    Engine::ClipRef fallingSound;
    Engine::ClipRef gameMusic;
    Engine::ClipRef menuMusic;
    Engine::ClipRef gameOverMusic;

    Engine::Ref<Engine::AudioSource> audioSource;       // effects
    Engine::Ref<Engine::AudioSource> playerAudioSource; // ball sounds
    Engine::Ref<Engine::AudioSource> musicSource;       // music

    void Start() override;

    void PlayMenuMusic();
    void PlayMusicGame();
    void PlayGameOverMusic();
    void PlayMusic(const Engine::ClipRef& a, bool isLooping, float volume);
    void playFallingSound();
    void playShatterSound();
    void playGemSound();
    void playSound(const Engine::ClipRef& audioClip, float volume);
    void playPlayerSound(const Engine::ClipRef& audioClip, float volume);
};
