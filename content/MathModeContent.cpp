/*
 * Builds the math mode's whole object tree in code and wires it up. BuildMathModeRoot makes the
 * quiz root, the MathGame object with its menu and rating managers, and a canvas holding the
 * background, the three switched panels and the rating prompt. The helpers create the pictures,
 * texts and buttons, and the builders write references to them into the managers' fields, so a
 * field and the object it needs are set side by side. The menu and game managers share one
 * background picture. The tree is built inside one batch and handed back inactive; MathGameOf
 * later finds the inner object by name so that it can be shown.
 */
#include "content/MathModeContent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/MathValues.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "content/UiKit.h"
#include "math/AnimTitle.h"
#include "math/AnswerInGameButton.h"
#include "math/ButtonCloseSetting.h"
#include "math/ButtonFacebook.h"
#include "math/ButtonLeaderboard.h"
#include "math/ButtonSetting.h"
#include "math/ButtonShare.h"
#include "math/FixRotationOnEnable.h"
#include "math/GameManager.h"
#include "math/MathQuizManager.h"
#include "math/MenuGameOver.h"
#include "math/MenuLogic.h"
#include "math/MenuManager.h"
#include "math/MoreGamesButton.h"
#include "math/OpenMoreGames.h"
#include "math/PlayButton.h"
#include "math/RateUsButton.h"
#include "math/RateUsManager.h"
#include "math/RemoveWhenSpent.h"
#include "math/SliderFillArea.h"
#include "math/SoundSwitch.h"
#include "math/StateAnimation.h"
#include "math/TimeBarView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Content {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Text;
using Engine::Vector2;
namespace Math = Obrisk::MathGame;
namespace V = MathValues;

namespace {

constexpr int kMathCanvasOrder = 0; // under the level's own canvas (pause button, result screens)

// ---------------------------------------------------------------------------------------------
// Sounds, made once per process

struct MathSounds {
    Engine::ClipRef music = Engine::Synth::Sequence(
        "MathMusic", Engine::Synth::ParseNotes("C5 E5 G5 E5 F5 D5 E5:2 G5 A5 G5 E5 D5 E5 C5:2"),
        Engine::Synth::ParseNotes("C3:2 G2:2 F2:2 G2:2"), 116, 0.35f);
    // Two tones joined into one clip, rising from 783.99 to 1046.5, while the wrong answer slides
    // down from 330 to 196. The direction of the pitch tells the two apart.
    Engine::ClipRef good =
        Engine::Synth::Concat("GoodAnswer", {Engine::Synth::Tone("GoodAnswer1", 783.99f, 0.08f, 0.55f),
                                             Engine::Synth::Tone("GoodAnswer2", 1046.5f, 0.18f, 0.55f)});
    Engine::ClipRef wrong =
        Engine::Synth::Sweep("WrongAnswer", 330, 196, 0.25f, 0.45f, Engine::Synth::Waveform::Triangle);
};

// The clips are made on the first call and the object is never deleted, so a math mode that is
// built again reuses them and nothing is torn down at exit.
const MathSounds& Sounds() {
    static const MathSounds* sounds = new MathSounds;
    return *sounds;
}

// ---------------------------------------------------------------------------------------------
// Layout helpers (1280x720 reference units, from the parent's centre)

GameObject* Area(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    // Only a rect is added, no image, so an area groups and places its children without drawing
    // anything. Its size may be negative when the caller stretches the anchors afterwards, as the
    // time bar does.
    GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return go;
}

// A panel of the switcher: the whole screen, nothing drawn, so it scales about the screen's centre.
GameObject* WholeScreen(GameObject* parent, const std::string& name) {
    GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
    go->AddComponent<Engine::RectTransform>()->StretchToParent();
    return go;
}

// The object must already carry an Image, since the result of the lookup is used unchecked; panels
// and backdrops from the UI kit are what it is given here. Leaving the radius out sets square
// corners rather than keeping an earlier radius.
Engine::Image* Decor(GameObject* go, float cornerRadius = 0) {
    auto* image = go->GetComponent<Engine::Image>();
    image->raycastTarget = false; // drawn only; never takes a press meant for a button
    image->cornerRadius = cornerRadius;
    return image;
}

// A button whose press handler is registered by its ButtonHelper component `T` while it is enabled.
template <class T>
T* HelperButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
                Vector2 size, Color face, int fontSize, Color ink = V::TextOnBlue) {
    // The Button goes on before `T`, so it is already there when `T` registers its handler. An
    // empty label creates no text at all, which lets the answer buttons make their own and keep a
    // reference to it. The component is returned, so callers reach the object through it.
    GameObject* go = MakePanel(parent, name, at, size, face);
    go->GetComponent<Engine::Image>()->cornerRadius = 20;
    go->AddComponent<Button>();
    if (!label.empty()) MakeText(go, "Label", label, {0, 0}, size, fontSize, ink, true);
    return go->AddComponent<T>();
}

// ---------------------------------------------------------------------------------------------
// The menu panel

void BuildMenu(GameObject* menu) {
    auto* logic = menu->AddComponent<Math::MenuLogic>();

    GameObject* title = Area(menu, "Title", {0, 235}, {1100, 150});
    logic->Title = title;
    title->AddComponent<Math::AnimTitle>();
    // The four lists run in parallel: entry i names the object, gives its letter, its place and
    // the field that receives it, so a change of order must be made in all of them. The second A
    // and M carry an underscore to keep the object names distinct. Letters are 105 units apart,
    // and the word gap from -87 to 87 is 174.
    const char* names[8] = {"M", "A", "T", "H", "G", "A_", "M_", "E"};
    const char* letters[8] = {"M", "A", "T", "H", "G", "A", "M", "E"};
    const float xs[8] = {-402, -297, -192, -87, 87, 192, 297, 402}; // a word gap in the middle
    std::array<Ref<Text>*, 8> fields{&logic->M, &logic->A,  &logic->T,  &logic->H,
                                     &logic->G, &logic->A_, &logic->M_, &logic->E};
    // Each entry points at a Ref inside `logic`, so the assignment fills the component's own
    // field.
    for (int i = 0; i < 8; ++i)
        *fields[static_cast<size_t>(i)] =
            MakeText(title, names[i], letters[i], {xs[i], 0}, {100, 140}, 110, V::TextOnBlue, true);

    // This hint spans 35 to 145 in height and the game-over card below spans -5 to 165, so they
    // share the same space and are meant to be seen one at a time. The card is the one that starts
    // hidden.
    GameObject* first = Area(menu, "FirstTimeMenu", {0, 90}, {1000, 110});
    logic->FirstTimeMenu = first;
    MakeText(first, "Hint", "Answer before the time bar runs out!", {0, 0}, {1000, 110}, 40, V::TextOnBlue,
             true);

    GameObject* over = MakePanel(menu, "GameOverMenu", {0, 80}, {900, 170}, V::Card);
    Decor(over, 24);
    logic->GameOverMenu = over;
    auto* records = over->AddComponent<Math::MenuGameOver>();
    struct Column {
        const char* caption;
        const char* name;
        float x;
        Ref<Text>* field;
    };
    // Columns 260 wide at steps of 290 leave gaps of 30, and the outer edges at 420 stay inside
    // the card's half width of 450. The last member says which field of `records` receives the
    // number's text; the caption is not kept.
    const Column columns[3] = {{"Level", "level", -290, &records->level},
                               {"Score", "score", 0, &records->score},
                               {"Best", "bestScore", 290, &records->bestScore}};
    for (const Column& c : columns) {
        MakeText(over, std::string(c.caption) + "Caption", c.caption, {c.x, 45}, {260, 50}, 34, V::Ink);
        *c.field = MakeText(over, c.name, "0", {c.x, -25}, {260, 80}, 60, V::Ink, true);
    }
    // A ribbon on the card's lower edge under the best score, clear of the title and the Play button.
    GameObject* best = MakePanel(over, "newBestScoreLabel", {335, -95}, {220, 56}, V::NewBest);
    // The radius is half the height, which gives round ends. The ribbon reaches down to 80 - 95 -
    // 28 = -43 in the menu, below the Play button's top at -35, so it stays clear only sideways:
    // it begins at x 225 and the button ends at 190. Widening either one can make them overlap.
    Decor(best, 28);
    MakeText(best, "Label", "New best!", {0, 0}, {220, 56}, 32, V::Ink, true);
    records->newBestScoreLabel = best;
    over->SetActive(false);

    // The returned components are not kept, because each of these buttons registers its own press
    // handler.
    HelperButton<Math::PlayButton>(menu, "PlayButton", "Play", {0, -115}, {380, 160}, Palette::Go, 72);
    HelperButton<Math::ButtonSetting>(menu, "ButtonSetting", "Settings", {480, -280}, {260, 110}, V::Neutral,
                                      40);
}

// ---------------------------------------------------------------------------------------------
// The game panel

Text* QuestionSlot(GameObject* group, const std::string& slot, const std::string& label, float x) {
    // Only the label is returned. The marker is given to no component, so code that wants to show
    // it must reach it through the card, as the child named "Selected".
    GameObject* card = MakePanel(group, slot, {x, 0}, {190, 180}, V::Card);
    Decor(card, 24);
    // The marker of the hidden position: a bar under the "?" card, so it does not rest on the "?" alone.
    GameObject* marker = MakePanel(card, "Selected", {0, -74}, {150, 16}, V::Marker);
    Decor(marker, 8);
    marker->SetActive(false);
    return MakeText(card, label, "", {0, 8}, {190, 160}, 100, V::Ink, true);
}

// Both marks are built at the same spot and start hidden. The badge spans -85 to 25 in height,
// between the question cards, which end at 30, and the answers, which begin at -105. A radius of
// 55 on a 110 square makes it a disc.
GameObject* Mark(GameObject* game, const std::string& name, const char* symbol, Color ink) {
    GameObject* badge = MakePanel(game, name, {0, -30}, {110, 110}, V::Card);
    Decor(badge, 55);
    MakeText(badge, "Symbol", symbol, {0, 0}, {110, 110}, 84, ink, true);
    badge->SetActive(false);
    return badge;
}

// Returns a recipe, not an object: nothing is created until the function is run with a world. It
// captures nothing, so a stored template does not depend on anything from this build.
Engine::Template BurstTemplate() {
    return {"GoodAnswerBurst", [](Engine::World& world) {
                GameObject* go = world.CreateGameObject("GoodAnswerBurst");
                auto* sparks = go->AddComponent<Engine::ParticleSystem>();
                sparks->startLifetime = 0.6f;
                sparks->startSpeed = 4;
                sparks->startSize = 0.2f;
                sparks->endSize = 0.05f;
                sparks->startColor = V::Sparks;
                // The end colour keeps the start's red, green and blue and changes only the alpha,
                // so the sparks fade out without shifting hue.
                sparks->endColor = {V::Sparks.r, V::Sparks.g, V::Sparks.b, 0};
                sparks->gravityModifier = 0.4f;
                go->AddComponent<Math::RemoveWhenSpent>();
                return go;
            }};
}

// The component goes onto the panel itself, so the panel should already be inactive when this is
// called; BuildMathModeRoot hides it first.
Math::GameManager* BuildGame(GameObject* game, Engine::Image* background) {
    auto* gm = game->AddComponent<Math::GameManager>();
    gm->timeTotalGame = V::timeTotalGame;
    gm->NORMAL_COLOR = V::NormalBackground;
    gm->GOOD_COLOR = V::GoodFlash;
    gm->FAIL_COLOR = V::FailFlash;
    // The menu manager is given this same picture and the same normal colour, so a colour set by
    // one is what the other finds.
    gm->BACKGROUND_BACK = background;
    gm->music = Sounds().music;
    gm->goodAnswerSound = Sounds().good;
    gm->falsedAnswerSound = Sounds().wrong;
    gm->burstTemplate = BurstTemplate();

    // Top row, right of the level flow's pause button: level, time bar, score.
    gm->levelText = MakeText(game, "levelText", "Level 1", {-300, 290}, {300, 80}, 52, V::TextOnBlue, true);
    GameObject* bar = MakePanel(game, "slider", {130, 290}, {440, 48}, V::BarTrack);
    Decor(bar, 24);
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->interactable = false;
    // The maximum is set before the value because the next line reads it, and the bar then starts
    // full. The value is set without notifying, so no listener sees this as a change.
    slider->maxValue = static_cast<float>(V::timeTotalGame);
    slider->SetValueWithoutNotify(slider->maxValue);
    gm->slider = slider;
    GameObject* area = Area(bar, "Fill Area", {0, 0}, {-12, -12});
    auto* areaRect = area->GetComponent<Engine::RectTransform>();
    // With the anchors on the bar's corners, the size of -12 becomes an inset instead of a width:
    // 440 x 48 turns into 428 x 36, a rim of 6 units all round. The fill's radius of 18 is half of
    // that 36.
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    area->AddComponent<Math::SliderFillArea>()->rect = areaRect;
    GameObject* fill = MakeBackdrop(area, "TimeFill", V::BarFill);
    Engine::Image* fillImage = Decor(fill, 18);
    // Drawn after the fill, so it sits on top of the fill's end.
    GameObject* handle = MakePanel(area, "TimeHandle", {0, 0}, {44, 44}, V::BarHandle);
    // At 44 units the round handle stands out from the 36 high fill but stays within the 48 high
    // track.
    Decor(handle, 22);
    // The view gets the slider together with the two pictures, which links the stored time to what
    // is drawn.
    auto* view = bar->AddComponent<Math::TimeBarView>();
    view->slider = slider;
    view->fill = fillImage;
    view->handle = handle->GetComponent<Engine::RectTransform>();
    // The bar draws itself from its pictures; the slider only keeps the time left.
    slider->SetEnabled(false);
    MakeText(game, "ScoreCaption", "Score", {455, 290}, {130, 60}, 32, V::TextOnBlue, true);
    Text* points = MakeText(game, "pointsText", "0", {565, 290}, {110, 80}, 56, V::TextOnBlue, true);
    // Both fields refer to one text, so a score written through either shows in the same place.
    gm->pointsText = points;
    gm->point = points;

    // The question: four cards and an equals sign between the second operand and the result.
    GameObject* questions = Area(game, "QUESTIONS_GO", {0, 120}, {1100, 200});
    gm->QUESTIONS_GO = questions;
    questions->AddComponent<Math::StateAnimation>()->states = {{"AnimQuestionChange", 1.08f, 0.2f}};
    // The five places are 225 apart, from -450 to 450. Cards 190 wide leave gaps of 35, and their
    // outer edges at 545 just fit the 1100 wide group. The equals sign takes the fourth place as
    // plain text, with no card or marker, because it is never the hidden position.
    gm->questionNumber1 = QuestionSlot(questions, "Number1Slot", "questionNumber1", -450);
    gm->questionOperator = QuestionSlot(questions, "OperatorSlot", "questionOperator", -225);
    gm->questionNumber2 = QuestionSlot(questions, "Number2Slot", "questionNumber2", 0);
    MakeText(questions, "Equals", "=", {225, 0}, {120, 160}, 100, V::TextOnBlue, true);
    gm->questionResult = QuestionSlot(questions, "ResultSlot", "questionResult", 450);

    gm->goodAnswerMark = Mark(game, "goodAnswerMark", "\xE2\x9C\x93", V::GoodMarkInk);    // ✓
    gm->wrongAnswerMark = Mark(game, "wrongAnswerMark", "\xE2\x9C\x97", V::WrongMarkInk); // ✗

    // The four answers: big yellow buttons, 30 units apart.
    GameObject* buttons = Area(game, "BUTTONS_GO", {0, -185}, {1100, 170});
    gm->BUTTONS_GO = buttons;
    buttons->AddComponent<Math::StateAnimation>()->states = {{"AnimButtonGame", 1.05f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        // The label is left empty here so that the button gets just one text, made below and kept.
        // Its size is therefore GameManager::kNumberFontSize, not the 90 passed here. The centres
        // come out at -405, -135, 135 and 405.
        auto* answer = HelperButton<Math::AnswerInGameButton>(buttons, "Answer" + std::to_string(i), "",
                                                              {-405.0f + 270.0f * static_cast<float>(i), 0},
                                                              {240, 160}, V::AnswerFace, 90, V::Ink);
        Text* label = MakeText(answer->gameObject(), "Label", std::to_string(i + 1), {0, 0}, {240, 160},
                               Math::GameManager::kNumberFontSize, V::Ink, true);
        // The button and the manager hold the same label, so a number the manager writes is the
        // one the button can read. The list is filled from left to right, so an index in it is
        // also a position on screen. The digits 1 to 4 are only starting text.
        answer->text = label;
        gm->reponses.emplace_back(label);
    }
    return gm;
}

// ---------------------------------------------------------------------------------------------
// The settings panel

void BuildSettings(GameObject* setting, Math::RateUsManager* rate) {
    // `rate` must exist before this runs, because the "Rate us" button is bound to it below.
    GameObject* card = MakePanel(setting, "Card", {0, -10}, {940, 600}, V::Card);
    Decor(card, 28);
    MakeText(card, "Title", "Settings", {0, 235}, {600, 80}, 56, V::Ink, true);

    Ref<Math::RateUsManager> rateRef(rate);
    // Sound switches, as on the main menu: a picture that is crossed out when off.
    const struct {
        const char* name;
        const char* label;
        bool music;
    } switches[2] = {{"ToggleMusic", "Music", true}, {"ToggleSounds", "Sounds", false}};
    // Two tiles at -140 and 140, placed evenly about the card's centre; a third entry in the table
    // would land off balance at 420.
    float x = -140;
    for (const auto& s : switches) {
        GameObject* go = MakePanel(card, s.name, {x, 95}, {180, 150}, Palette::Accent);
        go->GetComponent<Engine::Image>()->cornerRadius = 20;
        auto* sw = go->AddComponent<Math::SoundSwitch>();
        // This one flag decides both which sound the switch stands for and which pair of pictures
        // it shows, so the two cannot disagree.
        sw->music = s.music;
        sw->onPicture = s.music ? Pictures::MusicOn() : Pictures::EffectsOn();
        sw->offPicture = s.music ? Pictures::MusicOff() : Pictures::EffectsOff();
        Ref<Math::SoundSwitch> swRef(sw);
        go->AddComponent<Button>()->onClick.AddListener(Engine::Bind(swRef, &Math::SoundSwitch::Toggle),
                                                        s.name);
        MakeText(go, "Label", s.label, {0, -52}, {180, 44}, 32, V::TextOnBlue, true);
        x += 280;
    }

    // Our pages.
    auto* facebook = MakePanel(card, "ButtonFacebook", {-290, -55}, {260, 110}, Palette::Accent);
    facebook->GetComponent<Engine::Image>()->cornerRadius = 20;
    // Unlike the HelperButton ones, this button has its press handler bound here, so it is put
    // together by hand. The component is given both an app link and a web address.
    auto* fb = facebook->AddComponent<Math::ButtonFacebook>();
    fb->appLink = V::SocialApp.Address();
    fb->webAddress = V::SocialPage.Address();
    Ref<Math::ButtonFacebook> fbRef(fb);
    facebook->AddComponent<Button>()->onClick.AddListener(
        Engine::Bind(fbRef, &Math::ButtonFacebook::OnClicked), "ButtonFacebook.OnClicked");
    MakeText(facebook, "Label", "Our page", {0, 0}, {260, 110}, 38, V::TextOnBlue, true);

    auto* more = HelperButton<Math::MoreGamesButton>(card, "MoreGamesButton", "More games", {0, -55},
                                                     {260, 110}, Palette::Accent, 38);
    // This sits on the same object as MoreGamesButton, so the button carries two handlers while
    // enabled: the one its helper registers and the one added below, which opens the address.
    auto* opener = more->gameObject()->AddComponent<Math::OpenMoreGames>();
    opener->address = V::MoreGames.Address();
    Ref<Math::OpenMoreGames> openerRef(opener);
    more->GetComponent<Button>()->onClick.AddListener(
        Engine::Bind(openerRef, &Math::OpenMoreGames::OnClicked), "OpenMoreGames.OnClicked");

    // "Rate us" asks through the same prompt the game overs bring.
    auto* rateUs = HelperButton<Math::RateUsButton>(card, "RateUsButton", "Rate us", {290, -55}, {260, 110},
                                                    Palette::Accent, 38);
    rateUs->GetComponent<Button>()->onClick.AddListener(
        Engine::Bind(rateRef, &Math::RateUsManager::PromptPopup), "PromptPopup");

    // Not open yet: grey, as every screen shows what cannot be used yet.
    HelperButton<Math::ButtonShare>(card, "ButtonShare", "Share", {-290, -195}, {260, 110}, V::NotYetOpen,
                                    38);
    // The grey is only a face colour. Nothing here switches `interactable` off, so what a press
    // does is left to the helper component.
    HelperButton<Math::ButtonLeaderboard>(card, "ButtonLeaderboard", "Scores", {0, -195}, {260, 110},
                                          V::NotYetOpen, 38);
    HelperButton<Math::ButtonCloseSetting>(card, "ButtonCloseSetting", "Back", {290, -195}, {260, 110},
                                           Palette::Back, 38);
}

// ---------------------------------------------------------------------------------------------
// The rating prompt

void BuildRatePrompt(GameObject* canvas, Math::RateUsManager& rate) {
    // A dim layer over everything of the mode, so only the prompt's own buttons answer.
    GameObject* layer = MakePanel(canvas, "popupCanvasGroup", {0, 0}, {1280, 720}, V::Dim);
    // Stretching replaces the 1280 x 720 size, so the dim also covers a canvas of another shape.
    // The layer is not passed to Decor and so keeps taking presses.
    layer->GetComponent<Engine::RectTransform>()->StretchToParent();
    // The group sits on the layer rather than the card, so a fade applies to the dim and the card
    // together.
    rate.popupCanvasGroup = layer->AddComponent<Engine::CanvasGroup>();
    GameObject* card = MakePanel(layer, "Card", {0, 0}, {860, 420}, V::Card);
    // The card itself takes no presses; one that misses the three buttons falls to the dim layer
    // behind it and stops there.
    Decor(card, 28);
    card->AddComponent<Math::FixRotationOnEnable>();
    MakeText(card, "Title", "Do you like the game?", {0, 130}, {800, 80}, 52, V::Ink, true);
    MakeText(card, "Message", "Tell other families with a rating!", {0, 50}, {800, 60}, 36, V::Ink);
    auto button = [card](const std::string& name, const std::string& label, float x, Color face,
                         int fontSize) {
        GameObject* go = MakePanel(card, name, {x, -110}, {250, 120}, face);
        go->GetComponent<Engine::Image>()->cornerRadius = 20;
        MakeText(go, "Label", label, {0, 0}, {250, 120}, fontSize, V::TextOnBlue, true);
        return go->AddComponent<Button>(); // the prompt adds the handlers once it has faded in
    };
    // Buttons 250 wide at steps of 275 leave gaps of 25, and their outer edges at 400 stay inside
    // the card's half width of 430.
    rate.btnYes = button("btnYes", "Yes!", -275, Palette::Go, 40);
    rate.btnLater = button("btnLater", "Later", 0, V::Neutral, 40);
    rate.btnNever = button("btnNever", "No, thanks", 275, Palette::Back, 36); // the longest of the three
    layer->SetActive(false);                                                  // until enough game overs
}

} // namespace

Engine::GameObject* BuildMathModeRoot(Engine::World& world) {
    // The batch is a local, so it lasts until the function returns. That is after both objects are
    // switched off at the end, which is why components can be added before their fields are
    // filled.
    Engine::World::Batch batch(world); // designer fields before anything wakes
    GameObject* root = world.CreateGameObject("MathQuiz");
    auto* quiz = root->AddComponent<Math::MathQuizManager>();
    // Copies the table, so the manager's list can change without touching the designer values.
    quiz->TargetQuizScore.assign(V::TargetQuizScore.begin(), V::TargetQuizScore.end());

    GameObject* mathGame = world.CreateGameObject("MathGame", &root->transform());
    auto* menu = mathGame->AddComponent<MenuCorvel::MenuManager>();
    // Created ahead of the panels because both the settings panel and the rating prompt are wired
    // to it.
    auto* rate = mathGame->AddComponent<Math::RateUsManager>();
    rate->NumberOfLevelPlayedToShowRateUs = V::RateUsAfterGameOvers;
    rate->ANDROIDURL = V::StorePage.Address();

    GameObject* canvas = MakeCanvas(world, "MathCanvas", kMathCanvasOrder);
    // Under MathGame the canvas is shown and hidden along with it, so one switch covers the
    // background, the panels and the prompt.
    canvas->transform().SetParent(&mathGame->transform(), false);
    // Made first, so it is drawn behind every panel added after it.
    GameObject* background = MakeBackdrop(canvas, "BACKGROUND_BACK", V::NormalBackground);
    auto* backgroundImage = background->GetComponent<Engine::Image>();
    menu->BACKGROUND_BACK = backgroundImage;
    menu->NORMAL_COLOR = V::NormalBackground;

    GameObject* menuPanel = WholeScreen(canvas, "MENU");
    BuildMenu(menuPanel);
    // This panel is left active while the other two are switched off, so the menu is what shows
    // when the math game is first opened.
    menu->MENU = menuPanel;

    GameObject* gamePanel = WholeScreen(canvas, "GAME");
    gamePanel->SetActive(false); // a game starts when this panel shows
    BuildGame(gamePanel, backgroundImage);
    menu->GAME = gamePanel;

    GameObject* settingPanel = WholeScreen(canvas, "SETTING");
    settingPanel->SetActive(false);
    BuildSettings(settingPanel, rate);
    menu->SETTING = settingPanel;

    // Built last, because later siblings are drawn on top: the prompt has to cover whichever panel
    // is showing. A panel added after it would lie above the dim.
    BuildRatePrompt(canvas, *rate);

    // Two separate switches: the math game shows only when both this object and the root are
    // active, so whichever is turned on first, nothing appears until the other follows.
    mathGame->SetActive(false); // until the opening dialogue's OK
    root->SetActive(false);     // until the mode switch picks the math mode
    return root;
}

// The lookup relies on the name given in BuildMathModeRoot, so the two must be changed together. A
// null root is accepted and handled like a missing child: it is logged as "(none)" and the result
// is null, which the caller must check for.
Engine::GameObject* MathGameOf(Engine::GameObject* root) {
    Engine::Transform* game = root ? root->transform().Find("MathGame") : nullptr;
    if (!game) {
        Engine::Debug::LogError(std::string("Math mode content: '") +
                                (root ? root->name : std::string("(none)")) +
                                "' holds no 'MathGame'; the opening dialogue cannot show the math game");
        return nullptr;
    }
    return game->gameObject();
}

} // namespace Content
