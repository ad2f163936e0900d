/*
 * Plays a math level by sending text commands to the driver and reading its answers. PlayMath
 * passes a fixed row of screens, then loops: it reads the four labels of the question, has Solve
 * work out the hidden one, pauses, and presses the button with that label. Waiting is counted in
 * frames against one budget, held in startFrame_ and options_, which PlayMath sets before it calls
 * the helpers that use them. Adverts can appear over the game, so they are closed after each
 * successful press and between failed tries.
 */
#include "app/Autoplay.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/core/World.h"
#include "state/GameModes.h"

namespace App {

namespace {

const char* const kSymbols[4] = {"+", "-", "x", "\xC3\xB7"}; // in operator-code order; ÷ in UTF-8

// The whole text must be one number: "12" and "-3" read, while "", "?", "12 " and "+5" do not, nor
// does a number too large for the type. On failure out may already hold the leading digits, so go
// by the result.
bool ReadInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The code is the index in kSymbols, and the cases in Apply and Solve use the same numbering, so
// all of them must change together. A "?" or an unknown symbol gives -1.
int OperatorCode(const std::string& symbol) {
    for (int code = 0; code < 4; ++code)
        if (symbol == kSymbols[code]) return code;
    return -1;
}

// What the quiz computes: integer division truncates toward zero; a division by 0 reads as nothing.
bool Apply(long long a, int code, long long b, long long& out) {
    switch (code) {
    case 0:
        out = a + b;
        return true;
    case 1:
        out = a - b;
        return true;
    case 2:
        out = a * b;
        return true;
    case 3:
        if (b == 0) return false;
        out = a / b;
        return true;
    default:
        return false;
    }
}

} // namespace

Autoplay::Autoplay(Driver& driver, GameApp& app, std::ostream& out) : driver_(driver), app_(app), out_(out) {}

bool Autoplay::StringField(const std::string& json, const std::string& key, std::string& value) {
    // The tag takes in the value's opening quote, so a key with a number or null as its value is
    // not matched, nor is one with a blank after the colon.
    const std::string tag = "\"" + key + "\":\"";
    size_t at = json.find(tag);
    if (at == std::string::npos) return false;
    value.clear();
    for (size_t i = at + tag.size(); i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') return true;
        // A backslash that is the very last character has nothing to escape and is kept as it is;
        // the loop then ends and the text counts as unterminated.
        if (c != '\\' || i + 1 >= json.size()) {
            value += c;
            continue;
        }
        const char e = json[++i];
        switch (e) {
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case 't':
            value += '\t';
            break;
        case 'u': // control characters only, as the driver writes them
            if (unsigned code = 0;
                i + 4 < json.size() &&
                std::from_chars(json.data() + i + 1, json.data() + i + 5, code, 16).ec == std::errc()) {
                value += static_cast<char>(code);
                i += 4;
            }
            break;
        default:
            value += e; // \" and \\ (and anything else as itself)
        }
    }
    return false; // unterminated
}

bool Autoplay::Solve(const std::string& number1, const std::string& op, const std::string& number2,
                     const std::string& result, std::string& answer) {
    long long a = 0, b = 0, r = 0;
    const bool hasA = ReadInt(number1, a), hasB = ReadInt(number2, b), hasR = ReadInt(result, r);
    const int code = OperatorCode(op);
    // Exactly one label may be hidden. With none there is nothing to answer, and with two the
    // question has no single solution.
    const int hidden = (number1 == "?") + (op == "?") + (number2 == "?") + (result == "?");
    if (hidden != 1) return false;
    long long v = 0;
    if (op == "?") {
        if (!hasA || !hasB || !hasR) return false;
        // The operators are tried in the order of kSymbols and the first that fits wins: 2 ? 2 = 4
        // gives "+", although "x" would fit too. A division by 0 is passed over because Apply
        // refuses it.
        for (int c = 0; c < 4; ++c)
            if (Apply(a, c, b, v) && v == r) {
                answer = kSymbols[c];
                return true;
            }
        return false;
    }
    if (code < 0) return false;
    if (result == "?") {
        if (!hasA || !hasB || !Apply(a, code, b, v)) return false;
    } else if (number1 == "?") {
        if (!hasB || !hasR) return false;
        switch (code) {
        case 0:
            v = r - b;
            break;
        case 1:
            v = r + b;
            break;
        case 2:
            // No whole number fits when b does not divide r: ? x 4 = 12 gives 3, but ? x 5 = 12 is
            // refused. The test for 0 comes first, because the remainder by 0 is undefined.
            if (b == 0 || r % b != 0) return false;
            v = r / b;
            break;
        default:
            v = r * b;
            break; // the quiz's divisions come out whole
        }
    } else {
        if (!hasA || !hasR) return false;
        switch (code) {
        case 0:
            v = r - a;
            break;
        case 1:
            // The hidden number is the one taken away: 9 - ? = 4 gives 9 - 4 = 5.
            v = a - r;
            break;
        case 2:
            if (a == 0 || r % a != 0) return false;
            v = r / a;
            break;
        default:
            // The divisor is found by dividing by the result, 12 ÷ ? = 3 giving 12 / 3 = 4, so a
            // result of 0 has to be turned away first. This too relies on divisions that come out
            // whole.
            if (r == 0) return false;
            v = a / r;
            break;
        }
    }
    answer = std::to_string(v);
    return true;
}

CommandResult Autoplay::Run(std::vector<std::string> words) {
    return driver_.Execute(words);
}

bool Autoplay::Ok(std::vector<std::string> words) {
    return Run(std::move(words)).ok;
}

// A failed command and an answer without a text both give "". Solve refuses a question with an
// empty label, so PlayMath simply waits a frame and reads again.
std::string Autoplay::TextOf(const std::string& name) {
    CommandResult r = Run({"get", name});
    std::string text;
    if (r.ok) StringField(r.fields.Build(), "text", text);
    return text;
}

bool Autoplay::Active(const std::string& name) {
    return Ok({"expect", name, "active", "true"});
}

// A request to quit counts as running out, so the waits end at once when the game is closed.
// PlayMath asks QuitRequested again to tell the two apart in its message.
bool Autoplay::OutOfFrames() const {
    return static_cast<long long>(app_.world().time().frameCount - startFrame_) >= options_.maxFrames ||
           app_.world().QuitRequested();
}

void Autoplay::Frames(long long n) {
    if (!options_.realTime) {
        Run({"frames", std::to_string(n)});
        return;
    }
    // Someone is watching: one frame per frame time of the wall clock.
    using Clock = std::chrono::steady_clock;
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(app_.frameTime));
    // Each deadline is set from the one before and not from the current time, so a slow frame is
    // made up by shorter sleeps after it. A deadline already past does not sleep at all.
    auto due = Clock::now();
    for (long long i = 0; i < n && !app_.world().QuitRequested(); ++i) {
        Run({"frames", "1"});
        due += step;
        std::this_thread::sleep_until(due);
    }
}

// The condition is tested before each frame and once more after the last, so a limit of 120 runs
// at most 120 frames and a condition met on the final one still counts.
template <class F> bool Autoplay::WaitFor(F done, long long atMost) {
    for (long long i = 0; i < atMost; ++i) {
        if (done()) return true;
        if (OutOfFrames()) return false;
        Frames(1);
    }
    return done();
}

void Autoplay::CloseAdverts() {
    CommandResult shown = Run({"ads"});
    // An answer without the word "network" is taken to mean that no advert is up.
    if (!shown.ok || shown.fields.Build().find("network") == std::string::npos) return;
    out_ << "An advert is showing: closing it\n";
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (Ok({"ad-close"})) return;
        Frames(1);
    }
    // Giving up is not reported to the caller, which carries on.
    out_ << "The advert would not close\n";
}

bool Autoplay::Press(const std::string& name, const std::string& why, bool byLabel) {
    out_ << why << ": pressing " << name << "\n";
    // A button may still be growing in or under an advert for a moment; try again a few frames later.
    for (int attempt = 0; attempt < 30; ++attempt) {
        CommandResult r = Run({byLabel ? "press-label" : "press", name});
        if (r.ok) {
            CloseAdverts();
            return true;
        }
        // The last try returns before waiting, so 30 tries have at most 29 pauses of 3 frames
        // between them, 87 frames, besides those spent closing adverts.
        if (attempt == 29 || OutOfFrames()) {
            out_ << "Could not press " << name << ": " << r.error << "\n";
            return false;
        }
        CloseAdverts();
        Frames(3);
    }
    return false;
}

double Autoplay::ThinkSeconds() {
    // splitmix64 from the run's seed: the same seed thinks the same, and the game's own random numbers
    // (the questions) are not disturbed by the player's pauses.
    rng_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = rng_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2 to the
    // power -53, so unit runs from 0 up to but not including 1. A unit of 0.5 gives a pause of
    // 0.65 s.
    const double unit = static_cast<double>(z >> 11) * 0x1.0p-53;
    return 0.4 + 0.5 * unit; // 0.4 to 0.9 s, as a child reads and taps
}

int Autoplay::PlayMath(const AutoplayOptions& options) {
    // These are set anew for each run, so a second call gets a full frame budget and repeats the
    // same pauses for the same seed.
    options_ = options;
    startFrame_ = app_.world().time().frameCount;
    rng_ = app_.seed();
    const int level = options.level;
    const std::string levelButton = "Level" + std::to_string(level);
    auto stuck = [this](const std::string& where) {
        out_ << "Stuck " << where << " after " << (app_.world().time().frameCount - startFrame_)
             << " frames\n";
        out_.flush();
        return 1;
    };

    if (options.sandbox) {
        // The record is swapped before the unlocking below, so that a level unlocked for the demo
        // goes into the fresh record.
        app_.store().OpenInMemory();
        out_ << "Playing on a fresh record; saved progress is left alone\n";
    }
    if (!WaitFor([this] { return Ok({"expect-state", "scene", "MainMenu"}); }, 600))
        return stuck("before the main menu");
    CloseAdverts();
    if (level > 1) {
        // The level selection only offers what has been earned; the demo earns it by setting it.
        CommandResult prefs = Run({"prefs"});
        const std::string json = prefs.fields.Build();
        const std::string key = MainGame::ProgressKey(MainGame::ToInt(MainGame::GameModes::MathQuiz));
        const size_t at = json.find("\"" + key + "\":");
        long long unlocked = 0;
        if (at != std::string::npos) {
            // The 3 skips the key's two quotes and the colon: for a key of 5 characters the value
            // starts at at + 8 and runs to the next comma or brace. A missing key leaves unlocked
            // at 0, so the level counts as locked.
            const size_t from = at + key.size() + 3;
            ReadInt(json.substr(from, json.find_first_of(",}", from) - from), unlocked);
        }
        // Progress is only ever raised here; a record that already reaches this level or beyond is
        // left as it is.
        if (unlocked < level) {
            out_ << "Level " << level << " is locked: unlocking it for the demo\n";
            Run({"set-pref", key, std::to_string(level)});
        }
    }
    if (!Press("PlayButtonClick", "Main menu")) return stuck("in the main menu");
    if (!Press("MathQuizMode", "Choosing the math quiz")) return stuck("choosing the mode");
    if (!Press(levelButton, "Choosing level " + std::to_string(level)))
        return stuck("in the level selection");
    if (!WaitFor(
            [this] {
                return Ok({"expect-state", "scene", "Gameplay"}) && Active("ObjectiveDialogue");
            },
            600))
        return stuck("on the way to the level");
    if (!Press("OkButton", "The goal")) return stuck("at the goal");
    if (!WaitFor([this] { return Active("PlayButton"); }, 120)) return stuck("before the math menu");
    if (!Press("PlayButton", "The math menu")) return stuck("in the math menu");

    std::string last; // the question answered last, so its successor is awaited before the next answer
    int answers = 0;
    for (;;) {
        // Tested before the frame budget, so a level completed on the very last frame still counts
        // as a success.
        if (Active("LevelCompleteScreen")) {
            const double seconds = app_.world().time().time;
            out_ << "Level " << level << " complete: " << TextOf("pointsText") << " right answers in "
                 << answers << " presses, " << std::llround(seconds) << " s of game time, "
                 << (app_.world().time().frameCount - startFrame_) << " frames\n";
            out_.flush();
            return 0;
        }
        if (OutOfFrames())
            return stuck(app_.world().QuitRequested() ? "(the game was closed)" : "in the quiz");
        if (!Active("GAME")) {
            if (Active("GameOverMenu") && Active("PlayButton")) {
                out_ << "Time ran out (score " << TextOf("score") << ")\n";
                if (!Press("PlayButton", "Playing again")) return stuck("after a game over");
                // Without this, a new game opening with the same question as the last one answered
                // would wait for a successor and not answer it.
                last.clear();
            } else {
                Frames(1);
            }
            continue;
        }
        const std::string n1 = TextOf("questionNumber1"), op = TextOf("questionOperator"),
                          n2 = TextOf("questionNumber2"), r = TextOf("questionResult");
        const std::string question = n1 + " " + op + " " + n2 + " = " + r;
        std::string answer;
        if (question == last || !Solve(n1, op, n2, r, answer)) {
            // The frame run here also keeps the loop finite: without it the frame count would
            // stand still and OutOfFrames could not end the wait.
            Frames(1); // the next question is on its way
            continue;
        }
        // The pause is turned into frames: 0.65 s at a frame time of 1/60 s is 39 frames. At least
        // one is run even when a single frame lasts longer than the pause.
        Frames(std::max<long long>(1, std::llround(ThinkSeconds() / app_.frameTime)));
        // The game went on during the pause, so the question may have changed or the time run out.
        // The worked-out answer is then dropped and the loop reads the screen afresh.
        if (TextOf("questionNumber1") != n1 || TextOf("questionResult") != r || !Active("GAME")) continue;
        out_ << "Question " << question << ": pressing " << answer << "\n";
        CommandResult pressed = Run({"press-label", answer});
        ++answers;
        if (!pressed.ok) out_ << "Could not press " << answer << ": " << pressed.error << "\n";
        CloseAdverts();
        last = question;
    }
}

} // namespace App
