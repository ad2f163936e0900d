/*
 * Runs AudioManager in a fresh world for each test and judges it by what comes out: play events
 * from the headless device, the state of its music and effects sources, the sprite on a toggle
 * button, and log text. The manager's Instance and its two on/off flags are static, so they
 * outlive a world, and the fixture calls ResetProcess before and after each test. Reading the play
 * events also removes them, so a test drains the list first when it wants to count only what the
 * next call starts.
 */
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::ClipRef;

class AudioManagerTest : public ::testing::Test {
protected:
    // The reset has to come before the manager is created. The manager registers itself during
    // creation, and one that finds another still registered removes itself as a copy.
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        manager = world.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
        // The four sprites differ by name because the toggle tests recognise a picture by its name
        // alone.
        manager->SoundBtnEnabledImage = Engine::Sprite::Make("sound_on", 64, 64);
        manager->SoundBtnDisabledImage = Engine::Sprite::Make("sound_off", 64, 64);
        manager->MusicBtnEnabledImage = Engine::Sprite::Make("music_on", 64, 64);
        manager->MusicBtnDisabledImage = Engine::Sprite::Make("music_off", 64, 64);
    }
    // Runs while the world member still exists, since the fixture's members are destroyed only
    // after TearDown returns.
    void TearDown() override { TestSupport::ResetProcess(); }

    // Puts an Image on the same object as the Button, because that is where a toggle looks for the
    // picture to change.
    Engine::Button* MakeButton(const std::string& name) {
        Engine::GameObject* go = world.CreateGameObject(name);
        go->AddComponent<Engine::Image>();
        return go->AddComponent<Engine::Button>();
    }
    // Gives an empty string both for a button without an Image and for an Image without a sprite,
    // so an empty result does not tell the two apart.
    static std::string Shown(Engine::Button* b) {
        auto* image = b->GetComponent<Engine::Image>();
        return image && image->sprite ? image->sprite->name : "";
    }
    std::vector<Engine::PlayEvent> Played() { return Engine::AudioSystem::Of(world).Headless()->Take(); }

    Engine::World world;
    // Points at a component that belongs to the world, so it must not be used once its object has
    // been destroyed.
    AudioManager* manager = nullptr;
    // The songs last 30 seconds, so tests that advance about one second stay well inside them.
    ClipRef song = Engine::AudioClip::Silent("song", 30);
    ClipRef other = Engine::AudioClip::Silent("other", 30);
    ClipRef pop = Engine::AudioClip::Silent("pop", 1);
};

TEST_F(AudioManagerTest, FirstRegistersAndSurvivesLaterCopiesRemoveThemselves) {
    world.RegisterScene("Gameplay", nullptr);
    EXPECT_EQ(AudioManager::Instance, manager);
    // The manager moved itself to the persistent scene while being created, which is why it
    // outlives the LoadScene below.
    EXPECT_EQ(manager->gameObject()->scene(), &world.PersistentScene());
    EXPECT_FALSE(AudioClipsSource::Instance) << "it is not the shared catalogue";

    auto* copy = world.CreateGameObject("SceneCopy")->AddComponent<AudioManager>();
    // A Ref can still be tested after its object is destroyed, which the raw copy pointer does not
    // allow.
    Engine::Ref<Engine::GameObject> copyObject = copy->gameObject();
    world.Frame(1.0 / 60);
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(AudioManager::Instance, manager) << "the survivor is still the one";

    world.LoadScene("Gameplay");
    world.Frame(1.0 / 60);
    ASSERT_EQ(AudioManager::Instance, manager);

    // Once the registered one is gone, the next one takes its place.
    world.DestroyImmediate(manager->gameObject());
    // No frame runs before the check, so registration has to be complete when AddComponent
    // returns.
    auto* next = world.CreateGameObject("Next")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance, next);
}

struct ToggleCase {
    const char* name;
    void (*toggle)(AudioManager&, Engine::Button*);
    // Points at the static flag itself, so each check reads its value after the latest toggle.
    bool* flag;
    const char* shownOff;
    const char* shownOn;
};

TEST_F(AudioManagerTest, TogglesFlipTheirFlagAndShowItOnTheButton) {
    const ToggleCase cases[] = {
        {"sound", [](AudioManager& m, Engine::Button* b) { m.SoundToggling(b); }, &AudioManager::IsSoundOn,
         "sound_off", "sound_on"},
        {"music", [](AudioManager& m, Engine::Button* b) { m.MusicToggling(b); }, &AudioManager::IsMusicOn,
         "music_off", "music_on"},
    };
    // Each case toggles twice, on to off to on, so it leaves its flag as it found it for the next
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Button* b = MakeButton(std::string(c.name) + "Button");
        c.toggle(*manager, b);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(Shown(b), c.shownOff);
        c.toggle(*manager, b);
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(Shown(b), c.shownOn);
    }
    EXPECT_TRUE(AudioManager::IsSoundOn && AudioManager::IsMusicOn) << "the toggles are independent";
}

// Takes away one thing at a time: the button, then its Image, then the sprite. The music flag goes
// on, off, on, so the last toggle needs the enabled picture, which is the one cleared.
TEST_F(AudioManagerTest, ToggleWithoutAButtonOrPictureStillFlipsAndSaysWhy) {
    Engine::ScopedLogCapture log;
    manager->SoundToggling(nullptr);
    EXPECT_FALSE(AudioManager::IsSoundOn);
    EXPECT_TRUE(log->Contains("SoundToggling was given no button"));

    Engine::Button* bare = world.CreateGameObject("Bare")->AddComponent<Engine::Button>();
    manager->MusicToggling(bare);
    EXPECT_FALSE(AudioManager::IsMusicOn);
    EXPECT_TRUE(log->Contains("the button 'Bare' has no image"));

    Engine::Button* b = MakeButton("MusicButton");
    manager->MusicBtnEnabledImage = nullptr;
    manager->MusicToggling(b);
    EXPECT_TRUE(AudioManager::IsMusicOn);
    EXPECT_EQ(Shown(b), "");
    EXPECT_TRUE(log->Contains("MusicBtnEnabledImage is not set"));
}

TEST_F(AudioManagerTest, MusicPausesWithItsToggleAndComesBack) {
    manager->PlaySingleBg(song, 0.5f, true);
    ASSERT_TRUE(manager->SoundSource);
    // The object that carries the music source is renamed after the clip it was given.
    EXPECT_EQ(manager->SoundSource->gameObject()->name, "song");
    EXPECT_FLOAT_EQ(manager->SoundSource->volume(), 0.5f);
    EXPECT_TRUE(manager->SoundSource->isPlaying());
    world.Frames(60, 1.0 / 60);

    Engine::Button* b = MakeButton("MusicButton");
    manager->MusicToggling(b);
    EXPECT_TRUE(manager->SoundSource->isPaused());

    // With music off a new song is only made ready, looping.
    manager->PlaySingleBg(other, 0.5f, false);
    EXPECT_FALSE(manager->SoundSource->isPlaying());
    EXPECT_EQ(manager->SoundSource->clip, other);
    EXPECT_TRUE(manager->SoundSource->loop);

    // Discards the earlier start of the first song, so the single event below can only come from
    // the toggle. It names the song that was swapped in while music was off.
    Played();
    manager->MusicToggling(b);
    auto events = Played();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "other");
}

TEST_F(AudioManagerTest, SameSongCarriesOnAfterStopSingleAndANewOneStartsOver) {
    manager->PlaySingleBg(song, 1, true);
    world.Frames(60, 1.0 / 60);
    manager->StopSingle();
    // 60 frames of 1/60 s put the song at about one second, so the 0.5 bound leaves room for
    // rounding.
    const float pausedAt = manager->SoundSource->time();
    ASSERT_GT(pausedAt, 0.5f);

    manager->PlaySingleBg(song, 1, true);
    EXPECT_TRUE(manager->SoundSource->isPlaying());
    EXPECT_FLOAT_EQ(manager->SoundSource->time(), pausedAt);

    manager->PlaySingleBg(other, 1, true);
    EXPECT_FLOAT_EQ(manager->SoundSource->time(), 0);
    EXPECT_EQ(manager->SoundSource->gameObject()->name, "other");
}

TEST_F(AudioManagerTest, EffectsPlayOneAtATimeAndFollowTheSoundToggle) {
    manager->PlaySingleSfx(pop, 1);
    // No frame has passed since the first call, so the one-second clip is still playing.
    manager->PlaySingleSfx(pop, 1); // still playing: not started again
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_FALSE(manager->SfxSource->loop);

    manager->StopSFx();
    EXPECT_FALSE(manager->SfxSource->isPlaying());

    AudioManager::IsSoundOn = false;
    manager->PlaySingleSfx(pop, 1);
    EXPECT_TRUE(Played().empty());
    // The muted call still touches the source: loop was false after the audible call and is true
    // now.
    EXPECT_TRUE(manager->SfxSource->loop);
    manager->PlayOnShot(pop, 1, manager->SfxSource.Get());
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, ResumeFollowsTheSoundToggleNotTheMusicOne) {
    manager->PlaySingleBg(song, 1, true);
    manager->StopSingle();
    // Sound is off and music is still on here, and the resume is refused. The second half swaps
    // the two flags and the song plays.
    AudioManager::IsSoundOn = false;
    manager->ResumeBgSound();
    EXPECT_FALSE(manager->SoundSource->isPlaying());
    AudioManager::IsSoundOn = true;
    AudioManager::IsMusicOn = false;
    manager->ResumeBgSound();
    EXPECT_TRUE(manager->SoundSource->isPlaying());
}

TEST_F(AudioManagerTest, PlayOnShotMakesAMissingSourceAndPlaysTheSourcesOwnClip) {
    Engine::AudioSource* made = manager->PlayOnShot(pop, 1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().Parent(), &manager->transform());
    EXPECT_TRUE(Played().empty()) << "the clip argument is not applied, and the new source has none";

    auto* extra = world.CreateGameObject("Thunder")->AddComponent<Engine::AudioSource>();
    // Keeps the source from starting by itself, so the one event below belongs to PlayOnShot.
    extra->playOnAwake = false;
    extra->clip = other;
    EXPECT_EQ(manager->PlayOnShot(pop, 1, extra), extra);
    auto events = Played();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "other");
    manager->StopExtraSFx(extra);
    EXPECT_FALSE(extra->isPlaying());
    // A null source has to be accepted quietly; a crash here would fail the test without any
    // expectation.
    manager->StopExtraSFx(nullptr);
}

TEST_F(AudioManagerTest, MissingClipOrSourceIsHarmless) {
    Engine::ScopedLogCapture log;
    manager->PlaySingleBg(nullptr, 1, true);
    manager->PlaySingleSfx(nullptr, 1);
    manager->StopSingle();
    manager->StopSFx();
    manager->ResumeBgSound();
    EXPECT_TRUE(Played().empty());
    // One line for each of the two play calls; the stop and resume calls add none of these.
    EXPECT_EQ(log->Count("was given no clip"), 2u);
}

} // namespace
