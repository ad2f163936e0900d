// The runner menu's two link buttons open addresses from settings.
#include "shape/ButtonFacebook.h"
#include "shape/ButtonRate.h"
#include "tests/shape/RunnerFixture.h"

TEST_F(Runner, LinkButtonsOpenTheirPagesFromSettings) {
    Engine::Settings::Set(Orevault::GUI::ButtonFacebook::kProfileSetting, "ourpage");
    Engine::Settings::Set(Orevault::GUI::ButtonRate::kIdSetting, "com.example.runner");
    OpenToMenu();
    Find("MenuPanel")->GetComponent<Orevault::GUI::ButtonFacebook>()->OnFacebookClicked();
    auto* rate = Find("MenuPanel")->GetComponent<Orevault::GUI::ButtonRate>();
    rate->OnRatingClicked();
    const auto opened = Engine::UrlOpener::TakeOpened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::string(Orevault::GUI::ButtonFacebook::kPageDefault) + "ourpage");
    EXPECT_EQ(opened[1], std::string(Orevault::GUI::ButtonRate::kStoreDefault) + "com.example.runner");
    EXPECT_EQ(rate->storeURL, opened[1]);

    // An address emptied by a bad setting opens nothing and says so.
    Engine::ScopedLogCapture cap;
    rate->storeAddress.clear();
    rate->OnRatingClicked();
    EXPECT_TRUE(Engine::UrlOpener::TakeOpened().empty());
    EXPECT_TRUE(cap->Contains("no store address"));
}
