/*
 * Checks how an AudioSource behaves as frames pass: starting, ending, looping, pausing, being
 * switched off or destroyed, and being given bad values. Tests act on a source, step the World by
 * frames of known length, and then compare three views: the source's own state, the voices held by
 * the AudioSystem, and the starts and stops recorded by the headless device. Taking a record
 * empties it, so tests often take once just to drop earlier events. Playback follows real time,
 * not the world's time scale. A source has at most one voice for its own clip, plus overlapping
 * one-shot voices that do not count as its own playback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

// Quarter-second frames add up exactly, so "ends after its length" needs no tolerance in the test.
constexpr double kFrame = 0.25;

// The part of a PlayEvent that most tests compare, so that a whole list of starts can be checked
// in one line without naming volumes or positions.
struct Starts {
    std::string clip;
    SoundKind kind;
};

// Keeps the order of the events, so comparing two summaries also checks the order in which sounds
// started.
std::vector<Starts> Summary(const std::vector<PlayEvent>& events) {
    std::vector<Starts> out;
    for (const PlayEvent& e : events)
        out.push_back({e.clip, e.kind});
    return out;
}

bool operator==(const Starts& a, const Starts& b) {
    return a.clip == b.clip && a.kind == b.kind;
}
// GoogleTest finds this by argument lookup and uses it to show clip and kind when a comparison
// fails, instead of raw bytes.
void PrintTo(const Starts& s, std::ostream* os) {
    *os << s.clip << " (" << SoundKindName(s.kind) << ")";
}

// Runs a function in its Update, so a test can act in the middle of a frame.
struct Hook : Component {
    std::function<void()> onUpdate;
    void Update() override {
        // Calling an empty std::function throws, so a hook with nothing set just does nothing.
        if (onUpdate) onUpdate();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetEngine(&world); }
    // The clip arrives after AddComponent, too late for play-on-awake, so a source made here stays
    // quiet until the test calls Play.
    AudioSource* MakeSource(const std::string& name, ClipRef clip = nullptr, bool loop = false) {
        auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    // The order of these members matters: the system is looked up in the world and the device in
    // the system, and members are set up from top to bottom.
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    // This refers to the headless device the system starts with. A test that sets another device
    // must not go on using it.
    HeadlessAudioDevice& device = *audio.Headless();
    ClipRef second = AudioClip::Silent("second", 1.0);
    ClipRef half = AudioClip::Silent("half", 0.5);
};

// ---- playback over time

TEST(AudioPlayback, NonLoopingClipEndsAfterItsLengthOfRealTimeAtAnyTimeScale) {
    // Scale 0 is the hard case: the game stands still, yet the clip must run on. Each scale gets
    // its own world, so its clock and records start from nothing.
    for (double scale : {1.0, 0.0, 0.5, 3.0}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        World world;
        world.SetTimeScale(scale);
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Silent("second", 1.0);
        source->Play();
        EXPECT_TRUE(source->isPlaying());

        // Three frames reach 0.75 of the 1 second, and the fourth reaches the end exactly. After
        // that time() goes back to 0 and does not stay at the length.
        world.Frames(3, kFrame);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0.75f);

        world.Frame(kFrame);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        auto stops = AudioSystem::Of(world).Headless()->TakeStopped();
        ASSERT_EQ(stops.size(), 1u);
        // The ended flag tells a clip that ran out from one that was stopped or restarted.
        EXPECT_TRUE(stops[0].ended);
    }
}

TEST(AudioPlayback, SixtyFramesOfASixtiethEndASecondLongClip) {
    World world;
    auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::Silent("second", 1.0);
    source->Play();
    world.Frames(59, 1.0 / 60);
    EXPECT_TRUE(source->isPlaying());
    world.Frame(1.0 / 60); // the summed frames fall a hair short of 1.0; that must still count as the end
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClipStartedInsideAFrameCountsFromTheNextFrame) {
    AudioSource* source = MakeSource("Speaker", half);
    auto* hook = world.CreateGameObject("Hook")->AddComponent<Hook>();
    // Play must run once only. Called in every Update, it would restart the clip each frame and
    // the clip would never end.
    hook->onUpdate = [&] {
        source->Play();
        hook->onUpdate = nullptr;
    };
    world.Frame(kFrame); // started in Update at realtime 0.25
    EXPECT_EQ(source->time(), 0.0f);
    // The clip has now had 0.25 s. Had the frame it started in been counted too, the total would
    // be 0.5 s and it would already be over.
    world.Frame(kFrame);
    EXPECT_TRUE(source->isPlaying()) << "ended a frame early: its start frame was counted";
    world.Frame(kFrame); // realtime 0.75 = start + 0.5
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsUntilLoopIsTurnedOff) {
    AudioSource* source = MakeSource("Radio", second, true);
    source->Play();
    // Ten frames make 2.5 seconds, which is two full passes and 0.5 into the third. Going round is
    // not a new start, so the device has recorded just one.
    world.Frames(10, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_EQ(Summary(device.Take()), (std::vector<Starts>{{"second", SoundKind::Music}}));

    // Half of the third pass is left, which takes two more frames.
    source->loop = false; // the current pass finishes, then it stops
    world.Frame(kFrame);
    EXPECT_TRUE(source->isPlaying());
    world.Frame(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheStart) {
    AudioSource* source = MakeSource("Speaker", second);
    source->Play();
    world.Frames(2, kFrame);
    // The second Play replaces the first voice and does not add one: the old voice is stopped with
    // ended false, and the device hears two starts.
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_EQ(device.Take().size(), 2u);
    auto stops = device.TakeStopped();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_FALSE(stops[0].ended);

    // The restart came at 0.5 s, so the clip ends at 1.5 s. Counted from the first start it would
    // already end two frames from here.
    world.Frames(3, kFrame); // a full length from the restart, not from the first start
    EXPECT_TRUE(source->isPlaying());
    world.Frame(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, HigherPitchFinishesSooner) {
    AudioSource* source = MakeSource("Speaker", second);
    source->SetPitch(2);
    source->Play();
    // Each frame of 0.25 s moves the clip by 0.5 s at pitch 2, so a 1 second clip is over after
    // two frames.
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    world.Frame(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

// ---- one-shots, stop, pause

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheOwnClipAlone) {
    AudioSource* source = MakeSource("Radio", second, true);
    source->SetVolume(0.5f);
    source->Play();
    // The scale multiplies the source's volume: 0.5 * 0.5 gives the 0.25 checked below. The second
    // one-shot has no scale and gets the plain 0.5.
    source->PlayOneShot(half, 0.5f);
    world.Frame(kFrame);
    source->PlayOneShot(half);
    EXPECT_EQ(audio.VoiceCount(), 3u);
    EXPECT_EQ(source->clip, second);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    auto starts = device.Take();
    EXPECT_EQ(Summary(starts),
              (std::vector<Starts>{
                  {"second", SoundKind::Music}, {"half", SoundKind::Effect}, {"half", SoundKind::Effect}}));
    EXPECT_FLOAT_EQ(starts[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(starts[2].volume, 0.5f);

    world.Frame(kFrame); // the first one-shot has had its half second
    EXPECT_EQ(audio.VoiceCount(), 2u);
    // The second one-shot began one frame after the first, so it ends one frame later and leaves
    // only the loop.
    world.Frame(kFrame);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
}

// One-shots have voices, but isPlaying and time speak for the source's own clip, and this source
// has none.
TEST_F(AudioSourceTest, OneShotIsNotTheSourcesOwnPlayback) {
    AudioSource* source = MakeSource("Button");
    source->PlayOneShot(half);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, StopEndsTheOwnClipAndOneShotsOfThatSourceOnly) {
    AudioSource* source = MakeSource("Radio", second, true);
    AudioSource* other = MakeSource("Other", second);
    source->Play();
    source->PlayOneShot(half);
    source->PlayOneShot(half);
    other->Play();
    world.Frame(kFrame);
    // Drops earlier stops so that the count below covers only what Stop does.
    device.TakeStopped();

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_TRUE(other->isPlaying());
    auto stops = device.TakeStopped();
    // Three voices stop, the loop and both one-shots, and each reports its own stop. The other
    // source plays on, though it uses the same clip.
    ASSERT_EQ(stops.size(), 3u);
    for (const StopEvent& s : stops) {
        EXPECT_EQ(s.source, "Radio");
        EXPECT_FALSE(s.ended);
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* source = MakeSource("Speaker", second);
    source->Play();
    source->PlayOneShot(half);
    world.Frame(kFrame);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());

    // The pause lasts 2.5 seconds, longer than either clip, so a voice that kept counting would be
    // gone by now.
    world.Frames(10, kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // The two views differ here: VoiceCount includes paused voices because they still hold their
    // place, while Voices lists just what should be heard.
    EXPECT_EQ(audio.VoiceCount(), 2u) << "paused voices must not run out";
    EXPECT_TRUE(audio.Voices().empty()) << "the mixer must not hear paused voices";

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    world.Frame(kFrame);
    EXPECT_EQ(audio.VoiceCount(), 1u); // the one-shot went on from 0.25 too
    // The own clip was held at 0.25 and has had one frame since, so two more bring it to its full
    // second.
    world.Frames(2, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

// Play is not a second way to unpause: it gives up the held position as well as the pause. UnPause
// is the call that goes on from there.
TEST_F(AudioSourceTest, PlayAfterPauseStartsOver) {
    AudioSource* source = MakeSource("Speaker", second);
    source->Play();
    world.Frames(2, kFrame);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

// ---- enabled and active

struct Switch {
    const char* name;
    std::function<void(AudioSource&)> off;
    std::function<void(AudioSource&)> on; // empty: can't come back
};

// A source counts as off through its own flag, its object or an object above it. The last entry
// reads the parent without a check, so a test that uses this list must create its source under a
// parent.
std::vector<Switch> Switches() {
    return {
        {"disabled component", [](AudioSource& s) { s.SetEnabled(false); },
         [](AudioSource& s) { s.SetEnabled(true); }},
        {"inactive object", [](AudioSource& s) { s.gameObject()->SetActive(false); },
         [](AudioSource& s) { s.gameObject()->SetActive(true); }},
        {"inactive parent", [](AudioSource& s) { s.transform().Parent()->gameObject()->SetActive(false); },
         [](AudioSource& s) { s.transform().Parent()->gameObject()->SetActive(true); }},
    };
}

TEST_F(AudioSourceTest, SwitchedOffSourceStartsNothingAndSaysNothing) {
    for (const Switch& sw : Switches()) {
        SCOPED_TRACE(sw.name);
        GameObject* parent = world.CreateGameObject("Parent");
        auto* source = world.CreateGameObject("Speaker", &parent->transform())->AddComponent<AudioSource>();
        source->clip = second;
        // The clip is already set, so nothing but the switch can be the reason for the silence
        // that follows.
        sw.off(*source);

        ScopedLogCapture cap;
        source->Play();
        source->PlayOneShot(half);
        world.Frame(kFrame);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(audio.VoiceCount(), 0u);
        EXPECT_TRUE(device.Take().empty());
        // Playing while switched off is normal in a game and must not fill the log.
        EXPECT_EQ(cap->Lines().size(), 0u);
        // The parent is removed at once, with the source below it, so the next case starts with an
        // empty world.
        world.DestroyImmediate(parent);
    }
}

TEST_F(AudioSourceTest, SwitchingOffStopsEverythingAndSwitchingOnPlaysOnAwakeAgain) {
    for (const Switch& sw : Switches()) {
        SCOPED_TRACE(sw.name);
        GameObject* parent = world.CreateGameObject("Parent");
        auto* source = world.CreateGameObject("Speaker", &parent->transform())->AddComponent<AudioSource>();
        source->clip = second;
        source->loop = true;
        source->Play();
        source->PlayOneShot(half);
        // Drops the two starts made above, so the later check sees just what switching on has
        // started.
        device.Take();

        sw.off(*source);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(audio.VoiceCount(), 0u);

        // Only the source's own clip comes back, from a new start. The one-shot was cut off and is
        // not played again.
        sw.on(*source); // playOnAwake is on by default
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(Summary(device.Take()), (std::vector<Starts>{{"second", SoundKind::Music}}));
        world.DestroyImmediate(parent);
        // Destroying the parent must also end the voice that switching on has started.
        EXPECT_EQ(audio.VoiceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, RemovingThePlayingObjectStopsItsVoices) {
    AudioSource* source = MakeSource("Speaker", second);
    source->Play();
    source->PlayOneShot(half);
    // Destroy takes effect during the frame, unlike DestroyImmediate, so the frame is needed
    // before counting.
    world.Destroy(source->gameObject());
    world.Frame(kFrame);
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_EQ(device.TakeStopped().size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAClipSetUpInsideABatch) {
    ScopedLogCapture cap;
    {
        // The batch holds back waking until its scope ends. That gives time to set clip, loop and
        // playOnAwake, which would otherwise come too late to matter.
        World::Batch batch(world);
        auto* withClip = world.CreateGameObject("Theme")->AddComponent<AudioSource>();
        withClip->clip = second;
        withClip->loop = true;
        auto* quiet = world.CreateGameObject("NoAutoPlay")->AddComponent<AudioSource>();
        quiet->clip = half;
        quiet->playOnAwake = false;
        world.CreateGameObject("Empty")->AddComponent<AudioSource>(); // no clip yet: nothing, quietly
    }
    // This must stay after the closing brace: the sources wake when the batch is destroyed.
    auto starts = device.Take();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].source, "Theme");
    EXPECT_EQ(starts[0].kind, SoundKind::Music);
    EXPECT_TRUE(cap->Lines().empty());
}

// ---- bad input

TEST_F(AudioSourceTest, MissingOrEmptyClipsPlayNothing) {
    AudioSource* source = MakeSource("Speaker");
    ScopedLogCapture cap;
    source->Play(); // no clip: nothing at all
    EXPECT_TRUE(cap->Lines().empty());

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(cap->Contains("PlayOneShot was given no clip"));

    // A clip with no samples is a different case from no clip at all. It is most likely a mistake,
    // so Play warns about it, while Play without a clip stays quiet.
    ClipRef empty = AudioClip::Create("blank", {});
    source->clip = empty;
    source->Play();
    source->loop = true;
    source->Play(); // a looping empty clip would spin forever
    source->PlayOneShot(empty);
    // One line for each of the three tries: two by Play, without and with loop, and one by
    // PlayOneShot. These warnings are not limited to one per source.
    EXPECT_EQ(cap->Count("the clip 'blank' is empty"), 3u);
    world.Frame(kFrame);
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_TRUE(device.Take().empty());
}

TEST_F(AudioSourceTest, OutOfRangeSettingsAreClampedAndLoggedOncePerKind) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&, float)> set;
        std::function<float(const AudioSource&)> get;
        float value;
        float expected; // the source starts at its default
    };
    const float nan = std::nanf("");
    // NaN gives the default, which is 1 for volume and 0 for spatial blend. A pitch of 0 or below
    // also gives the default of 1 and not a small positive pitch, while a pitch of 10 is cut to
    // the top of the range, 3.
    std::vector<Case> cases = {
        {"volume", &AudioSource::SetVolume, &AudioSource::volume, 1.5f, 1.0f},
        {"volume", &AudioSource::SetVolume, &AudioSource::volume, -0.5f, 0.0f},
        {"volume", &AudioSource::SetVolume, &AudioSource::volume, nan, 1.0f},
        {"pitch", &AudioSource::SetPitch, &AudioSource::pitch, 0.0f, 1.0f},
        {"pitch", &AudioSource::SetPitch, &AudioSource::pitch, -2.0f, 1.0f},
        {"pitch", &AudioSource::SetPitch, &AudioSource::pitch, 10.0f, 3.0f},
        {"spatial blend", &AudioSource::SetSpatialBlend, &AudioSource::spatialBlend, 2.0f, 1.0f},
        {"spatial blend", &AudioSource::SetSpatialBlend, &AudioSource::spatialBlend, nan, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        // A new source and a new capture for each case keep an earlier warning of the same kind
        // out of the count.
        AudioSource* source = MakeSource("Knob");
        ScopedLogCapture cap;
        c.set(*source, c.value);
        // The same bad value is set twice on purpose: the value is corrected both times, but only
        // the first time is logged.
        c.set(*source, c.value);
        EXPECT_EQ(c.get(*source), c.expected);
        EXPECT_EQ(cap->Count(c.what), 1u);
        world.DestroyImmediate(source->gameObject());
    }
}

TEST_F(AudioSourceTest, InRangeSettingsAreKeptWithoutALine) {
    AudioSource* source = MakeSource("Knob");
    ScopedLogCapture cap;
    source->SetVolume(0.25f);
    source->SetPitch(0.5f);
    // A value exactly on the limit is in range and must not be logged.
    source->SetSpatialBlend(1);
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_EQ(source->pitch(), 0.5f);
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_TRUE(cap->Lines().empty());
}

TEST_F(AudioSourceTest, OneShotScaleOutsideZeroToOneIsClamped) {
    AudioSource* source = MakeSource("Button");
    ScopedLogCapture cap;
    // A scale of 4 is cut to 1 and -1 is raised to 0. NaN is neither above nor below a limit, so
    // it needs its own rule and counts as 1. The three bad calls share one line in the log.
    source->PlayOneShot(half, 4);
    source->PlayOneShot(half, std::nanf(""));
    source->PlayOneShot(half, -1);
    auto starts = device.Take();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].volume, 1.0f);
    EXPECT_EQ(starts[1].volume, 1.0f);
    EXPECT_EQ(starts[2].volume, 0.0f);
    EXPECT_EQ(cap->Count("one-shot volume"), 1u);
}

TEST_F(AudioSourceTest, MutedSourceKeepsTimeButIsSilent) {
    AudioSource* source = MakeSource("Speaker", second);
    source->mute = true;
    source->Play();
    // The frame shows that a muted voice still moves on in time, so unmuting joins the clip where
    // it would have been.
    world.Frame(kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device.Take().at(0).volume, 0.0f);
    ASSERT_EQ(audio.Voices().size(), 1u);
    EXPECT_EQ(audio.Voices()[0].volume, 0.0f);
    // No frame passes before the next check: Voices works out the volume when it is called, so the
    // change shows at once.
    source->mute = false; // unmuting is heard from the next publish on
    EXPECT_EQ(audio.Voices()[0].volume, 1.0f);
}

TEST_F(AudioSourceTest, TooManyVoicesDropTheOldestEffectsAndKeepTheMusic) {
    // The music starts first and so is the oldest voice. Dropping simply by age would end it
    // before any effect.
    AudioSource* radio = MakeSource("Radio", second, true);
    radio->Play();
    AudioSource* button = MakeSource("Button");
    ScopedLogCapture cap;
    // Far more one-shots than there are places, with no frame between them, so none has ended by
    // itself. Many are dropped, yet the log gets one line.
    for (int i = 0; i < 100; ++i)
        button->PlayOneShot(half);
    EXPECT_EQ(audio.VoiceCount(), AudioSystem::kMaxVoices);
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_EQ(cap->Count("voices are playing"), 1u);
}

// ---- sounds at a point

TEST_F(AudioSourceTest, ClipAtPointPlaysFromATemporaryObjectThatRemovesItself) {
    world.SetTimeScale(0); // the game is paused; the sound still finishes
    size_t before = world.ObjectCount();
    GameObject* go = AudioSource::PlayClipAtPoint(half, {1, 2, 3}, 0.5f);
    ASSERT_NE(go, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested at the end, when the
    // plain pointer must no longer be used.
    Ref<GameObject> ref(go);
    EXPECT_EQ(go->name, "One shot audio");
    EXPECT_EQ(go->transform().Position(), (Vector3{1, 2, 3}));

    auto starts = device.Take();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "half");
    EXPECT_EQ(starts[0].kind, SoundKind::Effect);
    EXPECT_EQ(starts[0].source, "One shot audio");
    // Sounds played at a point are marked positional and carry their place, unlike those of a
    // plain source, whose spatial blend is 0 by default.
    EXPECT_TRUE(starts[0].positional);
    EXPECT_EQ(starts[0].position, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(starts[0].volume, 0.5f);

    world.Frame(kFrame);
    EXPECT_TRUE(ref);
    world.Frame(kFrame); // the clip ends in this frame, and the object goes with it
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
    // The same count as before the call shows that the temporary object left nothing else behind.
    EXPECT_EQ(world.ObjectCount(), before);
}

TEST_F(AudioSourceTest, StoppingAClipAtPointRemovesItsObjectAtTheFrameEnd) {
    GameObject* go = AudioSource::PlayClipAtPoint(second, {});
    Ref<GameObject> ref(go);
    // Stop ends the sound but leaves the object until the frame is over, so code that still holds
    // the pointer in this frame can use it.
    go->GetComponent<AudioSource>()->Stop();
    EXPECT_TRUE(ref);
    world.Frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(AudioSourceTest, ClipAtPointWithoutAClipCreatesNothing) {
    // Both bad clips are refused before an object is made. An object made first would have no
    // sound whose end could remove it.
    size_t before = world.ObjectCount();
    ScopedLogCapture cap;
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(AudioClip::Create("blank", {}), {}), nullptr);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(cap->Contains("PlayClipAtPoint was given no clip"));
    EXPECT_TRUE(cap->Contains("'blank' is empty"));
}

// ---- scenes

TEST_F(AudioSourceTest, SceneChangeStopsTheOldScenesSoundsButNotKeptMusic) {
    // The next scene builds nothing, so what is left after the load is what was kept from the old
    // one.
    world.RegisterScene("Next", [](World&) {});
    AudioSource* music = MakeSource("Music", second, true);
    // The mark goes on the object, and its source and voice are kept along with it.
    world.DontDestroyOnLoad(music->gameObject());
    music->Play();
    AudioSource* local = MakeSource("Local", second, true);
    local->Play();
    AudioSource::PlayClipAtPoint(second, {});

    // The scene is changed by the frame that follows. The local loop and the sound at a point both
    // end with their objects, which leaves one voice, the music.
    world.LoadScene("Next");
    world.Frame(kFrame);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

} // namespace
