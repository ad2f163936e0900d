/*
 * Exercises SoundManager through its switches, volumes, playback calls and the Singleton accessor,
 * and checks the results in play events, stored text and log lines. Music goes out on the source
 * named BG and effects on the one named FG, each under its own switch. The switches are read from
 * the current store while a manager is being created and written back when set, so a test fills
 * the store before it places a manager. The current store and the accessor's memory are shared by
 * the whole process, so the fixture resets them around each test. Reading the play events empties
 * the list, which is why several tests drain it before the step they measure.
 */
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace {

using Engine::ClipRef;
using Engine::PlayEvent;
using Engine::SoundKind;

class SoundManagerTest : public ::testing::Test {
protected:
    // The memory store has to be in place before a test creates a manager, because the switches
    // take their starting values from it at that moment.
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
    }
    // Runs before the members below are destroyed, so the process-wide state is reset while the
    // store and the world still exist.
    void TearDown() override { TestSupport::ResetProcess(); }

    // A manager placed in the scene, as content does on the game-state object.
    SoundManager* Place(const std::string& name = "GameManager") {
        return world.CreateGameObject(name)->AddComponent<SoundManager>();
    }
    // Takes the events of the fixture's own world only. Tests that build a second world have to
    // ask that world's device instead.
    std::vector<PlayEvent> Played() { return Engine::AudioSystem::Of(world).Headless()->Take(); }

    // Declared before the world so that it is destroyed after it, and managers in the world do not
    // outlive the store they use.
    Engine::Store store;
    Engine::World world;
    ClipRef menuMusic = Engine::AudioClip::Silent("menu", 30);
    ClipRef levelMusic = Engine::AudioClip::Silent("levels", 30);
    ClipRef click = Engine::AudioClip::Silent("click", 0.2);
};

// Which of the two sources started something: music on BG, a one-shot on FG.
struct Heard {
    bool music = false;
    bool effect = false;
};
// Requires kind and source to agree, so an effect started on the music source counts as neither.
// Several events of one sort collapse into one flag, and an empty list leaves both false.
Heard Classify(const std::vector<PlayEvent>& events) {
    Heard h;
    for (const auto& e : events) {
        if (e.kind == SoundKind::Music && e.source == "(AudioSource)BG") h.music = true;
        if (e.kind == SoundKind::Effect && e.source == "(AudioSource)FG") h.effect = true;
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// What the switches start at

struct StartCase {
    const char* name;
    // Key and text pairs written to the store before the manager is created; an empty map stands
    // for a first start.
    std::map<std::string, std::string> stored;
    bool music;
    bool effects;
    const char* warning; // a fragment of the expected log line, or nullptr for none
};

// Each switch follows its own key if that reads as True or False, then the older shared key, and
// otherwise starts on. With the old key False and the music key True, music starts on, effects
// start off, and EnableSounds is false because it needs both.
TEST_F(SoundManagerTest, StartupSwitchesFollowTheStore) {
    const std::vector<StartCase> cases = {
        {"fresh install", {}, true, true, nullptr},
        {"older install, sound off", {{"sounds_settings_key", "False"}}, false, false, nullptr},
        {"older install, sound on", {{"sounds_settings_key", "True"}}, true, true, nullptr},
        {"any case and blanks", {{"sounds_settings_key", " fALSE\n"}}, false, false, nullptr},
        {"music key wins over the old one",
         {{"sounds_settings_key", "False"}, {"music_settings_key", "True"}},
         true,
         false,
         nullptr},
        {"effects key wins over the old one",
         {{"sounds_settings_key", "True"}, {"effects_settings_key", "False"}},
         true,
         false,
         nullptr},
        {"both new keys, old one ignored",
         {{"sounds_settings_key", "False"}, {"music_settings_key", "True"}, {"effects_settings_key", "True"}},
         true,
         true,
         nullptr},
        {"unreadable new key falls back to the old one",
         {{"sounds_settings_key", "False"}, {"music_settings_key", "yes"}},
         false,
         false,
         "the stored value 'yes' under 'music_settings_key' is neither True nor False"},
        {"unreadable old key leaves sound on",
         {{"sounds_settings_key", "0"}},
         true,
         true,
         "the stored value '0' under 'sounds_settings_key'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so a key left by the previous case would change the outcome
        // of this one.
        store.DeleteAll();
        for (const auto& [k, v] : c.stored)
            store.SetString(k, v);
        Engine::World w; // a fresh start of the game
        // Opened before the manager is created, because an unreadable value is reported during
        // creation.
        Engine::ScopedLogCapture log;
        auto* m = w.CreateGameObject("GameManager")->AddComponent<SoundManager>();
        EXPECT_EQ(m->MusicEnabled(), c.music);
        EXPECT_EQ(m->EffectsEnabled(), c.effects);
        EXPECT_EQ(m->EnableSounds(), c.music && c.effects);
        if (c.warning)
            EXPECT_TRUE(log->Contains(c.warning)) << "missing log line: " << c.warning;
        else
            EXPECT_EQ(log->Count("SoundManager"), 0u);

        // The flags are not just read back: they decide what is heard.
        m->PlayBackgroundMusic(menuMusic);
        m->PlayEffect(click);
        // Asks the device of the local world; Played() would look at the fixture's world, where
        // nothing was started.
        Heard h = Classify(Engine::AudioSystem::Of(w).Headless()->Take());
        EXPECT_EQ(h.music, c.music);
        EXPECT_EQ(h.effect, c.effects);
    }
}

TEST_F(SoundManagerTest, StoredIntegerUnderTheOldKeyIsReportedAndIgnored) {
    // Even though 0 might pass for off, an entry that is not True or False text is treated as
    // unreadable, so both switches fall through to on.
    store.SetInt("sounds_settings_key", 0); // another build's mistake, not our text
    Engine::ScopedLogCapture log;
    auto* m = Place();
    EXPECT_TRUE(m->MusicEnabled());
    EXPECT_TRUE(m->EffectsEnabled());
    EXPECT_TRUE(log->Contains("under 'sounds_settings_key' is neither True nor False"));
}

TEST_F(SoundManagerTest, StoredOffStaysSilentUntilASwitchTurnsItBackOn) {
    store.SetString("sounds_settings_key", "False");
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    m->PlayEffect(click);
    // Gives a start that was merely postponed the chance to show up before the list is checked.
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Played().empty());

    // Changes the music switch alone. Effects keep the off state they took from the old key at
    // creation.
    m->SetMusicEnabled(true);
    m->PlayBackgroundMusic(menuMusic);
    m->PlayEffect(click);
    Heard h = Classify(Played());
    EXPECT_TRUE(h.music);
    EXPECT_FALSE(h.effect); // the other switch is still off
}

// ---------------------------------------------------------------------------------------------
// The switches are independent

TEST_F(SoundManagerTest, MusicOffStopsTheMusicButKeepsButtonSounds) {
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    world.Frame(1.0 / 60);
    ASSERT_TRUE(m->BGAudioSource()->isPlaying());
    // Drops the start of the menu music, so the events read below all come from after the switch
    // was moved.
    Played();

    m->SetMusicEnabled(false);
    // Checked without running a frame: the music has to stop inside SetMusicEnabled itself.
    EXPECT_FALSE(m->BGAudioSource()->isPlaying());
    m->PlayEffect(click);
    m->PlayBackgroundMusic(levelMusic); // the next screen opens
    Heard h = Classify(Played());
    EXPECT_TRUE(h.effect);
    EXPECT_FALSE(h.music);
    EXPECT_TRUE(m->EffectsEnabled());
}

// The effects switch must not reach the music source: the song goes on playing, and a later
// request for another song is still honoured.
TEST_F(SoundManagerTest, EffectsOffKeepsMusicAndLetsTheNextScreenStartItsOwn) {
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    world.Frame(1.0 / 60);
    Played();

    m->SetEffectsEnabled(false);
    EXPECT_TRUE(m->BGAudioSource()->isPlaying());
    m->PlayEffect(click);
    EXPECT_FALSE(Classify(Played()).effect);

    m->PlayBackgroundMusic(levelMusic);
    auto events = Played();
    // Exactly one event, since the click before it was muted and only the new song was started.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "levels");
    EXPECT_EQ(events[0].kind, SoundKind::Music);
    EXPECT_TRUE(m->MusicEnabled());
}

// Turning the switch on only permits music again; a caller has to ask for a song. AudioManager's
// music toggle differs, as it starts the prepared song itself.
TEST_F(SoundManagerTest, SwitchingMusicBackOnStartsNothingByItself) {
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    m->SetMusicEnabled(false);
    // Removes the event of the first start, so an empty list after the switch proves that nothing
    // was restarted.
    Played();

    m->SetMusicEnabled(true);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(m->BGAudioSource()->isPlaying());
    m->PlayBackgroundMusic(menuMusic);
    EXPECT_TRUE(m->BGAudioSource()->isPlaying());
}

TEST_F(SoundManagerTest, EachSwitchIsStoredTheMomentItIsSet) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(SoundManager&, bool);
        bool value;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {[](SoundManager& m, bool v) { m.SetMusicEnabled(v); }, false, "music_settings_key", "False"},
        {[](SoundManager& m, bool v) { m.SetMusicEnabled(v); }, true, "music_settings_key", "True"},
        {[](SoundManager& m, bool v) { m.SetEffectsEnabled(v); }, false, "effects_settings_key", "False"},
        {[](SoundManager& m, bool v) { m.SetEffectsEnabled(v); }, true, "effects_settings_key", "True"},
    };
    // One manager serves all the cases. It holds its switches in memory, so clearing the store
    // between cases does not move them.
    auto* m = Place();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.text);
        // Starting from an empty store makes the size check meaningful. After
        // SetEffectsEnabled(false) the only entry is effects_settings_key with the text False, and
        // neither the music key nor the old shared key appears.
        store.DeleteAll();
        c.set(*m, c.value);
        EXPECT_EQ(store.GetString(c.key), c.text);
        EXPECT_EQ(store.All().size(), 1u) << "only the switch that moved is written";
    }
}

TEST_F(SoundManagerTest, PlayersChoiceOutlivesARestart) {
    Place()->SetEffectsEnabled(false);
    // A second world on the same store stands in for the next run. The effects key holds False
    // there, while music has no stored key and so starts on.
    Engine::World nextRun;
    auto* m = nextRun.CreateGameObject("GameManager")->AddComponent<SoundManager>();
    EXPECT_TRUE(m->MusicEnabled());
    EXPECT_FALSE(m->EffectsEnabled());
}

TEST_F(SoundManagerTest, PauseSilencesBothAndResumeBringsBothBackWithoutStoring) {
    auto* m = Place();
    m->SetEffectsEnabled(false); // the player's choice, stored
    m->PlayBackgroundMusic(menuMusic);
    // Clears what SetEffectsEnabled wrote, so an entry found at the end could only have come from
    // Pause or Resume.
    store.DeleteAll();

    m->Pause();
    // Pause acts through the same two flags that the switches use, so both getters report off
    // while the game is paused.
    EXPECT_FALSE(m->MusicEnabled());
    EXPECT_FALSE(m->EffectsEnabled());
    EXPECT_FALSE(m->EnableSounds());
    EXPECT_FALSE(m->BGAudioSource()->isPlaying());

    m->Resume();
    // Resume turns both flags on and does not restore their earlier values: effects were switched
    // off before the pause and are on here.
    EXPECT_TRUE(m->EnableSounds());
    // Both sources follow the flags, so an effect is really heard after the resume.
    m->PlayEffect(click);
    EXPECT_TRUE(Classify(Played()).effect);
    EXPECT_TRUE(store.All().empty()) << "a pause is not the player's choice";
}

// ---------------------------------------------------------------------------------------------
// Storing

TEST_F(SoundManagerTest, PersistSettingStoresAllThreeKeysAndFlushes) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time from sharing a
    // database file.
    const fs::path dir = fs::temp_directory_path() / ("sound_persist_" + std::to_string(::getpid()));
    // Clears anything left under the same name; a directory that does not exist is not an error
    // for remove_all.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();

    struct Case {
        bool music, effects;
        // The shared key is stored as True only when both switches are on, so music on with
        // effects off gives False, True, False in this order.
        const char *sounds, *musicText, *effectsText;
    };
    const Case cases[] = {
        {true, true, "True", "True", "True"},
        {false, true, "False", "False", "True"},
        {true, false, "False", "True", "False"},
        {false, false, "False", "False", "False"},
    };
    // The file survives from one case to the next, so each manager starts with the previous case's
    // values. Both setters are called every time to replace them.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("music ") + c.musicText + ", effects " + c.effectsText);
        {
            // Lives in an inner block so that it is closed before the same path is opened again
            // below.
            Engine::Store file;
            ASSERT_TRUE(file.Open(path));
            // Has to happen before Place(), since the manager reads its switches from the current
            // store as it is created.
            Engine::Store::SetCurrent(&file);
            auto* m = Place();
            m->SetMusicEnabled(c.music);
            m->SetEffectsEnabled(c.effects);
            m->PersistSetting();
            EXPECT_EQ(file.GetString("sounds_settings_key"), c.sounds);
            // The flush folds the write-ahead log into the file itself.
            const fs::path wal = path + "-wal";
            // A log file that is gone or empty both count as flushed. The existence test comes
            // first because file_size throws for a missing file.
            EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
            world.DestroyImmediate(m->gameObject());
            // Clears what the accessor remembers about the manager just destroyed, so that no case
            // leaves its state to the next.
            Singleton<SoundManager>::ResetForTests();
            // The current store must stop pointing at the local one before the block ends and
            // destroys it.
            Engine::Store::SetCurrent(&store);
        }
        // Reads through a new store object, so the values checked are those that reached the file
        // and not ones held in memory.
        Engine::Store reopened;
        ASSERT_TRUE(reopened.Open(path));
        EXPECT_EQ(reopened.GetString("sounds_settings_key"), c.sounds);
        EXPECT_EQ(reopened.GetString("music_settings_key"), c.musicText);
        EXPECT_EQ(reopened.GetString("effects_settings_key"), c.effectsText);
    }
    fs::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Volumes

TEST_F(SoundManagerTest, VolumesKeepWhatWasAskedAndGiveTheSourceZeroToOne) {
    struct Case {
        float asked, kept, onSource;
    };
    // Two limits apply in turn. The manager raises negative values to 0 but keeps values above 1,
    // and the source then gets at most 1. So -0.5 is kept as 0, while 1.7 is kept as 1.7 and
    // played at 1.
    const Case cases[] = {{-0.5f, 0, 0}, {1.7f, 1.7f, 1}, {0.4f, 0.4f, 0.4f}, {0, 0, 0}, {1, 1, 1}};
    auto* m = Place();
    Engine::ScopedLogCapture log;
    // Both volumes go through the same values, so the effects and music setters are held to the
    // same rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        m->SetEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(m->EffectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(m->FGAudioSource()->volume(), c.onSource);
        m->SetMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(m->MusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(m->BGAudioSource()->volume(), c.onSource);
    }
    // Values above 1 are allowed here; the source must not complain about them.
    EXPECT_FALSE(log->Contains("outside 0..1"));
}

// NaN compares false with every number, so a range check alone may let it through. Infinity is
// refused as well and not cut down to 1 like other large values.
TEST_F(SoundManagerTest, VolumeThatIsNotANumberIsReportedAndIgnored) {
    auto* m = Place();
    m->SetEffectsVolume(0.3f);
    m->SetMusicVolume(0.6f);
    Engine::ScopedLogCapture log;
    m->SetEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    m->SetMusicVolume(std::numeric_limits<float>::infinity());
    // The refused value changes neither the number the manager keeps nor the volume on the source.
    EXPECT_FLOAT_EQ(m->EffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m->FGAudioSource()->volume(), 0.3f);
    EXPECT_FLOAT_EQ(m->MusicVolume(), 0.6f);
    EXPECT_TRUE(log->Contains("EffectsVolume was given"));
    EXPECT_TRUE(log->Contains("MusicVolume was given"));
}

// ---------------------------------------------------------------------------------------------
// Playback

TEST_F(SoundManagerTest, BackgroundMusicLoopsOnTheMusicSourceFromTheStart) {
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    // 30 frames of 1/30 s move the song on by about a second, far from the end of its 30.
    world.Frames(30, 1.0 / 30); // a second in
    ASSERT_GT(m->BGAudioSource()->time(), 0.5f);

    // The main menu asks twice when it opens; the song starts over rather than carrying on.
    m->PlayBackgroundMusic(menuMusic);
    // No frame has run since the second request, so a restarted song stands exactly at 0.
    EXPECT_FLOAT_EQ(m->BGAudioSource()->time(), 0);
    EXPECT_TRUE(m->BGAudioSource()->loop);
    auto events = Played();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, SoundKind::Music);
        EXPECT_EQ(e.source, "(AudioSource)BG");
    }
}

TEST_F(SoundManagerTest, EffectsAreOverlappingOneShotsThatLeaveTheSourceClipAlone) {
    auto* m = Place();
    ClipRef own = Engine::AudioClip::Silent("voice", 5);
    // The form with a loop argument makes the clip the source's own; the form without it plays a
    // one-shot over whatever the source is doing.
    m->PlayEffect(own, false);
    m->PlayEffect(click);
    m->PlayEffect(click);
    EXPECT_EQ(m->FGAudioSource()->clip, own);
    EXPECT_TRUE(m->IsEffectsPlaying()) << "the one-shots did not cut the source's own clip";
    auto events = Played();
    // One event for the voice clip and one for each click, in the order of the calls. The second
    // click is not held back while the first still sounds, unlike AudioManager's PlaySingleSfx.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].clip, "click");
    EXPECT_EQ(events[2].clip, "click");
    EXPECT_EQ(events[2].kind, SoundKind::Effect);
    EXPECT_EQ(events[2].source, "(AudioSource)FG");
}

TEST_F(SoundManagerTest, EffectsSourceOwnClipOperations) {
    auto* m = Place();
    ClipRef voice = Engine::AudioClip::Silent("voice", 5);
    ClipRef loopFx = Engine::AudioClip::Silent("hum", 1);

    m->PlayEffect(loopFx, true);
    EXPECT_TRUE(m->IsEffectsPlaying());
    EXPECT_TRUE(m->FGAudioSource()->loop);
    // 90 frames of 1/60 s make 1.5 seconds, past the one-second clip, so it can only still be
    // playing because it loops.
    world.Frames(90, 1.0 / 60); // past the hum's length: it loops
    EXPECT_TRUE(m->IsEffectsPlaying());

    m->PlayVocal(voice); // cuts the hum
    EXPECT_EQ(m->FGAudioSource()->clip, voice);
    auto stopped = Engine::AudioSystem::Of(world).Headless()->TakeStopped();
    // Must hold before back() is used, which is undefined on an empty list. The last entry is the
    // most recent stop, here the looping clip that the vocal replaced.
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(stopped.back().clip, "hum");
    EXPECT_TRUE(m->IsEffectsPlaying());

    m->StopEffect(nullptr); // whatever it plays
    EXPECT_FALSE(m->IsEffectsPlaying());
}

TEST_F(SoundManagerTest, VocalRespectsTheEffectsSwitch) {
    auto* m = Place();
    m->SetEffectsEnabled(false);
    // A vocal goes out on the effects source, so the effects switch mutes it too; there is no
    // separate switch for voices.
    m->PlayVocal(click);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, MissingClipPlaysNothingAndLeavesTheMusicAlone) {
    auto* m = Place();
    m->PlayBackgroundMusic(menuMusic);
    // Drains the start of the menu music, so the later empty check covers only the four calls
    // without a clip.
    Played();
    Engine::ScopedLogCapture log;
    m->PlayBackgroundMusic(nullptr);
    m->PlayEffect(nullptr);
    m->PlayEffect(nullptr, true);
    m->PlayVocal(nullptr);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(m->BGAudioSource()->clip, menuMusic);
    EXPECT_TRUE(m->BGAudioSource()->isPlaying());
    // One line for each of the four calls: music, one-shot, own-clip effect and vocal.
    EXPECT_EQ(log->Count("was given no clip"), 4u);
}

TEST_F(SoundManagerTest, PlayUsesTheDefaultClipOrWarns) {
    auto* m = Place();
    {
        Engine::ScopedLogCapture log;
        m->Play();
        // Stops the test if the count is wrong, because the next lines index the first entry.
        ASSERT_EQ(log->Lines().size(), 1u);
        EXPECT_EQ(log->Lines()[0].level, Engine::LogLevel::Warning);
        // Compared as a whole, so the space at the end of the message belongs to the expected
        // text.
        EXPECT_EQ(log->Lines()[0].text, "Default Audio Clip is required for SoundManager ");
        EXPECT_TRUE(Played().empty());
    }
    m->SetDefaultBGClip(menuMusic);
    // With a default clip set, the same call starts it as background music and not as an effect.
    m->Play();
    auto events = Played();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "menu");
    EXPECT_EQ(events[0].kind, SoundKind::Music);
}

TEST_F(SoundManagerTest, SourcesRemovedByContentAreReportedNotFatal) {
    auto* m = Place();
    // Destroys only the effects source component; the object, its manager and the music source
    // stay.
    world.DestroyImmediate(m->FGAudioSource().Get());
    Engine::ScopedLogCapture log;
    m->PlayEffect(click);
    m->SetEffectsVolume(0.5f);
    m->SetEffectsEnabled(false);
    EXPECT_FALSE(m->IsEffectsPlaying());
    EXPECT_TRUE(log->Contains("the effects source on 'GameManager' is missing, so PlayEffect did nothing"));
    // The number is kept in the manager itself, so it can be set and read back with no source to
    // apply it to.
    EXPECT_FLOAT_EQ(m->EffectsVolume(), 0.5f);
    EXPECT_EQ(store.GetString("effects_settings_key"), "False") << "the player's choice is kept regardless";
}

// ---------------------------------------------------------------------------------------------
// The accessor

TEST_F(SoundManagerTest, AccessorCreatesASurvivingManagerWhenNoneExists) {
    world.RegisterScene("MainMenu", nullptr);
    // Stored before the first accessor call, because the manager created there reads its switches
    // at once.
    store.SetString("sounds_settings_key", "False");
    Engine::ScopedLogCapture log;

    // Held as a Ref so that it can be tested again after the scene load, when a raw pointer could
    // be dangling.
    Engine::Ref<SoundManager> m = Singleton<SoundManager>::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject()->name, "(singleton) SoundManager");
    EXPECT_TRUE(log->Contains("[Singleton] An instance of SoundManager is needed in the scene, so "
                              "'(singleton) SoundManager' was created"));
    EXPECT_FALSE(m->EnableSounds()) << "starts with the stored flag";
    EXPECT_NE(m->FGAudioSource().Get(), nullptr) << "created in full before the accessor returns";

    world.LoadScene("MainMenu");
    world.Frame(1.0 / 60);
    ASSERT_TRUE(m) << "survives the scene load";
    EXPECT_TRUE(m->BGAudioSource()) << "its sources survive with it";
    EXPECT_EQ(Singleton<SoundManager>::Instance(), m);
    // Still one line after a second accessor call, so that call found the same manager and created
    // nothing.
    EXPECT_EQ(log->Count("[Singleton] An instance of"), 1u);
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundManagerTest, AccessorUsesAPlacedManagerWithoutMakingAnother) {
    auto* placed = Place("GameManager");
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Singleton<SoundManager>::Instance(), placed);
    // Logged by the first call only. The second returns the remembered manager without searching,
    // which keeps the total at one.
    EXPECT_TRUE(log->Contains("[Singleton] Using instance already created: GameManager"));
    EXPECT_EQ(Singleton<SoundManager>::Instance(), placed);
    EXPECT_EQ(log->Count("[Singleton]"), 1u) << "the found one is kept, not looked up per call";
}

// Both managers stay alive: the accessor reports the duplicate, picks the one placed first and
// destroys neither.
TEST_F(SoundManagerTest, TwoManagersAreAnErrorAndTheFirstFoundIsUsed) {
    auto* first = Place("First");
    Place("Second");
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Singleton<SoundManager>::Instance(), first);
    EXPECT_TRUE(log->Contains("[Singleton] Something went really wrong  - there should never be more than 1 "
                              "singleton! Reopening the scene might fix it."));
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 2u) << "nothing was created";
}

// A screen that plays a click every frame through the accessor, as the game's buttons do.
class Clicker : public Engine::Component {
public:
    ClipRef clip;
    // Uses the accessor's result without testing it. When it is empty the failure ends as a log
    // line that names Update, and the frame still completes.
    void Update() override { Singleton<SoundManager>::Instance()->PlayEffect(clip); }
};

TEST_F(SoundManagerTest, AfterTheManagerIsDestroyedTheAccessorWarnsAndHandsOutNone) {
    auto* m = Place();
    // Makes the accessor take hold of the manager before it is destroyed, so the later calls meet
    // an instance it already knew.
    ASSERT_TRUE(Singleton<SoundManager>::Instance());
    world.Destroy(m->gameObject());
    // Destroy is followed by a frame so that the object is really gone before the accessor is
    // asked again.
    world.Frame(1.0 / 60);

    Engine::ScopedLogCapture log;
    EXPECT_FALSE(Singleton<SoundManager>::Instance());
    EXPECT_TRUE(log->Contains("[Singleton] Instance 'SoundManager' already destroyed on application quit. "
                              "Won't create again - returning null."));
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 0u) << "no replacement is made";

    // Even a new manager placed later is not handed out: the run is over for the accessor.
    Place("Late");
    EXPECT_FALSE(Singleton<SoundManager>::Instance());

    // A caller that trusts the answer costs one log line per call, not the game.
    log->Clear();
    // The clip is assigned after AddComponent but before the frame that calls Update for the first
    // time.
    world.CreateGameObject("PauseButton")->AddComponent<Clicker>()->clip = click;
    world.Frame(1.0 / 60);
    EXPECT_TRUE(log->Contains("during Update"));
}

// A plain TEST without the fixture, because the fixture owns a world and this case needs none to
// exist.
TEST(SoundManagerAccessor, WithoutAWorldItReportsAndHandsOutNone) {
    ASSERT_EQ(Engine::World::Current(), nullptr);
    // Forgets any manager destroyed in an earlier test; otherwise the accessor could answer with
    // its already-destroyed warning instead of the one expected here.
    Singleton<SoundManager>::ResetForTests();
    Engine::ScopedLogCapture log;
    EXPECT_FALSE(Singleton<SoundManager>::Instance());
    EXPECT_TRUE(log->Contains("[Singleton] No world is running"));
}

} // namespace
