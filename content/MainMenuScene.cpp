#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "content/GameModes.h"
#include "content/MenuValues.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "platform/core/Bind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/LevelSelectionHandler.h"
#include "state/MainMenuHandler.h"
#include "state/SettingPannelHandler.h"

namespace Content {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

namespace {

// Under a dialog the screen goes dim, and the dim layer takes the presses that miss the card.
constexpr Color Dim = Color::Rgb255(30, 30, 50, 160);
constexpr Vector2 Small{112, 112}; // round buttons of the home screen's bottom row (64 px at least)
constexpr float Step = 128;        // one small button and the gap to the next

using Operation = void (MainMenuHandler::*)();

// A button bound to one of the menu's operations, by the operation's name.
Button* MenuButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
                   Vector2 size, Color color, const char* operation, Ref<MainMenuHandler> menu, Operation op,
                   int fontSize = 36) {
    return MakeButton(parent, name, label, at, size, color, operation, Engine::Bind(menu, op), fontSize);
}

void AlsoBind(Button* b, const char* operation, Ref<MainMenuHandler> menu, Operation op) {
    b->onClick.AddListener(Engine::Bind(menu, op), operation);
}

// A screen or a dim layer over the whole canvas, hidden until an operation shows it.
GameObject* FullScreen(GameObject* parent, const std::string& name, Color color, bool shown = false) {
    GameObject* go = MakePanel(parent, name, {0, 0}, {1280, 720}, color);
    go->GetComponent<Engine::RectTransform>()->StretchToParent();
    go->SetActive(shown);
    return go;
}

// A white card with a title, on a dim layer.
GameObject* Card(GameObject* layer, const std::string& name, Vector2 size, const std::string& title) {
    GameObject* card = MakePanel(layer, name, {0, 0}, size, Palette::Panel);
    MakeText(card, "Title", title, {0, size.y / 2 - 70}, {size.x - 40, 80}, 56, Palette::Ink, true);
    return card;
}

// A group whose own button face has its label on the same object, because the staged sequences walk
// every child of the group as one of its items.
GameObject* GroupFace(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
                      Color color, const char* operation, Ref<MainMenuHandler> menu, Operation op) {
    GameObject* go = MakePanel(parent, name, at, Small, color);
    auto* text = go->AddComponent<Engine::Text>();
    text->text = label;
    text->fontSize = 26;
    text->bold = true;
    text->color = Palette::InkOnColour;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    go->AddComponent<Button>()->onClick.AddListener(Engine::Bind(menu, op), operation);
    return go;
}

// The home screen: title, the pulsing play button, the name button and the bottom row.
void BuildHome(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* home = FullScreen(canvas, "Logo", Palette::Background, true);
    m.Logo = home;
    MakeText(home, "Title", "Little Quests", {0, 240}, {700, 110}, 72, Palette::Ink, true);
    MakeText(home, "Subtitle", "Numbers, shapes and stories", {0, 160}, {800, 60}, 36, Palette::Ink);
    MenuButton(home, "ChangeNameButtonClick", "My name", {-490, 300}, {240, 96}, Palette::Accent,
               "ChangeNameButtonClick", menu, &MainMenuHandler::ChangeNameButtonClick);
    m.PlayButton = MenuButton(home, "PlayButton", "Play", {0, -10}, {380, 170}, Palette::Go,
                              "PlayButtonClick", menu, &MainMenuHandler::PlayButtonClick, 72)
                       ->gameObject();

    // Bottom left: the settings group, whose items slide in one by one beside its own button…
    GameObject* settings = GroupFace(home, "SettingButton", "More", {-560, -280}, Palette::Accent,
                                     "ToggleSettingButton", menu, &MainMenuHandler::ToggleSettingButton);
    m.SettingButton = settings;
    struct Item {
        const char* operation;
        const char* label;
        Operation op;
    };
    const Item items[] = {{"SettingsButtonClick", "Sound", &MainMenuHandler::SettingsButtonClick},
                          {"TutorialButtonClick", "Help", &MainMenuHandler::TutorialButtonClick},
                          {"InfoButtonClick", "Info", &MainMenuHandler::InfoButtonClick},
                          {"ShareButtonClick", "Share", &MainMenuHandler::ShareButtonClick}};
    float x = Step;
    for (const Item& item : items) {
        Button* b = MenuButton(settings, item.operation, item.label, {x, 0}, Small, Palette::Accent,
                               item.operation, menu, item.op, 26);
        b->gameObject()->SetActive(false);
        x += Step;
    }
    // Sharing swaps the settings group for the links, which then come in one by one.
    AlsoBind(settings->transform().Find("ShareButtonClick")->gameObject()->GetComponent<Button>(),
             "CountDown", menu, &MainMenuHandler::CountDown);

    // …and the links take its place when the player shares.
    GameObject* social = GroupFace(home, "Socialmediabutton", "Close", {-560, -280}, Palette::Back,
                                   "CloseSocialmediabutton", menu, &MainMenuHandler::CloseSocialmediabutton);
    m.Socialmediabutton = social;
    const Item links[] = {{"Fb", "Page", &MainMenuHandler::Fb},
                          {"Twitter", "News", &MainMenuHandler::Twitter},
                          {"YouTube", "Videos", &MainMenuHandler::YouTube},
                          {"Privacy", "Privacy", &MainMenuHandler::Privacy},
                          {"MoreGamesButtonClick", "Games", &MainMenuHandler::MoreGamesButtonClick},
                          {"RateUsButtonClick", "Rate", &MainMenuHandler::RateUsButtonClick}};
    x = Step;
    for (const Item& link : links) {
        Button* b = MenuButton(social, link.operation, link.label, {x, 0}, Small, Palette::Accent,
                               link.operation, menu, link.op, 22);
        b->gameObject()->SetActive(false);
        x += Step;
    }
    social->SetActive(false);

    // Bottom right: scores (grey until a leaderboard can show them) and leaving.
    Button* scores = MenuButton(home, "LeaderboardButton", "Scores", {432, -280}, Small, Palette::Locked,
                                "LeaderBoardButtonClick", menu, &MainMenuHandler::LeaderBoardButtonClick, 24);
    scores->interactable = false;
    MakeText(scores->gameObject(), "Soon", "soon", {0, -38}, {104, 28}, 18, Palette::InkOnColour, true);
    m.LeaderboardButton = scores;
    MenuButton(home, "ExitButtonClick", "Exit", {560, -280}, Small, Palette::Back, "ExitButtonClick", menu,
               &MainMenuHandler::ExitButtonClick, 26);
}

void BuildModeSelection(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* panel = FullScreen(canvas, "ModeSelectoin", Palette::Background);
    m.ModeSelectoin = panel;
    MakeText(panel, "Title", "What shall we play?", {0, 250}, {800, 100}, 64, Palette::Ink, true);
    float x = -400;
    for (const GameModeRow& row : GameModeRows()) {
        MenuButton(panel, row.menuOperation, row.menuLabel, {x, -20}, {360, 220}, row.color,
                   row.menuOperation, menu, row.choose, 44);
        x += 400;
    }
    MenuButton(panel, "Back", "Back", {-540, -290}, {200, 110}, Palette::Back, "Back", menu,
               &MainMenuHandler::Back, 44);
    MenuButton(panel, "SettingBtn", "Sound", {540, 290}, {180, 96}, Palette::Accent, "SettingBtn", menu,
               &MainMenuHandler::SettingBtn);
}

// The level-selection panel: ten level buttons, nine lock overlays, play and back; the menu adds its
// close and sound buttons.
GameObject* BuildLevelSelection(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* panel = MakePanel(canvas, "LevelSelection", {0, 0}, {1280, 720}, Palette::Background);
    MakeText(panel, "Title", "Pick a level", {0, 280}, {900, 90}, 60, Palette::Ink, true);
    auto* handler = panel->AddComponent<LevelSelectionHandler>();
    Ref<LevelSelectionHandler> self(handler);
    for (int level = 1; level <= kLevelsPerMode; ++level) {
        int row = (level - 1) / 5, col = (level - 1) % 5;
        Vector2 at{-440.0f + 220.0f * static_cast<float>(col), 110.0f - 190.0f * static_cast<float>(row)};
        Engine::Button* b = MakeButton(
            panel, "Level" + std::to_string(level), std::to_string(level), at, {160, 150}, Palette::Go,
            "LevelButtonPressed", Engine::Bind(self, &LevelSelectionHandler::LevelButtonPressed, level), 64);
        handler->LevelObjs.emplace_back(b->gameObject());
        if (level == 1) continue; // level 1 is always open and has no lock
        b->interactable = false;
        // The overlay covers the whole button: a padlock, not only a grey button.
        GameObject* lock =
            MakePanel(b->gameObject(), "Lock" + std::to_string(level), {0, 0}, {160, 150}, Palette::Locked);
        GameObject* padlock = MakePanel(lock, "Padlock", {0, -30}, {64, 64}, Palette::InkOnColour);
        padlock->GetComponent<Engine::Image>()->sprite = Pictures::Padlock();
        padlock->GetComponent<Engine::Image>()->raycastTarget = false;
        MakeText(lock, "Number", std::to_string(level), {0, 35}, {150, 60}, 44, Palette::InkOnColour, true);
        handler->LockObjs.emplace_back(lock);
    }
    MakeButton(panel, "NextButtonClick", "Play", {360, -290}, {300, 110}, Palette::Go, "NextButtonClick",
               Engine::Bind(self, &LevelSelectionHandler::NextButtonClick), 48);
    MakeButton(panel, "BackButtonClick", "Back", {-360, -290}, {300, 110}, Palette::Back, "BackButtonClick",
               Engine::Bind(self, &LevelSelectionHandler::BackButtonClick), 48);
    MenuButton(panel, "Cross", "X", {560, 290}, {100, 100}, Palette::Back, "Cross", menu,
               &MainMenuHandler::Cross, 48);
    MenuButton(panel, "OnGameSettingPannelShow", "Sound", {-560, 290}, {100, 100}, Palette::Accent,
               "OnGameSettingPannelShow", menu, &MainMenuHandler::OnGameSettingPannelShow, 24);
    panel->SetActive(false);
    m.LevelSelection = panel;
    return panel;
}

void BuildSettings(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* layer = FullScreen(canvas, "SettingPanel", Dim);
    m.SettingPanel = layer;
    GameObject* card = Card(layer, "Card", {760, 480}, "Sound");

    // The off pictures are the on ones crossed out, so the state never rests on colour alone.
    m.MusicButtonEnable = Pictures::MusicOn();
    m.MusicButtonDisable = Pictures::MusicOff();
    m.EffectButtonEnable = Pictures::EffectsOn();
    m.EffectButtonDisable = Pictures::EffectsOff();

    Button* music = MenuButton(card, "MusicButton", "Music", {-130, -10}, {220, 220}, Palette::Accent,
                               "MusicEnable", menu, &MainMenuHandler::MusicEnable, 34);
    AlsoBind(music, "MusicOnOffButtonClick", menu, &MainMenuHandler::MusicOnOffButtonClick);
    music->GetComponent<Engine::Image>()->sprite = m.MusicButtonEnable;
    m.MusicButton = music;
    Button* effects = MenuButton(card, "EffectsButton", "Sounds", {130, -10}, {220, 220}, Palette::Accent,
                                 "EffectsEnable", menu, &MainMenuHandler::EffectsEnable, 34);
    AlsoBind(effects, "SoundOnOffButtonClick", menu, &MainMenuHandler::SoundOnOffButtonClick);
    effects->GetComponent<Engine::Image>()->sprite = m.EffectButtonEnable;
    m.EffectsButton = effects;
    // The label sits on the tile's lower band, under the cut-out symbol.
    for (Button* b : {music, effects})
        if (Engine::Transform* label = b->transform().Find("Label"))
            label->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition = {0, -75};

    auto* closer = layer->AddComponent<SettingPannelHandler>();
    closer->Logo = m.Logo;
    closer->SettingPanel = layer;
    Ref<SettingPannelHandler> close(closer);
    MakeButton(
        card, "OnSettingPannelClose", "Close", {0, -175}, {280, 100}, Palette::Back, "OnSettingPannelClose",
        [close] { close->OnSettingPannelClose(); }, 40);
}

// A card of plain lines with one close button; text is laid out line by line.
GameObject* TextDialog(GameObject* canvas, const std::string& name, const std::string& title,
                       std::initializer_list<const char*> lines, const char* closeOperation,
                       Ref<MainMenuHandler> menu, Operation close) {
    GameObject* layer = FullScreen(canvas, name, Dim);
    GameObject* card = Card(layer, "Card", {960, 540}, title);
    float y = 110;
    int n = 1;
    for (const char* line : lines) {
        MakeText(card, "Line" + std::to_string(n++), line, {0, y}, {900, 56}, 36, Palette::Ink);
        y -= 64;
    }
    MenuButton(card, closeOperation, "Close", {0, -195}, {280, 100}, Palette::Back, closeOperation, menu,
               close, 40);
    return layer;
}

void BuildNameEntry(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* panel = FullScreen(canvas, "ChangeNamePannel", Palette::Background);
    m.ChangeNamePannel = panel;
    MakeText(panel, "Title", "What is your name?", {0, 260}, {900, 90}, 60, Palette::Ink, true);
    m.DefaultName = "Friend";
    m.NameText = MakeText(panel, "NameText", m.DefaultName, {0, 150}, {900, 90}, 56, Palette::Accent, true);

    MakePanel(panel, "FieldFrame", {0, 0}, {652, 122}, Palette::Ink);
    GameObject* fieldObject = MakePanel(panel, "UpdatePlayerName", {0, 0}, {640, 110}, Palette::Panel);
    auto* field = fieldObject->AddComponent<Engine::InputField>();
    field->textComponent = MakeText(fieldObject, "Text", "", {0, 0}, {620, 100}, 48, Palette::Ink, true);
    field->onEndEdit.AddListener(Engine::Bind(menu, &MainMenuHandler::UpdatePlayerName), "UpdatePlayerName");

    MenuButton(panel, "CloseChangeNamePannel", "Done", {0, -200}, {300, 110}, Palette::Go,
               "CloseChangeNamePannel", menu, &MainMenuHandler::CloseChangeNamePannel, 48);
}

void BuildLeaderboard(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* layer = FullScreen(canvas, "LeaderBoard", Dim);
    GameObject* card = Card(layer, "LeaderBoardPannel", {760, 420}, "Scores");
    MakeText(card, "Soon", "Scores with friends are coming soon.", {0, 20}, {720, 56}, 36, Palette::Ink);
    MenuButton(card, "CloseLeaderBoardPannel", "Close", {0, -140}, {280, 100}, Palette::Back,
               "CloseLeaderBoardPannel", menu, &MainMenuHandler::CloseLeaderBoardPannel, 40);
    m.LeaderBoardPannel = card;
}

void BuildExitDialog(GameObject* canvas, MainMenuHandler& m, Ref<MainMenuHandler> menu) {
    GameObject* layer = FullScreen(canvas, "ExitDialog", Dim);
    m.ExitDialog = layer;
    GameObject* card = Card(layer, "Card", {760, 400}, "Leave the game?");
    // Leaving is "back" (orange); staying goes on playing (green).
    MenuButton(card, "Yes", "Yes", {-170, -70}, {280, 120}, Palette::Back, "Yes", menu, &MainMenuHandler::Yes,
               48);
    MenuButton(card, "No", "No", {170, -70}, {280, 120}, Palette::Go, "No", menu, &MainMenuHandler::No, 48);
}

} // namespace

void BuildMainMenu(Engine::World& world) {
    // The game-state object and the sound catalogue survive every load; the copy a reloaded menu
    // lays out removes itself.
    GameObject* state = world.CreateGameObject("GameManager");
    state->AddComponent<MainGame::GameManager>();
    FillCatalogue(*state->AddComponent<AudioClipsSource>());
    // The advert controller rides on the same surviving object; a reloaded menu's copy goes with its object.
    state->AddComponent<AdsManager>()->AdsGameId = AdsManager::NetworkBGameId.Value();

    GameObject* canvas = MakeCanvas(world, "MenuCanvas");
    MakeBackdrop(canvas, "Background", Palette::Background);
    auto* handler = canvas->AddComponent<MainMenuHandler>();
    Ref<MainMenuHandler> menu(handler);
    handler->RateUsAndriod = MenuValues::RateUs.Address();
    handler->MoreAppAndriod = MenuValues::MoreGames.Address();
    handler->fbPage = MenuValues::SocialPage.Address();
    handler->twitterPage = MenuValues::SocialNews.Address();
    handler->privacyPage = MenuValues::PrivacyPage.Address();
    handler->playPulseScale = MenuValues::PlayPulseScale;
    handler->playPulseSeconds = MenuValues::PlayPulseSeconds;
    handler->stageWaitSeconds = MenuValues::StageWaitSeconds;

    // Sibling order is draw order: each panel is drawn over the ones before it, so settings opened from
    // the mode or level selection closes back onto that screen.
    BuildHome(canvas, *handler, menu);
    BuildModeSelection(canvas, *handler, menu);
    BuildLevelSelection(canvas, *handler, menu);
    BuildSettings(canvas, *handler, menu);
    handler->InfoPannel = TextDialog(canvas, "InfoPannel", "About",
                                     {"Three games with ten levels each:", "a math quiz, a shape runner",
                                      "and a story house.", "Finish a level to open the next one."},
                                     "CloseInfoPannel", menu, &MainMenuHandler::CloseInfoPannel);
    handler->TutorialPannel = TextDialog(
        canvas, "TutorialPannel", "How to play",
        {"1. Press Play.", "2. Pick a game.", "3. Pick an open level.", "A padlock means: not yet!"},
        "CloseTutorialPannel", menu, &MainMenuHandler::CloseTutorialPannel);
    BuildNameEntry(canvas, *handler, menu);
    BuildLeaderboard(canvas, *handler, menu);
    BuildExitDialog(canvas, *handler, menu);
}

} // namespace Content
