// The low-pass filter, measured on what the mixer writes: a corridor's 1000 Hz filter takes the
// highs out of the sounds it covers and leaves the lows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

// Clip samples and mixer output are both counted at the device's rate, so seconds turn into buffer
// sizes the same way on either side.
constexpr int kRate = AudioDevice::kOutputRate;

// A sine of amplitude 0.5. At the default length of one second, whole-number frequencies such as
// 200 and 5000 Hz fit a whole number of cycles, so a looping source meets no jump at the seam.
ClipRef Tone(float hz, float seconds = 1) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] =
            0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / kRate));
    return AudioClip::Create("tone" + std::to_string(static_cast<int>(hz)), std::move(s));
}

// Root mean square of the mixer's output over 0.1 s, after the first 0.05 s (the filter settling).
float MixedRms(World& world) {
    world.Frame(1.0 / 60); // publishes the voices
    std::vector<float> out(static_cast<size_t>(0.15 * kRate));
    AudioSystem::Of(world).device().Mix(out.data(), static_cast<int>(out.size()));
    double sum = 0;
    // The first third of the buffer is mixed but not summed, and the divisor below is the count of
    // samples that were.
    size_t from = static_cast<size_t>(0.05 * kRate);
    for (size_t i = from; i < out.size(); ++i)
        sum += static_cast<double>(out[i]) * out[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size() - from)));
}

class LowPassTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetEngine(&world); }
    World world;
    // Must stay declared after world: members are initialised in the order they are declared, and
    // this one reads world.
    AudioSystem& audio = AudioSystem::Of(world);

    // Looping keeps a source sounding through several measurements. With playOnAwake off, the
    // test's own Play calls decide when and in what order the voices start.
    AudioSource* Source(const std::string& name, ClipRef clip, Transform* parent = nullptr) {
        auto* s = world.CreateGameObject(name, parent)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = true;
        s->playOnAwake = false;
        return s;
    }
    // The leading :: is needed because this member hides the free function of the same name inside
    // the class.
    float MixedRms() { return ::MixedRms(world); }
};

TEST(LowPass, A1000HzCutoffTakesOutA5kHzToneAndPassesA200HzOne) {
    // The root mean square of a sine is its amplitude over the square root of two, here about
    // 0.354.
    const float unfiltered = 0.5f / std::sqrt(2.0f);
    struct Case {
        float hz;
        float lowest, highest; // of the filtered level relative to the unfiltered one
    };
    // A two-pole filter: about -28 dB at 5 kHz, flat at 200 Hz.
    const Case cases[] = {{200, 0.97f, 1.03f}, {5000, 0.0f, 0.06f}};
    for (const Case& c : cases) {
        World fresh; // each tone in a world of its own
        auto* s = fresh.CreateGameObject("Radio")->AddComponent<AudioSource>();
        s->clip = Tone(c.hz);
        s->loop = true;
        s->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 1000;
        s->Play();
        // Two poles cut by the square of the frequency ratio: (1000 / 5000)^2 = 0.04, which is -28
        // dB, so the limit of 0.06 leaves a little room.
        float ratio = MixedRms(fresh) / unfiltered;
        EXPECT_GE(ratio, c.lowest) << c.hz << " Hz";
        EXPECT_LE(ratio, c.highest) << c.hz << " Hz";
    }
}

TEST_F(LowPassTest, TheFilterCoversItsObjectItsChildrenAndItsZoneOnly) {
    GameObject* corridor = world.CreateGameObject("Corridor");
    corridor->transform().localPosition = {10, 0, 0};
    auto* filter = corridor->AddComponent<AudioLowPassFilter>();
    filter->cutoffFrequency = 1000;
    AudioSource* hum = Source("Hum", Tone(5000), &corridor->transform());
    AudioSource* radio = Source("Radio", Tone(5000));
    hum->Play();
    radio->Play();
    // The muffled hum adds at most about 0.354 * 0.04 = 0.014 to the radio's level, inside the
    // tolerance of 0.03.
    float both = MixedRms();
    EXPECT_NEAR(both, 0.5f / std::sqrt(2.0f), 0.03f) << "the child is muffled, the radio elsewhere is not";

    // Asks for the voices afresh on each call, so a changed filter shows without a frame in
    // between. The hum comes first, as it was started first.
    auto cutoffs = [&] {
        std::vector<float> c;
        for (const VoiceState& v : audio.Voices())
            c.push_back(v.lowPassCutoff);
        return c;
    };
    EXPECT_EQ(cutoffs(), (std::vector<float>{1000, 0}));
    filter->zoneSize = {4, 4, 4};
    // 1.5 from the corridor's centre, within half of the zone's width of 4.
    radio->transform().localPosition = {11.5f, 0, 0};
    EXPECT_EQ(cutoffs(), (std::vector<float>{1000, 1000})) << "the radio stands in the corridor now";
    // Two muffled tones together reach about 2 * 0.014 = 0.028.
    EXPECT_LT(MixedRms(), 0.05f);

    // A second, lower filter on the radio wins for it; switched off, the corridor's holds again.
    auto* deep = radio->gameObject()->AddComponent<AudioLowPassFilter>();
    deep->cutoffFrequency = 300;
    EXPECT_EQ(cutoffs(), (std::vector<float>{1000, 300}));
    deep->SetEnabled(false);
    // With the radio's own filter off, the corridor's covers both sounds. Its broken cutoff is
    // expected as 22000, not 0, which keeps an enabled filter apart from no filter.
    filter->cutoffFrequency = std::nanf("");
    EXPECT_EQ(cutoffs(), (std::vector<float>{22000, 22000}))
        << "a cutoff that is not a number filters nothing";
    filter->SetEnabled(false);
    EXPECT_EQ(cutoffs(), (std::vector<float>{0, 0})) << "and none when it is off";
}

TEST_F(LowPassTest, TheHeadlessRecordKeepsTheCutoffEachSoundStartedWith) {
    GameObject* hall = world.CreateGameObject("Hall");
    hall->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 1000;
    Source("Steps", AudioClip::Silent("steps", 1), &hall->transform())->Play();
    Source("Bell", AudioClip::Silent("bell", 1))->Play();
    // No frame runs between Play and Take, so the cutoff has to be on record from the moment of
    // Play. Silent clips will do, as nothing is mixed.
    std::vector<PlayEvent> played = audio.Headless()->Take();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].lowPassCutoff, 1000);
    EXPECT_EQ(played[1].lowPassCutoff, 0);
}

} // namespace
