// The modes as one table: each row's menu button chooses its mode, the level selection reads that
// mode's progress, and the gameplay scene wakes that row's root.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "content/GameModes.h"
#include "state/GameManager.h"
#include "state/GameModes.h"
#include "state/ModeSwitchManager.h"

namespace {

TEST(GameModesTest, ProgressKeyNamesOnlyTheModes) {
    const struct {
        int32_t mode;
        const char* key;
    } cases[] = {
        {1, "UnlockLevel_1"}, {2, "UnlockLevel_2"}, {3, "UnlockLevel_3"}, {0, ""}, {4, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MainGame::ProgressKey(c.mode), c.key) << c.mode;
}

class GameModeRowsTest : public MenuFixture {};

TEST_F(GameModeRowsTest, EachRowsButtonChoosesItsModeWhoseProgressAndRootAreUsed) {
    for (const Content::GameModeRow& row : Content::GameModeRows()) {
        const int32_t mode = MainGame::ToInt(row.mode);
        SCOPED_TRACE(row.menuOperation);
        // Only this mode has progress: levels 2 .. mode + 1 open.
        store.DeleteAll();
        store.SetInt(MainGame::ProgressKey(mode), mode + 1);
        OpenMenu();
        ASSERT_TRUE(Press("PlayButton"));
        ASSERT_TRUE(Press(row.menuOperation));
        EXPECT_EQ(MainGame::GameManager::Instance->GameMode, mode);
        for (int level = 2; level <= 5; ++level)
            EXPECT_EQ(Find("Level" + std::to_string(level))->GetComponent<Engine::Button>()->interactable,
                      level <= mode + 1)
                << "level " << level;

        world.LoadScene("Gameplay");
        world.Frame(0);
        world.Frame(kDt);
        auto* sw = Find("ModeSwitchManager")->GetComponent<ModeSwitchManager>();
        ASSERT_EQ(sw->gameModes.size(), Content::GameModeRows().size());
        for (size_t i = 0; i < sw->gameModes.size(); ++i)
            EXPECT_EQ(sw->gameModes[i]->ActiveSelf(), static_cast<int32_t>(i) == mode - 1) << i;
    }
}

} // namespace
