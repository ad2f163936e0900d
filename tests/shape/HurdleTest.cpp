// Each hurdle lets exactly one shape through: the right one scores, the others crash.
#include <tuple>

#include "tests/shape/RunnerFixture.h"

namespace {

struct HurdleCase {
    size_t hurdle; // index in the controller's tile list
    const char* kind;
    const char* shape;
    bool passes;
    float speed = 6; // the ball gets faster every 50 points; a wrong shape must still meet the wall first
};

class HurdleFit : public Runner, public ::testing::WithParamInterface<HurdleCase> {};

const HurdleCase kCases[] = {
    {1, "gate", "Pillar", true},     {1, "gate", "Ball", false},     {1, "gate", "Slab", false},
    {2, "slot", "Slab", true},       {2, "slot", "Ball", false},     {2, "slot", "Pillar", false},
    {3, "hoop", "Ball", true},       {3, "hoop", "Pillar", false},   {3, "hoop", "Slab", false},
    {1, "gate", "Pillar", true, 12}, {1, "gate", "Ball", false, 12}, {2, "slot", "Pillar", false, 12},
    {3, "hoop", "Ball", true, 12},   {3, "hoop", "Slab", false, 12},
};

} // namespace

TEST_P(HurdleFit, OneShapePerHurdle) {
    const HurdleCase c = GetParam();
    OpenToMenu();
    // Every hurdle of this run is of the one kind.
    game().tile = {game().tile[0], game().tile[c.hurdle]};
    StartRun();
    playerController::speed = c.speed;
    while (App::AutoplayShape::ShownShape() != c.shape)
        Tap(900);
    for (int i = 0; i < 60 * 30 && game().inGame() && game().score == 0; ++i)
        world.Frame(kDt);
    if (c.passes) {
        EXPECT_EQ(game().score, 1);
        EXPECT_TRUE(game().inGame());
        // Through, and still on the lane beyond it.
        Frames(60);
        EXPECT_TRUE(game().inGame());
        EXPECT_GT(Find("cube")->transform().Position().y, -0.3f);
    } else {
        EXPECT_EQ(game().gameState, gameScript::GameState::over);
        EXPECT_EQ(game().score, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Hurdles, HurdleFit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HurdleCase>& param) {
                             return std::string(param.param.kind) + "_" + param.param.shape + "_at" +
                                    std::to_string(static_cast<int>(param.param.speed));
                         });
