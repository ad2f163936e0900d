// Typing into the name field from a keyboard: which field gets the keys, and what they do to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/ui/InputField.h"

namespace {

using namespace WindowTest;

class TextEntryFixture : public UiFixture {
protected:
    InputField* MakeField(const std::string& name, float x, float y) {
        Image* box = Box(name, x, y, 400, 80, Color::White());
        auto* field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = Label(&box->transform(), "Text", "", 0, 0, 400, 80, 32);
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); },
                                     "UpdatePlayerName");
        return field;
    }
    Vector2 CentreOf(InputField* f) { return RectTransform::ScreenRectOf(f->gameObject()).Center(); }

    Sdl::TextEntry entry;
    std::vector<std::string> ended;
};

TEST_F(TextEntryFixture, ThePressedFieldTakesTheKeysUntilAPressElsewhere) {
    InputField* first = MakeField("First", 0, 0);
    InputField* second = MakeField("Second", 0, 200);
    EXPECT_TRUE(entry.PointerDown(world, CentreOf(second)));
    entry.Type(world, "Mia");
    EXPECT_EQ(second->text(), "Mia");
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(second->textComponent->text, "Mia") << "the field shows what was typed";
    // A press on nothing takes the keyboard away; typing then goes to the first field that takes text.
    EXPECT_FALSE(entry.PointerDown(world, {1200, 700}));
    EXPECT_EQ(entry.Focused(world), nullptr);
    entry.Type(world, "x");
    EXPECT_EQ(first->text(), "x");
}

TEST_F(TextEntryFixture, BackspaceRemovesAWholeCharacterAndReturnEndsTheEdit) {
    InputField* field = MakeField("Name", 0, 0);
    field->characterLimit = 5;
    entry.PointerDown(world, CentreOf(field));
    entry.Type(world, "Zoë");
    entry.Backspace(world);
    EXPECT_EQ(field->text(), "Zo");
    entry.Type(world, "é÷abcdef");
    EXPECT_EQ(field->text(), "Zoé÷a") << "the limit counts characters, not bytes";
    entry.Type(world, std::string("\xff"));
    EXPECT_EQ(field->text(), "Zoé÷a");
    entry.Submit(world);
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoé÷a"}));
    EXPECT_EQ(entry.Focused(world), nullptr);
    for (int i = 0; i < 10; ++i)
        entry.Backspace(world); // past empty is nothing
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextEntryFixture, FieldsThatCannotTakeTextOrAreCoveredAreLeftAlone) {
    InputField* field = MakeField("Name", 0, 0);
    field->interactable = false;
    EXPECT_FALSE(entry.PointerDown(world, CentreOf(field)));
    entry.Type(world, "abc");
    entry.Submit(world);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(ended.empty());

    field->interactable = true;
    Box("Cover", 0, 0, 1280, 720, Color(0, 0, 0, 0.5f)); // a dialog's dimmer over everything
    EXPECT_FALSE(entry.PointerDown(world, CentreOf(field)));
    // With the focus gone when its field is hidden, keys go nowhere until a field is shown again.
    field->gameObject()->SetActive(false);
    entry.Type(world, "abc");
    EXPECT_EQ(field->text(), "");
}

TEST(KeyMap, KeysByTheirPlaceOnTheKeyboard) {
    // SDL's scancodes are fixed by the USB HID usage table.
    struct Case {
        int scancode;
        Engine::KeyCode key;
    };
    const Case cases[] = {
        {4, Engine::KeyCode::A},           {26, Engine::KeyCode::W},       {29, Engine::KeyCode::Z},
        {30, Engine::KeyCode::Alpha1},     {38, Engine::KeyCode::Alpha9},  {39, Engine::KeyCode::Alpha0},
        {40, Engine::KeyCode::Return},     {41, Engine::KeyCode::Escape},  {42, Engine::KeyCode::Backspace},
        {44, Engine::KeyCode::Space},      {58, Engine::KeyCode::F1},      {69, Engine::KeyCode::F12},
        {82, Engine::KeyCode::Up},         {79, Engine::KeyCode::Right},   {88, Engine::KeyCode::Return},
        {225, Engine::KeyCode::LeftShift}, {270, Engine::KeyCode::Escape}, // a phone's back button
        {0, Engine::KeyCode::None},        {53, Engine::KeyCode::None},    {9999, Engine::KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Sdl::SdlInput::KeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
}

} // namespace
