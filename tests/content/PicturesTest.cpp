#include <gtest/gtest.h>

#include <memory>

#include "content/Pictures.h"
#include "platform/ui/Image.h"

namespace {

using Engine::Sprite;

int Differing(const Sprite& a, const Sprite& b) {
    int n = 0;
    for (size_t i = 3; i < a.rgba.size(); i += 4)
        n += (a.rgba[i] > 127) != (b.rgba[i] > 127) ? 1 : 0;
    return n;
}

double Coverage(const Sprite& s) {
    double sum = 0;
    for (size_t i = 3; i < s.rgba.size(); i += 4)
        sum += s.rgba[i] / 255.0;
    return sum / static_cast<double>(s.width * s.height);
}

TEST(Pictures, OffSwitchesAreTheirOnPicturesCrossedOut) {
    struct Case {
        std::shared_ptr<Sprite> on, off;
    };
    for (const Case& c : {Case{Content::Pictures::MusicOn(), Content::Pictures::MusicOff()},
                          Case{Content::Pictures::EffectsOn(), Content::Pictures::EffectsOff()}}) {
        ASSERT_TRUE(c.on->HasPixels());
        ASSERT_TRUE(c.off->HasPixels());
        EXPECT_NE(c.on->name, c.off->name);
        // The cross is a bold bar: a few hundred pixels change, not a stray edge.
        EXPECT_GT(Differing(*c.on, *c.off), 400) << c.off->name;
        // A tile with the symbol cut out: mostly opaque, with a real symbol in it.
        EXPECT_GT(Coverage(*c.on), 0.5);
        EXPECT_LT(Coverage(*c.on), 0.95);
    }
}

TEST(Pictures, PadlockIsASolidShapeAndSharedBetweenLocks) {
    auto padlock = Content::Pictures::Padlock();
    ASSERT_TRUE(padlock->HasPixels());
    EXPECT_EQ(padlock, Content::Pictures::Padlock()); // one texture for nine locks
    double c = Coverage(*padlock);
    EXPECT_GT(c, 0.2);
    EXPECT_LT(c, 0.7);
}

} // namespace
