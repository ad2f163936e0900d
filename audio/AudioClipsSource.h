#pragma once
// The shared clip catalogue: one component the designers fill with the game's common sounds, so every
// screen plays the same click and the same sting. The first live one registers; a catalogue placed in
// a later scene takes over only once that one is gone.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AudioClipsSource : public Engine::Component {
public:
    static inline Engine::Ref<AudioClipsSource> Instance;

    // Designer fields; names as the content has them. Several are catalogued but played by no screen yet.
    Engine::ClipRef MainMenuClip;       // music when the main menu opens
    Engine::ClipRef LevelSelectionClip; // music when the level selection opens
    Engine::ClipRef GamePlayClip;
    Engine::ClipRef PlayButtonClick; // main-menu buttons
    Engine::ClipRef CloseButtonClip;
    Engine::ClipRef GenericButtonClip; // in-level buttons
    Engine::ClipRef LevelFailedClip;
    Engine::ClipRef LevelSuccessClip;
    Engine::ClipRef AchievementUnlockedClip;
    Engine::ClipRef JumpScars;
    Engine::ClipRef typewritterEfect;
    Engine::ClipRef grab;     // picking something up in story mode
    Engine::ClipRef gameOver; // end of a round in every mode, and the story cut-scene start
    Engine::ClipRef openDoor;
    Engine::ClipRef damange;
    Engine::ClipRef Thunder;
    Engine::ClipRef Thunder2;
    Engine::ClipRef slap;

    void Awake() override;
};
