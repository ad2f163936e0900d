#include "audio/AudioClipsSource.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

class AudioClipsSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioClipsSource::Instance.Reset(); }

    AudioClipsSource* Place(const std::string& name) {
        return world.CreateGameObject(name)->AddComponent<AudioClipsSource>();
    }

    Engine::World world;
};

TEST_F(AudioClipsSourceTest, FirstLiveCatalogueWinsUntilItIsGone) {
    auto* first = Place("AudioClips");
    world.DontDestroyOnLoad(first->gameObject());
    Place("SceneCopy"); // the next scene brings its own copy
    EXPECT_EQ(AudioClipsSource::Instance, first);

    // The copy is not waiting in line: registration happens only as a catalogue is created.
    world.Destroy(first->gameObject());
    world.Frame(1.0 / 60);
    EXPECT_FALSE(AudioClipsSource::Instance);

    auto* replacement = Place("NextScene");
    EXPECT_EQ(AudioClipsSource::Instance, replacement);
}

TEST_F(AudioClipsSourceTest, ACatalogueBuiltInASceneRegistersOnceItsFieldsAreSet) {
    auto clip = Engine::AudioClip::Silent("click", 0.1);
    AudioClipsSource* c = nullptr;
    {
        Engine::World::Batch batch(world); // as a scene builder places it
        c = Place("AudioClips");
        c->GenericButtonClip = clip;
        EXPECT_FALSE(AudioClipsSource::Instance) << "Awake waits for the batch";
    }
    ASSERT_EQ(AudioClipsSource::Instance, c);
    EXPECT_EQ(AudioClipsSource::Instance->GenericButtonClip, clip);
    EXPECT_EQ(AudioClipsSource::Instance->gameOver, nullptr) << "an unset clip is simply missing";
}

} // namespace
