/*
 * Checks the path from a playing AudioSource to the samples a device hands out. A source plays
 * through the AudioSystem of its World, which tells the current device about starts and stops at
 * once and publishes the list of audible voices at the end of a frame; Mix then turns that list
 * into samples. The headless device keeps a record of starts until Take empties it, and most
 * mixing tests skip the world and publish voices by hand. The last tests cover the clips
 * themselves, whose samples, lengths and rates are put in range on creation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

using namespace Engine;
using ::testing::AllOf;
using ::testing::Field;

namespace {

// A quarter is exact in binary, so positions built from it can be compared without rounding error.
constexpr double kFrame = 0.25;

// The clip is set after AddComponent, so play-on-awake finds no clip and a test hears only what it
// starts itself.
AudioSource* MakeSource(World& world, const std::string& name, ClipRef clip, bool loop = false) {
    auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
}

// With the same value in every sample, a mixed result depends on gain alone and not on where the
// mixer reads.
ClipRef Constant(const std::string& name, float value, size_t frames) {
    return AudioClip::Create(name, std::vector<float>(frames, value));
}

// Sample i holds i / 100000, so a mixed value tells which sample the mixer read.
float RampAt(size_t i) {
    // The divisor keeps even the 44100-sample ramp below 0.441, so clamping at 1 can't hide a
    // wrong position.
    return static_cast<float>(i) / 100000.0f;
}
ClipRef Ramp(size_t frames) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = RampAt(i);
    return AudioClip::Create("ramp", std::move(s));
}

// ---- the headless record

TEST(HeadlessAudioDevice, RecordsEveryStartInOrderAndTakeClears) {
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    HeadlessAudioDevice* device = audio.Headless();
    ASSERT_NE(device, nullptr) << "without a device set, the system must record";

    AudioSource* radio = MakeSource(world, "Radio", AudioClip::Silent("theme", 2), true);
    AudioSource* door = MakeSource(world, "Door", AudioClip::Silent("creak", 0.5));
    radio->Play();
    door->Play();
    radio->PlayOneShot(AudioClip::Silent("pop", 0.1), 0.5f);
    AudioSource::PlayClipAtPoint(AudioClip::Silent("ding", 0.1), {});

    EXPECT_EQ(device->Played().size(), 4u) << "looking must not clear";
    auto starts = device->Take();
    ASSERT_EQ(starts.size(), 4u);
    struct Want {
        const char* clip;
        const char* kind;
        const char* source;
    };
    // The kind follows the voice, not the source: the looping theme is music, while the one-shot
    // from the same radio is an effect.
    const Want want[] = {{"theme", "music", "Radio"},
                         {"creak", "effect", "Door"},
                         {"pop", "effect", "Radio"},
                         {"ding", "effect", "One shot audio"}};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(want[i].clip);
        EXPECT_EQ(starts[i].clip, want[i].clip);
        EXPECT_STREQ(SoundKindName(starts[i].kind), want[i].kind);
        EXPECT_EQ(starts[i].source, want[i].source);
    }
    // The radio's volume is 1, so the one-shot's scale of 0.5 is the whole result.
    EXPECT_FLOAT_EQ(starts[2].volume, 0.5f);
    EXPECT_TRUE(device->Take().empty());

    door->Play(); // only what started since the last Take
    auto again = device->Take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].clip, "creak");
}

TEST(HeadlessAudioDevice, AnUnreadRecordKeepsOnlyTheNewest) {
    HeadlessAudioDevice device;
    // Ten more starts than the record holds, each named by its index. Clips 0 to 9 must fall out,
    // which leaves 10 at the front.
    for (size_t i = 0; i < HeadlessAudioDevice::kMaxRecorded + 10; ++i) {
        PlayEvent e;
        e.clip = std::to_string(i);
        device.OnStart(e);
    }
    auto starts = device.Take();
    ASSERT_EQ(starts.size(), HeadlessAudioDevice::kMaxRecorded);
    EXPECT_EQ(starts.front().clip, "10");
    EXPECT_EQ(starts.back().clip, std::to_string(HeadlessAudioDevice::kMaxRecorded + 9));
}

// ---- another device

class MockDevice : public AudioDevice {
public:
    MOCK_METHOD(void, OnStart, (const PlayEvent&), (override));
    MOCK_METHOD(void, OnStop, (const StopEvent&), (override));
};

TEST(AudioDeviceHookup, ASetDeviceHearsStartsAndStopsAndNullGoesBackToHeadless) {
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    // A strict mock fails on a call that was not expected, so an extra start or stop is caught as
    // well as a missing one.
    auto mock = std::make_shared<::testing::StrictMock<MockDevice>>();
    audio.SetDevice(mock);
    EXPECT_EQ(audio.Headless(), nullptr);

    AudioSource* radio = MakeSource(world, "Radio", AudioClip::Silent("jingle", 0.5));
    radio->SetVolume(0.8f);
    {
        ::testing::InSequence order;
        EXPECT_CALL(*mock,
                    OnStart(AllOf(Field(&PlayEvent::clip, "jingle"),
                                  Field(&PlayEvent::kind, SoundKind::Effect), Field(&PlayEvent::volume, 0.8f),
                                  Field(&PlayEvent::source, "Radio"), Field(&PlayEvent::positional, false))));
        EXPECT_CALL(*mock, OnStop(AllOf(Field(&StopEvent::clip, "jingle"), Field(&StopEvent::ended, true))));
    }
    radio->Play();
    // Two quarter-second frames use up the half-second clip, so the stop is reported as a natural
    // end.
    world.Frames(2, kFrame);
    ::testing::Mock::VerifyAndClearExpectations(mock.get());

    // The mock has no expectations left, so the next Play would fail the test if the system still
    // reached it. The new headless device starts with an empty record.
    audio.SetDevice(nullptr);
    ASSERT_NE(audio.Headless(), nullptr);
    radio->Play();
    EXPECT_EQ(audio.Headless()->Take().size(), 1u);
}

// ---- what the mixer is given

TEST(AudioDeviceVoices, PublishedEachFrameEndWithoutPausedOrFinishedVoices) {
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    AudioSource* radio = MakeSource(world, "Radio", AudioClip::Silent("theme", 1), true);
    radio->SetVolume(0.5f);
    radio->SetPitch(1.5f);
    radio->Play();
    // Play has already told the device about the start, but the list for the mixer waits for the
    // frame.
    EXPECT_TRUE(audio.device().Voices().empty()) << "published only at the frame end";

    world.Frame(kFrame);
    auto voices = audio.device().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, radio->clip);
    // One frame of 0.25 s at pitch 1.5 moves the clip by 0.375 s: the position is in clip time,
    // not real time.
    EXPECT_DOUBLE_EQ(voices[0].position, 0.375);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].loop);

    radio->Pause();
    world.Frame(kFrame);
    EXPECT_TRUE(audio.device().Voices().empty());
    // The voice is unpaused before it is stopped, so the empty list below is due to Stop and not
    // to the earlier pause.
    radio->UnPause();
    radio->Stop();
    world.Frame(kFrame);
    EXPECT_TRUE(audio.device().Voices().empty());
}

// ---- mixing

TEST(AudioDeviceMix, SumsVoicesWithTheirGainAndClampsTheTotal) {
    // One device serves all cases. Voice 1 plays the quiet clip in two cases running and goes on
    // where it was, but 128 samples in all stay well inside the clip's 1000.
    HeadlessAudioDevice device;
    ClipRef quiet = Constant("quiet", 0.4f, 1000);
    ClipRef loud = Constant("loud", 0.9f, 1000);
    struct Case {
        const char* what;
        std::vector<VoiceState> voices;
        float expected;
    };
    // The fields of a voice are id, clip, position in seconds, volume, pitch and loop. Two quiet
    // voices give 0.4 * 0.5 + 0.4 * 1 = 0.6, and two loud ones reach 1.8, which is cut to 1.
    const Case cases[] = {
        {"one voice at half", {{1, quiet, 0, 0.5f, 1, false}}, 0.2f},
        {"two voices add", {{1, quiet, 0, 0.5f, 1, false}, {2, quiet, 0, 1, 1, false}}, 0.6f},
        {"too loud is clamped", {{1, loud, 0, 1, 1, false}, {2, loud, 0, 1, 1, false}}, 1.0f},
        {"muted", {{1, loud, 0, 0, 1, false}}, 0.0f},
        {"silent clip", {{1, AudioClip::Silent("s", 1), 0, 1, 1, false}}, 0.0f},
        {"nothing playing", {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.PublishVoices(c.voices);
        std::vector<float> out(64, 7.0f); // stale data must be overwritten
        device.Mix(out.data(), 64);
        for (float s : out)
            ASSERT_FLOAT_EQ(s, c.expected);
    }
}

// The published position is used when a voice id is first seen. After that the mixer keeps its own
// place for the id, because it may be called several times between two frames.
TEST(AudioDeviceMix, KeepsItsPlaceAcrossCallsAndStartsAtThePublishedPosition) {
    HeadlessAudioDevice device;
    ClipRef ramp = Ramp(44100);
    device.PublishVoices({{1, ramp, 0.5, 1, 1, false}}); // half a second in: sample 22050
    std::vector<float> out(100);
    device.Mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], RampAt(22050));
    EXPECT_FLOAT_EQ(out[99], RampAt(22149));

    // A new id is a new voice, so it starts from its own published position and not from where
    // voice 1 stopped.
    device.PublishVoices({{2, ramp, 0, 1, 1, false}});
    device.Mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[99], RampAt(99));
    device.PublishVoices({{2, ramp, 0, 1, 1, false}}); // the game side has not moved yet
    device.Mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], RampAt(100)) << "a second call must go on, not restart at the published position";
}

TEST(AudioDeviceMix, PitchLoopAndEnd) {
    HeadlessAudioDevice device;
    ClipRef ramp = Ramp(50);
    std::vector<float> out(120);

    // At pitch 2 the 50 samples are used up after 25 outputs, so out[25] is the first silent one.
    device.PublishVoices({{1, ramp, 0, 1, 2, false}});
    device.Mix(out.data(), 30);
    EXPECT_FLOAT_EQ(out[10], RampAt(20)) << "pitch 2 reads every other sample";
    EXPECT_EQ(out[25], 0.0f) << "past the end of a clip that does not loop";

    // The id changes again so that the loop starts at sample 0. Output 117 is then in the third
    // pass, at 117 - 2 * 50 = 17.
    device.PublishVoices({{2, ramp, 0, 1, 1, true}});
    device.Mix(out.data(), 120);
    EXPECT_FLOAT_EQ(out[49], RampAt(49));
    EXPECT_FLOAT_EQ(out[50], 0.0f) << "a loop starts over at its first sample";
    EXPECT_FLOAT_EQ(out[117], RampAt(17));
}

TEST(AudioDeviceMix, IgnoresNothingToFill) {
    HeadlessAudioDevice device;
    device.PublishVoices({{1, Constant("c", 0.5f, 10), 0, 1, 1, false}});
    // Either a null buffer or a count of zero must be enough for Mix to do nothing, so each is
    // tried without the other.
    device.Mix(nullptr, 64);
    float one = 3;
    device.Mix(&one, 0);
    EXPECT_EQ(one, 3.0f);
}

// The mixing thread reads while the game thread plays, stops and publishes. Run under the sanitizer
// build, this is where a missing lock or a clip freed under the mixer shows up.
TEST(AudioDeviceMix, MixesOnItsOwnThreadWhileTheGamePlays) {
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    AudioSource* source = MakeSource(world, "Speaker", nullptr);
    std::atomic<bool> done{false};
    // The thread holds a shared pointer, so the device outlives each Mix call.
    std::shared_ptr<AudioDevice> device = audio.SharedDevice();
    std::thread mixer([&] {
        std::vector<float> out(256);
        while (!done)
            device->Mix(out.data(), 256);
    });
    // The steps of 3, 5 and 7 line up again only after 105 frames, so play, one-shot and stop meet
    // in many different orders.
    for (int i = 0; i < 300; ++i) {
        source->clip = Constant("c" + std::to_string(i), 0.1f, 2000); // the old clip lives on in the mixer
        if (i % 3 == 0) source->Play();
        if (i % 5 == 0) source->PlayOneShot(Constant("shot", 0.1f, 500));
        if (i % 7 == 0) source->Stop();
        world.Frame(1.0 / 60);
    }
    // The flag must be set before join, or join would wait forever. The join must come before the
    // locals go, since destroying a running std::thread ends the process.
    done = true;
    mixer.join();
    SUCCEED();
}

// ---- clips

TEST(AudioClipTest, OutOfRangeSamplesAreClampedWithOneLine) {
    ScopedLogCapture cap;
    // Three samples change: 2.0 becomes 1, -3.0 becomes -1 and NaN becomes 0. The -1.0 is on the
    // limit and stays. The clip gets one line in all, not one for each sample.
    ClipRef clip = AudioClip::Create("wild", {0.5f, 2.0f, -3.0f, std::nanf(""), -1.0f});
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f, -1.0f}));
    EXPECT_EQ(cap->Count("'wild' had 3 samples"), 1u);
    EXPECT_EQ(cap->Lines().size(), 1u);
}

TEST(AudioClipTest, LengthComesFromFramesAndRate) {
    // Without a rate a clip has 44100 frames a second, so 22050 frames last half a second, as do
    // 8000 at a rate of 16000.
    EXPECT_DOUBLE_EQ(AudioClip::Create("a", std::vector<float>(22050))->length(), 0.5);
    EXPECT_DOUBLE_EQ(AudioClip::Create("b", std::vector<float>(8000), 16000)->length(), 0.5);
    ClipRef silent = AudioClip::Silent("gap", 1.5);
    EXPECT_TRUE(silent->IsSilent());
    EXPECT_DOUBLE_EQ(silent->length(), 1.5);
    // A silent clip stores its length but no samples, so its length can't be worked out from the
    // sample count, and reading any index must still give 0.
    EXPECT_TRUE(silent->samples().empty());
    EXPECT_EQ(silent->SampleAt(100), 0.0f);
}

TEST(AudioClipTest, BadLengthsAndRatesFallBackWithALine) {
    struct Case {
        const char* what;
        ClipRef clip;
        double length;
        int rate;
    };
    // The capture must exist before the table, because the clips are created, and their warnings
    // logged, while the table is being filled.
    ScopedLogCapture cap;
    // Lengths that are negative, NaN or infinite become 0, while one that is finite but too long
    // is cut to the maximum. A rate of 0 becomes 44100, so 44100 frames last 1 second.
    const Case cases[] = {
        {"negative length", AudioClip::Silent("neg", -2), 0, 44100},
        {"no length", AudioClip::Silent("nan", std::nan("")), 0, 44100},
        {"endless", AudioClip::Silent("inf", INFINITY), 0, 44100},
        {"too long", AudioClip::Silent("long", 1e9), AudioClip::kMaxSeconds, 44100},
        {"zero rate", AudioClip::Create("rate", std::vector<float>(44100), 0), 1, 44100},
    };
    EXPECT_EQ(cap->Lines().size(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.clip->length(), c.length);
        EXPECT_EQ(c.clip->sampleRate(), c.rate);
    }
}

} // namespace
