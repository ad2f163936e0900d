/*
 * Plays a level of the shape runner by tapping whenever the shape on show does not fit the nearest
 * hurdle. PlayShape reaches the runner through the menus, then loops: it looks for the complete
 * screen, then at gameState, and in a running game taps or lets a frame pass. Presses and taps go
 * through the driver, while the hurdles, the shown shape and the score are read straight from the
 * game's objects. NeededShape and ShownShape both answer with a name and WantsTap compares the
 * two, so the names in FitFor must match those of the shape objects.
 */
#include "app/AutoplayShape.h"

#include <cmath>
#include <ostream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/store/Store.h"
#include "shape/gameScript.h"
#include "shape/jelly.h"
#include "state/GameModes.h"

namespace App {

namespace {

// A hurdle's kind, read from its parts: a top over the opening is a hoop, a bar over a low slot is a
// slot, two walls alone a gate.
std::string FitFor(const Engine::GameObject& tile) {
    bool walls = false, top = false, bar = false;
    for (Engine::Transform* child : tile.transform().Children()) {
        const std::string& n = child->gameObject()->name;
        if (n == "Top")
            top = true;
        else if (n == "Bar")
            bar = true;
        else if (n == "WallLeft")
            walls = true;
    }
    // The order decides for a hurdle with several parts: one with WallLeft and Top is a hoop and
    // gives "Ball", so the walls may be tested only last. A tile with none of these parts gives ""
    // and is no hurdle.
    if (top) return "Ball";
    if (bar) return "Slab";
    if (walls) return "Pillar";
    return "";
}

} // namespace

AutoplayShape::AutoplayShape(Driver& driver, GameApp& app, std::ostream& out)
    : driver_(driver), app_(app), out_(out) {}

// Empty when there is no jelly or it shows nothing. That differs from any needed shape, so
// WantsTap then asks for a tap if a hurdle is ahead.
std::string AutoplayShape::ShownShape() {
    jelly* ball = jelly::Instance.Get();
    Engine::GameObject* shown = ball ? ball->Shown() : nullptr;
    return shown ? shown->name : std::string();
}

// The object named "cube" marks how far along z the run has come. The result is empty outside a
// running game, without that marker, or with no hurdle left ahead.
std::string AutoplayShape::NeededShape(const Engine::World& world) {
    gameScript* game = gameScript::Instance.Get();
    Engine::GameObject* marker = world.Find("cube");
    if (!game || !game->inGame() || !marker) return "";
    const float z = marker->transform().Position().z;
    const Engine::GameObject* nearest = nullptr;
    float nearestZ = 0;
    std::string fit;
    for (Engine::GameObject* tile : world.FindGameObjectsWithTag("Tile")) {
        const float tz = tile->transform().Position().z;
        // A hurdle still counts while the ball is inside it, until its back face is passed.
        if (tz + 1.5f < z || (nearest && tz >= nearestZ)) continue;
        std::string kind = FitFor(*tile);
        // A plain tile must be passed over before nearest is set, or it would hide the hurdle
        // behind it.
        if (kind.empty()) continue;
        nearest = tile;
        nearestZ = tz;
        fit = kind;
    }
    return fit;
}

// This tells only that the shape is wrong, not how many taps will put it right; PlayShape asks
// again after each tap.
bool AutoplayShape::WantsTap(const Engine::World& world) {
    const std::string need = NeededShape(world);
    return !need.empty() && need != ShownShape();
}

void AutoplayShape::TapPoint(int& x, int& y) {
    // Multiplying before dividing loses less to rounding: a width of 750 gives 562, where dividing
    // first would give 561. On a screen of 1280 by 720 the point is 960, 360.
    x = Engine::Screen::width() * 3 / 4;
    y = Engine::Screen::height() / 2;
}

int AutoplayShape::PlayShape(const AutoplayOptions& options) {
    Engine::World& world = app_.world();
    // The start frame is taken on each call, so the budget of maxFrames covers this run alone,
    // menus included.
    const uint64_t start = world.time().frameCount;
    auto run = [this](std::vector<std::string> words) { return driver_.Execute(words); };
    auto ok = [&](std::vector<std::string> words) { return run(std::move(words)).ok; };
    auto outOfFrames = [&] {
        return static_cast<long long>(world.time().frameCount - start) >= options.maxFrames ||
               world.QuitRequested();
    };
    auto stuck = [&](const std::string& where) {
        out_ << "Stuck " << where << " after " << (world.time().frameCount - start) << " frames\n";
        out_.flush();
        return 1;
    };
    auto waitFor = [&](auto done, int atMost) {
        for (int i = 0; i < atMost; ++i) {
            if (done()) return true;
            if (outOfFrames()) return false;
            run({"frames", "1"});
        }
        // The cast gives this return the same type as the two above, which a lambda without a
        // stated return type requires whatever done returns.
        return static_cast<bool>(done());
    };
    auto closeAdverts = [&] {
        CommandResult shown = run({"ads"});
        if (!shown.ok || shown.fields.Build().find("network") == std::string::npos) return;
        out_ << "An advert is showing: closing it\n";
        for (int attempt = 0; attempt < 10 && !ok({"ad-close"}); ++attempt)
            run({"frames", "1"});
    };
    auto press = [&](const std::string& name, const std::string& why) {
        out_ << why << ": pressing " << name << "\n";
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (ok({"press", name})) {
                closeAdverts();
                return true;
            }
            if (outOfFrames()) break;
            closeAdverts();
            run({"frames", "3"});
        }
        out_ << "Could not press " << name << "\n";
        return false;
    };

    if (options.sandbox) {
        app_.store().OpenInMemory();
        out_ << "Playing on a fresh record; saved progress is left alone\n";
    }
    if (!waitFor([&] { return ok({"expect-state", "scene", "MainMenu"}); }, 600))
        return stuck("before the main menu");
    closeAdverts();
    const std::string key = MainGame::ProgressKey(MainGame::ToInt(MainGame::GameModes::ShapeMode));
    // A level with no stored progress reads as 0 and is unlocked. Level 1 skips the check, and
    // progress beyond the wanted level is not lowered.
    if (options.level > 1 && app_.store().GetInt(key, 0) < options.level) {
        out_ << "Level " << options.level << " is locked: unlocking it for the demo\n";
        run({"set-pref", key, std::to_string(options.level)});
    }
    if (!press("PlayButtonClick", "Main menu")) return stuck("in the main menu");
    if (!press("ShapeMode", "Choosing the shape runner")) return stuck("choosing the mode");
    if (!press("Level" + std::to_string(options.level), "Choosing level " + std::to_string(options.level)))
        return stuck("in the level selection");
    if (!waitFor(
            [&] {
                return ok({"expect-state", "scene", "Gameplay"}) &&
                       ok({"expect", "ObjectiveDialogue", "active", "true"});
            },
            600))
        return stuck("on the way to the level");
    if (!press("OkButton", "The goal")) return stuck("at the goal");
    if (!waitFor(
            [&] {
                // The runner must be in its menu state before the loop starts, since that state is
                // what makes the loop press playGame and count a game.
                return ok({"expect", "playGame", "active", "true"}) && gameScript::Instance &&
                       gameScript::Instance->gameState == gameScript::GameState::menu;
            },
            300))
        return stuck("before the runner's menu");

    int taps = 0, games = 0;
    for (;;) {
        // Tested before the frame budget and gameState, so a finished level is reported whatever
        // state the runner is in.
        if (ok({"expect", "LevelCompleteScreen", "active", "true"})) {
            out_ << "Level " << options.level << " complete: score "
                 << (gameScript::Instance ? gameScript::Instance->score : 0) << " after " << games
                 << " game(s) and " << taps << " taps, " << (world.time().frameCount - start) << " frames\n";
            // What the child reads once the figures have counted up and the buttons are in.
            const std::string stats = "LevelCompleteScreen/Card/StatsPannel/";
            // The result is not used: if the button has not filled after 600 frames, the figures
            // are read as they stand.
            waitFor([&] { return ok({"expect", "NextLevelBtn", "fill", "1"}); }, 600);
            auto textOf = [&](const std::string& name) {
                const std::string json = run({"get", stats + name}).fields.Build();
                const size_t at = json.find("\"text\":\"");
                // The 8 is the length of the searched tag. With the tag at 10 and the closing
                // quote at 20, the text starts at 18 and is 20 - 18 = 2 characters long. Escapes
                // are not undone, which does for plain figures.
                return at == std::string::npos ? std::string("?")
                                               : json.substr(at + 8, json.find('"', at + 8) - at - 8);
            };
            out_ << "The complete screen shows score " << textOf("ScoreText") << " and coins "
                 << textOf("CashText") << "\n";
            out_.flush();
            return 0;
        }
        if (outOfFrames()) return stuck(world.QuitRequested() ? "(the game was closed)" : "in the runner");
        // Fetched again on each pass, because frames run in between and the runner may have
        // changed or gone.
        gameScript* game = gameScript::Instance.Get();
        if (!game) return stuck("without a runner");
        if (game->gameState == gameScript::GameState::menu) {
            ++games;
            if (!press("playGame", "The runner's menu")) return stuck("in the runner's menu");
            continue;
        }
        if (game->gameState == gameScript::GameState::over) {
            out_ << "Crashed with score " << game->score << "\n";
            if (!press("retryGame", "Game over")) return stuck("after a game over");
            continue;
        }
        // The tap and the frame after it take two frames, and then the need is worked out afresh,
        // so tapping goes on until the shape fits or the hurdle is passed.
        if (game->inGame() && WantsTap(world)) {
            int x = 0, y = 0;
            TapPoint(x, y);
            run({"tap", std::to_string(x), std::to_string(y)}); // one frame
            ++taps;
            run({"frames", "1"}); // the finger lifts before the next tap
            continue;
        }
        run({"frames", "1"});
    }
}

} // namespace App
