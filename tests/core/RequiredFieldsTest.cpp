// Designer references checked when a content batch ends: each empty one is one line naming the
// component, its object and the field, once, whether the object is shown or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"

using namespace Engine;

namespace {

// Requires closeButton unconditionally and title only while needsTitle is set, so a test can
// choose how many warnings an unfilled panel gives: two by default, one with the flag off.
class Panel : public Component {
public:
    Ref<GameObject> closeButton;
    Ref<GameObject> title;
    bool needsTitle = true;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void RequireFields(RequiredFields& fields) const override {
        fields.Need("closeButton", closeButton);
        if (needsTitle) fields.Need("title", title);
    }
};

// Filters by level so that other log output cannot disturb the counts, and keeps the order of the
// log.
std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

TEST(RequiredFieldsTest, EachEmptyFieldIsOneLineAtTheEndOfTheBatch) {
    World world;
    ScopedLogCapture log;
    Panel* panel = nullptr;
    {
        // The closing brace ends the batch and triggers the check, so fields may be assigned after
        // AddComponent as long as it happens inside this scope.
        World::Batch batch(world);
        GameObject* go = world.CreateGameObject("Settings");
        panel = go->AddComponent<Panel>();
        panel->title = world.CreateGameObject("Title");
        EXPECT_TRUE(Warnings(*log).empty()) << "the content is still filling the fields in";
    }
    // Panel lives in an unnamed namespace, whose printed form depends on the compiler, so the
    // expected text is built from the type instead of written out.
    const std::string type = DemangledName(typeid(Panel));
    EXPECT_EQ(Warnings(*log), std::vector<std::string>{type + " on 'Settings': 'closeButton' is not set"});
    EXPECT_EQ(panel->awakes, 1) << "a missing field is reported, the component still runs";
}

TEST(RequiredFieldsTest, HiddenObjectsAreCheckedAndEachComponentOnlyOnce) {
    World world;
    ScopedLogCapture log;
    GameObject* go = nullptr;
    {
        World::Batch batch(world);
        go = world.CreateGameObject("Hidden");
        go->SetActive(false);
        // With the title optional, closeButton is the one empty field left, hence a single warning
        // below.
        go->AddComponent<Panel>()->needsTitle = false;
    }
    EXPECT_EQ(Warnings(*log).size(), 1u) << "checked though never shown";
    log->Clear();
    {
        World::Batch batch(world); // more content on the same object: only the new component is checked
        go->AddComponent<Panel>();
    }
    // The new panel lacks both fields. Checking the first panel again would raise the count to 3.
    EXPECT_EQ(Warnings(*log).size(), 2u);
    log->Clear();
    go->SetActive(true);
    // Runs a frame after activation so that a report made late, when the object first becomes
    // active, would also be caught.
    world.Frame(0.01);
    EXPECT_TRUE(Warnings(*log).empty()) << "showing it later does not report again";
}

TEST(RequiredFieldsTest, AllFieldsSetIsSilent) {
    World world;
    ScopedLogCapture log;
    {
        World::Batch batch(world);
        auto* panel = world.CreateGameObject("Complete")->AddComponent<Panel>();
        panel->closeButton = world.CreateGameObject("Close");
        panel->title = world.CreateGameObject("Title");
    }
    EXPECT_TRUE(Warnings(*log).empty());
}

} // namespace
