/*
 * Turns lines of text into actions on the running game and reports what came of them. A line is
 * split by Tokenize, checked by Validate against the table in Commands, and run by Execute, which
 * calls the row's handler and returns a CommandResult with an error or JSON fields. RunScript
 * checks a complete file before it runs anything and stops at the first failure; RunDrive answers
 * line by line and carries on after one. The handlers share the app's world, its frame time and
 * the captured log, so the order of commands matters: `dt` changes how later ones count frames,
 * and reading the log uses it up.
 */
#include "app/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/DriverAds.h"
#include "app/DriverArgs.h"
#include "app/DriverUi.h"
#include "app/DriverWalk.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/TouchControls.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameManager.h"

namespace App {

namespace {

// World rotation as Euler degrees in the order the engine composes them (z, then x, then y), each in
// [0, 360).
Engine::Vector3 EulerDegrees(const Engine::Quaternion& q) {
    // Pi is spelled out to double precision because the sums below are done in double and narrowed
    // to float only at the end.
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Rounding can leave the sine a hair beyond 1, for which asin would give NaN; the clamp keeps
    // it in range.
    const double sinPitch = std::clamp(2 * (w * x - y * z), -1.0, 1.0);
    double pitch = std::asin(sinPitch), yaw, roll;
    if (std::fabs(sinPitch) > 0.999999) { // looking straight up or down: yaw and roll are one turn
        // Near the poles (beyond about 89.9 degrees of pitch) both arguments of the usual yaw and
        // roll formulas shrink towards zero and atan2 would return noise. So the turn is read from
        // other terms, given wholly to yaw, and roll is fixed at 0.
        yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        roll = 0;
    } else {
        yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    // Brings an angle into [0, 360): -90 becomes 270. The rounding can lift 359.99999 to 360,
    // which the last line turns into 0, so a tiny negative angle also reads as 0.
    auto turn = [&](double radians) {
        double d = std::fmod(radians * toDeg, 360.0);
        if (d < 0) d += 360;
        d = std::round(d * 1e4) / 1e4; // float noise below a ten-thousandth of a degree says nothing
        return static_cast<float>(d >= 360 ? 0 : d);
    };
    // The order is x, y, z: pitch about x, yaw about y, roll about z.
    return {turn(pitch), turn(yaw), turn(roll)};
}

// Commas without spaces or brackets: Expect compares this very text, and Describe puts brackets
// round it to make a JSON array, so both commands show a vector with the same digits.
std::string VectorText(const Engine::Vector3& v) {
    return JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z);
}

// Angles are equal a whole turn apart: `rotation 0,-90,0` matches 0,270,0.
bool AnglesMatch(const std::string& found, const std::string& expected) {
    // Both texts are read in step, one angle at a time, and a missing or non-numeric part on
    // either side is a mismatch.
    std::stringstream a(found), b(expected);
    std::string x, y;
    int n = 0;
    while (std::getline(a, x, ',')) {
        double u, v;
        if (!std::getline(b, y, ',') || !ParseNumber(x, u) || !ParseNumber(y, v)) return false;
        // The difference is taken round the circle. For 270 against -90 it is 360, which fmod
        // makes 0; for 359.99995 against 0 it is 359.99995, and the shorter way round, 0.00005, is
        // within the tolerance.
        double d = std::fmod(std::fabs(u - v), 360.0);
        if (std::min(d, 360 - d) > 1e-4) return false;
        ++n;
    }
    // Exactly three angles must have paired up, and the last read rejects an expected text that
    // still has a fourth.
    return n == 3 && !std::getline(b, y, ',');
}

// Numbers compare within 1e-4; lists of numbers ("1,1,1") element by element; everything else exactly.
bool ValuesMatch(const std::string& found, const std::string& expected) {
    // Exact equality comes first because names, booleans and empty text can match only here:
    // below, an empty text splits into no parts and is refused.
    if (found == expected) return true;
    auto split = [](const std::string& s) {
        std::vector<std::string> parts;
        std::stringstream ss(s);
        std::string item;
        while (std::getline(ss, item, ','))
            parts.push_back(item);
        return parts;
    };
    auto a = split(found), b = split(expected);
    // Lists of different length never match, so "1,1" does not pass for "1,1,1".
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        double x, y;
        // The tolerance is absolute, not relative: 2.00004 matches 2 and 2.001 does not. One part
        // that is no number fails the comparison, since the texts already differ.
        if (!ParseNumber(a[i], x) || !ParseNumber(b[i], y) || std::fabs(x - y) > 1e-4) return false;
    }
    return true;
}

// Brings a JSON value to the form a command line gives it in: a string loses its quotes and
// escapes, an array its brackets ("[1,2]" becomes "1,2", which ValuesMatch can split), and a
// number or boolean passes through unchanged.
std::string Unquote(const std::string& json) {
    if (json.size() >= 2 && json.front() == '"' && json.back() == '"') {
        std::string out;
        for (size_t i = 1; i + 1 < json.size(); ++i) {
            // The bound keeps the closing quote from being taken as an escaped character; a
            // backslash directly before it is copied as it stands.
            if (json[i] == '\\' && i + 2 < json.size()) {
                ++i;
                out += json[i] == 'n' ? '\n' : json[i];
            } else {
                out += json[i];
            }
        }
        return out;
    }
    if (json.size() >= 2 && json.front() == '[' && json.back() == ']') return json.substr(1, json.size() - 2);
    return json;
}

// Editors on some systems start a UTF-8 file with EF BB BF; it is not part of the first command.
void SkipByteOrderMark(std::string& line) {
    // Searching backwards from position 0 tests the start of the line only. Left in place, the
    // three bytes would become part of the first word, and that command would be reported as
    // unknown.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
}

} // namespace

// Without `record` the log pointer stays null, and `log` and `expect-log` fail with a message
// until Record has run.
Driver::Driver(GameApp& app, bool record) : app_(app) {
    if (record) Record();
}

void Driver::Record() {
    // A second call must not add another sink: the destructor removes only the one that log_
    // points to.
    if (log_) return;
    // The capture is bounded to kMaxLogLines, so a long run that never reads its log does not grow
    // without limit; Log and ExpectLog report how many lines were dropped.
    log_ = std::make_shared<Engine::LogCapture>(kMaxLogLines);
    Engine::Debug::AddSink(log_);
    app_.SetRecording(true);
}

// Removes the same sink Record added; otherwise the capture would stay registered with Debug after
// its only reader is gone.
Driver::~Driver() {
    if (log_) Engine::Debug::RemoveSink(log_);
}

// Quotes count only at the start of a word: `press "Play now"` gives two words, while `a"b c"`
// gives `a"b` and `c"`. An empty pair of quotes gives an empty word, which is how an empty
// argument is written. On failure `words` holds what was read before the open quote, so callers
// must look at the result first.
bool Driver::Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // Carriage returns count as blanks, so scripts with CRLF line ends do not carry one into
        // their last word.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Only `\"` and `\\` are escapes. A backslash before anything else is kept, so
                // "C:\temp" needs no doubling.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            // Quoted text must close on its own line, since the text is handed over one line at a
            // time.
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The two numbers in a row are the fewest and the most arguments. Execute holds a command to them
// before its handler runs, so handlers index w[1] up to the minimum unchecked and test the size
// only for optional ones. The table is static, so the pointers FindCommand returns stay valid.
// `ads`, `ad-ready` and `ad-close` share one handler.
std::span<const DriverCommand> Driver::Commands() {
    // Adding a command is one row here; the parser, `help` and --help read only this table.
    static const DriverCommand table[] = {
        {"frames", 0, 1, "[N]", "run N frames (default 1, at most 10000000) of the frame time",
         &Call<&Driver::Frames>, false},
        {"dt", 1, 1, "S", "set the frame time: 0.000001 s to 1 s (default 1/60)", &Call<&Driver::SetDt>},
        {"wait", 1, 1, "S", "run frames until S seconds of real time have passed (at most 86400)",
         &Call<&Driver::WaitReal>, false},
        {"press", 1, 1, "NAME", "press the active button named or bound to NAME, through the hit test",
         &Call<&Driver::Press>, false},
        {"press-label", 1, 1, "TEXT", "press the active button whose own or child text is TEXT",
         &Call<&Driver::PressLabel>, false},
        {"tap", 2, 2, "X Y", "pointer down and up at top-left pixel X, Y (0 to 16384 each)",
         &Call<&Driver::Tap>},
        {"key", 1, 1, "K", "key K down for one frame, then up", &Call<&Driver::Key>},
        {"pad", 1, 1, "BUTTON",
         "game controller BUTTON (A B X Y Up Down Left Right Start) down for one frame, then up; answers "
         "the button the focus is on after it",
         &Call<&Driver::Pad>},
        {"hold", 2, 2, "K S", "key K held down for S seconds of real time (at most 86400)",
         &Call<&Driver::Hold>},
        {"look", 2, 2, "DX DY", "pointer / look movement by DX, DY pixels (-16384 to 16384 each)",
         &Call<&Driver::Look>},
        {"stick", 3, 3, "DX DY S",
         "a finger on the touch stick pushed by DX right, DY forward (-1 to 1 each) for S seconds",
         &Call<&Driver::Stick>, false},
        {"look-at", 1, 1, "NAME",
         "turn the first-person view onto NAME, as one look movement, then one frame", &Call<&Driver::LookAt>,
         false},
        {"walk-to", 1, 2, "NAME [M]",
         "walk the first-person player along the walkable surface (W held) until within M metres of "
         "NAME (default 0.35, 0 to 100)",
         &Call<&Driver::WalkTo>, false},
        {"type", 2, 2, "NAME TEXT", "give the input field named or bound to NAME the text TEXT",
         &Call<&Driver::Type>},
        {"get", 1, 1, "NAME", "read an object", &Call<&Driver::Get>},
        {"expect", 3, 3, "NAME FIELD VALUE", "fail unless `get NAME` gives FIELD = VALUE",
         &Call<&Driver::Expect>},
        {"state", 0, 0, "", "read the game state", &Call<&Driver::State>},
        {"expect-state", 2, 2, "FIELD VALUE", "fail unless `state` gives FIELD = VALUE",
         &Call<&Driver::ExpectState>},
        {"set-pref", 2, 2, "KEY VALUE", "store VALUE under KEY (an integer when it reads as one)",
         &Call<&Driver::SetPref>},
        {"expect-pref", 2, 2, "KEY VALUE", "fail unless KEY holds VALUE (`absent` for a missing key)",
         &Call<&Driver::ExpectPref>},
        {"prefs", 0, 0, "", "every stored key and value", &Call<&Driver::Prefs>},
        {"log", 0, 0, "", "the log lines written since the last `log` or `expect-log`", &Call<&Driver::Log>},
        {"expect-log", 1, 1, "TEXT", "fail unless a log line since the last read contains TEXT",
         &Call<&Driver::ExpectLog>},
        {"played", 0, 0, "", "sound clips started since the last `played`", &Call<&Driver::Played>},
        {"ads", 0, 0, "", "adverts shown since the last `ads`", &Call<&Driver::Adverts>},
        {"ad-ready", 2, 2, "NET BOOL", "make advert network A or B ready or not", &Call<&Driver::Adverts>},
        {"ad-close", 0, 0, "", "close the advert being shown, as its close button does",
         &Call<&Driver::Adverts>},
        {"tree", 0, 1, "[NAME]", "the object hierarchy, all or under NAME", &Call<&Driver::Tree>},
        {"remove", 1, 1, "NAME",
         "remove an object (active or not) and its children, then one frame: content faults on purpose",
         &Call<&Driver::Remove>},
        {"screenshot", 1, 1, "FILE", "save the current frame as PNG", &Call<&Driver::Screenshot>},
        {"help", 0, 1, "[NAME]", "the commands, or one command, with their arguments", &Call<&Driver::Help>},
        {"quit", 0, 0, "", "end the run", &Call<&Driver::Quit>},
    };
    return table;
}

// The match is exact, case included. Null for an unknown name, which Validate turns into the error
// text.
const DriverCommand* Driver::FindCommand(std::string_view name) {
    for (const DriverCommand& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

namespace {
std::string Usage(const DriverCommand& c) {
    return c.arguments.empty() ? std::string(c.name) : std::string(c.name) + " " + std::string(c.arguments);
}
} // namespace

// Takes two passes over the table: the first finds the widest usage, the second pads the others to
// it.
std::string Driver::CommandList() {
    size_t width = 0;
    for (const DriverCommand& c : Commands())
        width = std::max(width, Usage(c).size());
    std::string out;
    for (const DriverCommand& c : Commands()) {
        std::string usage = Usage(c);
        // The count cannot go below 2, because `width` is the largest usage. With a widest usage
        // of 15 characters, one of 4 gets 13 blanks, and its help starts in the same column.
        out += "  " + usage + std::string(width + 2 - usage.size(), ' ') + std::string(c.help) + "\n";
    }
    return out;
}

// Returns empty text when the words may be run. It reads only the command table and never the
// world, which is what lets RunScript check a script before its first command has any effect.
std::string Driver::Validate(const std::vector<std::string>& words) {
    if (words.empty()) return {};
    const DriverCommand* c = FindCommand(words[0]);
    if (!c) return "unknown command '" + words[0] + "'";
    int args = static_cast<int>(words.size()) - 1;
    if (args < c->minArgs || args > c->maxArgs) {
        // The wording follows the row: `key` alone gives "takes 1 argument, got 0 (key K)", while
        // `walk-to` with three gives "takes 1 to 2 arguments, got 3 (walk-to NAME [M])".
        std::string want = c->minArgs == c->maxArgs
                               ? std::to_string(c->minArgs)
                               : std::to_string(c->minArgs) + " to " + std::to_string(c->maxArgs);
        return "command '" + words[0] + "' takes " + want + " argument" + (want == "1" ? "" : "s") +
               ", got " + std::to_string(args) + " (" + Usage(*c) + ")";
    }
    return {};
}

// The quit request is tested before each frame, so fewer frames than asked may run, and none once
// the game has asked to quit. A count of 0 runs nothing.
void Driver::RunFrames(long long count) {
    for (long long i = 0; i < count && !app_.world().QuitRequested(); ++i)
        app_.world().Frame(app_.frameTime);
}

// No words at all count as success. An exception derived from std::exception becomes an ordinary
// failure carrying the command's name, so one bad command does not end a drive session.
CommandResult Driver::Execute(const Words& w) {
    if (w.empty()) return {};
    if (std::string v = Validate(w); !v.empty()) return CommandResult::Fail(v);
    try {
        // The lookup cannot give null here, because Validate has just found the same name.
        return FindCommand(w[0])->run(*this, w);
    } catch (const std::exception& e) {
        return CommandResult::Fail("'" + w[0] + "' failed: " + e.what());
    }
}

// The words go on whole, command name included, because three commands arrive here and only w[0]
// tells them apart.
CommandResult Driver::Adverts(const Words& w) {
    return AdvertCommand(app_.world(), w, [this] { RunFrames(1); });
}

CommandResult Driver::Screenshot(const Words& w) {
    // The window's renderer, or (headless) an offscreen one made now; the frame is drawn afresh.
    std::string why;
    Engine::Renderer* renderer = Engine::Renderer::Acquire(why);
    if (!renderer) return CommandResult::Fail("screenshot: no renderer is available: " + why);
    if (!renderer->Screenshot(app_.world(), w[1], why)) return CommandResult::Fail("screenshot: " + why);
    return {};
}

CommandResult Driver::Remove(const Words& w) {
    // A fault injected on purpose: whatever refers to the object now finds it gone, as after a broken
    // content build. The removal happens at the end of the frame that follows, as any removal does.
    Engine::GameObject* go = FindObject(w[1], true);
    if (!go) return CommandResult::Fail("remove: no object named '" + w[1] + "'");
    CommandResult r;
    // The name is read before the frame below runs, since `go` may no longer be used once the
    // removal has taken place.
    r.fields = JsonObject().Str("name", go->name);
    app_.world().Destroy(go);
    RunFrames(1);
    return r;
}

CommandResult Driver::Help(const Words& w) {
    // The opening bracket doubles as the test for an empty list: a length of 1 means nothing has
    // been added yet.
    std::string list = "[";
    for (const DriverCommand& c : Commands()) {
        if (w.size() > 1 && c.name != w[1]) continue;
        if (list.size() > 1) list += ",";
        list += JsonObject().Str("name", c.name).Str("usage", Usage(c)).Str("help", c.help).Build();
    }
    // Only a name that matched no row can leave the list empty, so w[1] is sure to exist when the
    // message uses it.
    if (list.size() == 1) return CommandResult::Fail("help: unknown command '" + w[1] + "'");
    CommandResult r;
    r.fields.Raw("commands", list + "]");
    return r;
}

CommandResult Driver::Quit(const Words&) {
    CommandResult r;
    // Only raises a flag: RunScript and RunDrive act on it after the command has been answered.
    r.quit = true;
    return r;
}

CommandResult Driver::Frames(const Words& w) {
    // The preset 1 stands when no count is given. A count of 0 is allowed and reads the frame
    // number without moving the game on.
    long long n = 1;
    if (w.size() > 1)
        if (std::string e = ReadInteger("frames", "a frame count", w[1], 0, DriverLimits::kMaxFrames, n);
            !e.empty())
            return CommandResult::Fail(e);
    RunFrames(n);
    CommandResult r;
    // This is the world's running frame number, not the number of frames this command ran.
    r.fields.Num("frame", app_.world().time().frameCount);
    return r;
}

CommandResult Driver::SetDt(const Words& w) {
    double dt;
    if (std::string e =
            ReadNumber("dt", "seconds", w[1], DriverLimits::kMinFrameTime, DriverLimits::kMaxFrameTime, dt);
        !e.empty())
        return CommandResult::Fail(e);
    // The value stays for later commands: `wait`, `hold`, `stick` and `walk-to` turn their seconds
    // into frames with it.
    app_.frameTime = dt;
    return {};
}

CommandResult Driver::WaitReal(const Words& w) {
    double s;
    long long frames;
    if (std::string e = ReadNumber("wait", "seconds", w[1], 0, DriverLimits::kMaxSeconds, s); !e.empty())
        return CommandResult::Fail(e);
    Engine::World& world = app_.world();
    if (std::string e = FramesFor("wait", s, app_.frameTime, world.time().maximumDeltaTime, frames);
        !e.empty())
        return CommandResult::Fail(e);
    // Real time is summed frame by frame; the count bounds the loop where rounding would not.
    double until = world.time().realtime + s - 1e-9;
    // The tiny allowance in `until` keeps rounding from costing an extra frame: with `wait 1`, a
    // sum of 0.9999999999 s already counts as done. The `<=` grants one frame beyond the computed
    // count, for when the sum falls just short of it.
    for (long long i = 0; i <= frames && world.time().realtime < until && !world.QuitRequested(); ++i)
        world.Frame(app_.frameTime);
    CommandResult r;
    r.fields.Num("frame", world.time().frameCount);
    return r;
}

// Null when nothing matches. The handlers here that look up an object through this ask for
// inactive ones too, so a hidden object can be read, and `expect NAME active false` can be asked
// of it.
Engine::GameObject* Driver::FindObject(std::string_view nameOrPath, bool includeInactive) const {
    // An active match wins over a hidden one of the same name.
    if (Engine::GameObject* go = app_.world().Find(nameOrPath)) return go;
    return includeInactive ? app_.world().Find(nameOrPath, true) : nullptr;
}

JsonObject Driver::Describe(Engine::GameObject* go) const {
    // The path is built from the object upwards, each parent put in front, giving for example
    // "Menu/Panel/Play".
    std::string path = go->name;
    for (Engine::Transform* t = go->transform().Parent(); t; t = t->Parent())
        path = t->gameObject()->name + "/" + path;
    JsonObject o;
    o.Str("name", go->name).Str("path", path).Bool("active", go->ActiveInHierarchy());
    DescribeUi(go, o);
    auto vec = [](const Engine::Vector3& v) { return "[" + VectorText(v) + "]"; };
    // Scale is the object's local value, so a scaled parent does not show in it.
    o.Raw("scale", vec(go->transform().localScale));
    o.Raw("position", vec(go->transform().Position()));
    o.Raw("rotation", vec(EulerDegrees(go->transform().Rotation())));
    o.Raw("forward", vec(go->transform().Forward()));
    return o;
}

CommandResult Driver::Get(const Words& w) {
    Engine::GameObject* go = FindObject(w[1], true);
    if (!go) return CommandResult::Fail("get: no object named '" + w[1] + "'");
    CommandResult r;
    r.fields = Describe(go);
    return r;
}

CommandResult Driver::Expect(const Words& w) {
    Engine::GameObject* go = FindObject(w[1], true);
    const std::string& field = w[2];
    const std::string& want = w[3];
    if (!go) {
        // A missing object satisfies this one expectation only; for any other field or value it is
        // a failure.
        if (field == "active" && want == "false") return {}; // gone counts as not shown
        return CommandResult::Fail("expected " + w[1] + " " + field + " = " + want +
                                   ", found no object named '" + w[1] + "'");
    }
    std::string found;
    // ReadField has the first say, and the names below are tried only when it does not know the
    // field. A field added here under a name it already answers would never be reached.
    if (!ReadField(go, field, found)) {
        if (field == "scale") {
            found = VectorText(go->transform().localScale);
        } else if (field == "position") {
            found = VectorText(go->transform().Position());
        } else if (field == "rotation") {
            found = VectorText(EulerDegrees(go->transform().Rotation()));
            // An angle may be written in more than one way, so a whole-turn match is accepted
            // before the plain comparison, which would refuse -90 for 270.
            if (AnglesMatch(found, want)) return {};
        } else if (field == "forward") {
            found = VectorText(go->transform().Forward());
        } else if (field == "active") {
            // This asks about the parents too: an object switched on under a hidden parent gives
            // "false".
            found = go->ActiveInHierarchy() ? "true" : "false";
        } else if (field == "name") {
            found = go->name;
        } else {
            return CommandResult::Fail("expected " + w[1] + " " + field + " = " + want +
                                       ", found no field '" + field + "' on it");
        }
    }
    if (!ValuesMatch(found, want))
        return CommandResult::Fail("expected " + w[1] + " " + field + " = " + want + ", found " + found);
    return {};
}

// State prints these fields and ExpectState searches them, so a field added here can be both read
// and expected.
JsonObject Driver::StateFields() const {
    const Engine::World& world = app_.world();
    JsonObject o;
    o.Str("scene", world.ActiveSceneName()).Num("timeScale", world.time().timeScale);
    MainGame::GameManager* gm = MainGame::GameManager::Instance.Get();
    // With no game manager both fields are still present and read 0, so a 0 alone does not show
    // that a manager exists.
    o.Num("gameMode", gm ? gm->GameMode : 0).Num("selectedLevel", gm ? gm->SelectedLevel : 0);
    o.Num("frame", world.time().frameCount)
        .Num("time", world.time().time)
        .Num("realtime", world.time().realtime);
    return o;
}

CommandResult Driver::State(const Words&) {
    CommandResult r;
    r.fields = StateFields();
    return r;
}

// Works on the JSON text that `state` would print, so it needs no list of field names of its own.
CommandResult Driver::ExpectState(const Words& w) {
    std::string json = StateFields().Build();
    // The quotes and colon make the key exact: `"time":` is not found inside `"timeScale":` or
    // `"realtime":`.
    std::string key = "\"" + w[1] + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) return CommandResult::Fail("expect-state: no state field '" + w[1] + "'");
    size_t start = at + key.size();
    // A quoted value runs up to and including its closing quote, which Unquote then takes off. Any
    // other value ends before the next comma or the closing brace: from `"timeScale":1,` the text
    // is "1".
    size_t end = json[start] == '"' ? json.find('"', start + 1) + 1 : json.find_first_of(",}", start);
    std::string found = Unquote(json.substr(start, end - start));
    if (!ValuesMatch(found, w[2]))
        return CommandResult::Fail("expected state " + w[1] + " = " + w[2] + ", found " + found);
    return {};
}

CommandResult Driver::SetPref(const Words& w) {
    long long n;
    // An integer too wide for the store ends in an error and does not fall back to a string:
    // 5000000000 stores nothing. Text that is no integer is stored as a string.
    if (ParseInteger(w[2], n)) {
        // The store keeps the game's integers as 32-bit values; a wider one is refused, not wrapped.
        if (n < INT32_MIN || n > INT32_MAX)
            return CommandResult::Fail("set-pref: the integer " + w[2] + " is outside the stored range " +
                                       std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX));
        app_.store().SetInt(w[1], static_cast<int>(n));
    } else {
        app_.store().SetString(w[1], w[2]);
    }
    // Answered ok only once the value is in the file; the store keeps trying meanwhile.
    if (std::string why = app_.store().Unsaved(w[1]); !why.empty())
        return CommandResult::Fail("set-pref: '" + w[1] +
                                   "' is kept for this session but not saved yet: " + why);
    return {};
}

// The comparison is exact text, without the tolerance `expect` has: a stored integer 3 matches "3"
// but not "3.0" or "03".
CommandResult Driver::ExpectPref(const Words& w) {
    std::string found = "absent";
    for (auto& [key, value] : app_.store().All()) {
        if (key != w[1]) continue;
        if (auto* i = std::get_if<int64_t>(&value))
            found = std::to_string(*i);
        else
            found = std::get<std::string>(value);
    }
    if (found != w[2])
        return CommandResult::Fail("expected pref " + w[1] + " = " + w[2] + ", found " + found);
    return {};
}

CommandResult Driver::Prefs(const Words&) {
    JsonObject prefs;
    for (auto& [key, value] : app_.store().All()) {
        // The stored type shows in the answer: an integer is added as a number and anything else
        // as a string, so 3 and "3" can be told apart.
        if (auto* i = std::get_if<int64_t>(&value))
            prefs.Num(key, *i);
        else
            prefs.Str(key, std::get<std::string>(value));
    }
    CommandResult r;
    r.fields.Raw("prefs", prefs.Build());
    return r;
}

// Taking the lines empties the capture, so `log` and `expect-log` share one reading position: what
// one has read, the other no longer finds.
CommandResult Driver::Log(const Words&) {
    if (!log_) return CommandResult::Fail("log: this run keeps no log for the driver");
    std::string lines = "[";
    bool first = true;
    for (auto& line : log_->Take()) {
        if (!first) lines += ",";
        first = false;
        lines += JsonString(line.text);
    }
    CommandResult r;
    r.fields.Raw("lines", lines + "]");
    // Only the newest lines are kept; say how many older ones went.
    if (size_t dropped = log_->TakeDropped()) r.fields.Num("dropped", dropped);
    return r;
}

CommandResult Driver::ExpectLog(const Words& w) {
    if (!log_) return CommandResult::Fail("expect-log: this run keeps no log for the driver");
    // Every waiting line is taken, even those after a match. With lines A and B waiting,
    // `expect-log A` passes and an `expect-log B` straight after it fails unless B is logged
    // again. To check both, read them with `log`.
    auto lines = log_->Take();
    // The dropped count is taken before the search, so it is used up together with its lines even
    // when a match returns early.
    size_t dropped = log_->TakeDropped();
    for (auto& line : lines)
        if (line.text.find(w[1]) != std::string::npos) return {};
    // The newest line is quoted as a hint of how far the game got; the error also says how many
    // lines were searched.
    std::string found = lines.empty() ? "no lines" : "last line '" + lines.back().text + "'";
    return CommandResult::Fail("expected a log line containing '" + w[1] + "', found " + found + " (" +
                               std::to_string(lines.size()) + " since the last read" +
                               (dropped ? ", " + std::to_string(dropped) + " older ones dropped" : "") + ")");
}

CommandResult Driver::Played(const Words&) {
    std::string clips = "[";
    bool first = true;
    size_t dropped = 0;
    for (auto& e : TakePlayed(app_.world(), dropped)) {
        if (!first) clips += ",";
        first = false;
        // The entries are joined without quoting, so TakePlayed has to deliver each one as a
        // finished JSON value.
        clips += e;
    }
    CommandResult r;
    r.fields.Raw("clips", clips + "]");
    if (dropped) r.fields.Num("dropped", dropped);
    return r;
}

// Calls itself for each child, so the JSON nests as the objects do.
std::string Driver::TreeJson(Engine::GameObject* go) const {
    JsonObject o;
    // This is the object's own switch, unlike the `active` of `get`: a node may read true here
    // while a parent further up hides it.
    o.Str("name", go->name).Bool("active", go->ActiveSelf());
    DescribeUiForTree(go, o);
    std::string children;
    for (Engine::Transform* t : go->transform().Children()) {
        if (!children.empty()) children += ",";
        children += TreeJson(t->gameObject());
    }
    // A node without children has no `children` field at all, so a reader must not count on an
    // empty array.
    if (!children.empty()) o.Raw("children", "[" + children + "]");
    return o.Build();
}

CommandResult Driver::Tree(const Words& w) {
    std::string nodes;
    if (w.size() > 1) {
        Engine::GameObject* go = FindObject(w[1], true);
        if (!go) return CommandResult::Fail("tree: no object named '" + w[1] + "'");
        nodes = TreeJson(go);
    } else {
        Engine::World& world = app_.world();
        // Both uses append to the same `nodes`, so the comma test also holds across scenes, and a
        // scene without roots leaves no stray comma.
        auto add = [&](const Engine::Scene& s) {
            for (Engine::GameObject* r : s.roots) {
                if (!nodes.empty()) nodes += ",";
                nodes += TreeJson(r);
            }
        };
        for (auto& s : world.LoadedScenes())
            add(*s);
        // The persistent scene is added separately, after the loaded ones.
        add(world.PersistentScene());
    }
    CommandResult r;
    r.fields.Raw("tree", "[" + nodes + "]");
    return r;
}

CommandResult Driver::Press(const Words& w) {
    return PressBy(w, false);
}

CommandResult Driver::PressLabel(const Words& w) {
    return PressBy(w, true);
}

// PressButton fills in `name`, so the answer tells which object was pressed; with `press-label`
// the caller knew only its text. Frames run through the callback, which keeps RunFrames' quit
// check.
CommandResult Driver::PressBy(const Words& w, bool byLabel) {
    std::string name;
    std::string error = PressButton(app_.world(), w[1], byLabel, name, [this] { RunFrames(1); });
    if (!error.empty()) return CommandResult::Fail(error);
    CommandResult r;
    r.fields.Str("name", name);
    return r;
}

CommandResult Driver::Tap(const Words& w) {
    double x, y;
    // Pairs each word with the variable it fills. Both numbers are checked before the pointer
    // moves, so a bad Y does not leave half a tap behind.
    for (auto [word, out] : {std::pair{&w[1], &x}, std::pair{&w[2], &y}})
        if (std::string e = ReadNumber("tap", "a pixel", *word, 0, DriverLimits::kMaxPixels, *out);
            !e.empty())
            return CommandResult::Fail(e);
    TapAt(app_.world(), static_cast<float>(x), static_cast<float>(y), [this] { RunFrames(1); });
    return {};
}

CommandResult Driver::Key(const Words& w) {
    // The -1 takes the place of a frame count and asks for a plain key press; Hold passes a real
    // count instead.
    std::string error = PressKey(app_.world(), w[1], -1, [this](long long n) { RunFrames(n); });
    if (!error.empty()) return CommandResult::Fail(error);
    return {};
}

CommandResult Driver::Pad(const Words& w) {
    Engine::PadButton button;
    if (!Engine::ParsePadButton(w[1], button))
        return CommandResult::Fail("pad: unknown button '" + w[1] + "' (A B X Y Up Down Left Right Start)");
    // A pad button goes in as the key it is bound to by name, so it takes the same route through
    // PressKey as the `key` command.
    std::string error = PressKey(app_.world(), Engine::KeyName(Engine::PadKey(button)), -1,
                                 [this](long long n) { RunFrames(n); });
    if (!error.empty()) return CommandResult::Fail(error);
    CommandResult r;
    const auto* ui = app_.world().GetSystem<Engine::UiEventSystem>();
    // Read after the press, so it shows where the press moved the focus. The answer is an empty
    // name when there is no UI event system or nothing has the focus.
    const Engine::Button* focus = ui ? ui->Focused() : nullptr;
    r.fields.Str("focus", focus ? focus->gameObject()->name : "");
    return r;
}

CommandResult Driver::Hold(const Words& w) {
    double seconds;
    long long frames;
    if (std::string e = ReadNumber("hold", "seconds", w[2], 0, DriverLimits::kMaxSeconds, seconds);
        !e.empty())
        return CommandResult::Fail(e);
    if (std::string e =
            FramesFor("hold", seconds, app_.frameTime, app_.world().time().maximumDeltaTime, frames);
        !e.empty())
        return CommandResult::Fail(e);
    // At least one frame, so that `hold W 0` still holds the key for a frame the game can see.
    std::string error =
        PressKey(app_.world(), w[1], std::max(1LL, frames), [this](long long n) { RunFrames(n); });
    if (!error.empty()) return CommandResult::Fail(error);
    return {};
}

CommandResult Driver::Look(const Words& w) {
    double dx, dy;
    for (auto [word, out] : {std::pair{&w[1], &dx}, std::pair{&w[2], &dy}})
        if (std::string e = ReadNumber("look", "pixels", *word, -DriverLimits::kMaxPixels,
                                       DriverLimits::kMaxPixels, *out);
            !e.empty())
            return CommandResult::Fail(e);
    // The movement is only queued here; the frame that follows delivers it, so the view has turned
    // by the time the command answers.
    QueueLook(app_.world(), static_cast<float>(dx), static_cast<float>(dy));
    RunFrames(1);
    return {};
}

// A thumb on the first-person touch stick: down in the stick's zone, pushed, held, lifted, through the
// same pointer a finger drives.
CommandResult Driver::Stick(const Words& w) {
    double dx, dy, seconds;
    for (auto [word, out] : {std::pair{&w[1], &dx}, std::pair{&w[2], &dy}})
        if (std::string e = ReadNumber("stick", "a push", *word, -1, 1, *out); !e.empty())
            return CommandResult::Fail(e);
    if (std::string e = ReadNumber("stick", "seconds", w[3], 0, DriverLimits::kMaxSeconds, seconds);
        !e.empty())
        return CommandResult::Fail(e);
    long long frames;
    if (std::string e =
            FramesFor("stick", seconds, app_.frameTime, app_.world().time().maximumDeltaTime, frames);
        !e.empty())
        return CommandResult::Fail(e);
    // The stick must exist and be enabled. This is checked before any input is queued, so a
    // failure leaves no finger down.
    Engine::TouchControls* touch = app_.world().FindObjectOfType<Engine::TouchControls>();
    if (!touch || !touch->IsActiveAndEnabled())
        return CommandResult::Fail("stick: no touch stick in the scene");
    Engine::InputSystem& input = Engine::Input::System(app_.world());
    const Engine::ScreenSize screen = input.Screen();
    const float h = static_cast<float>(screen.height);
    // The finger lands in the middle of the stick zone's width, at 0.3 of the screen height. On a
    // 1920 by 1080 screen with a zone width of 0.5 that is x 480, y 324.
    const Engine::Vector2 origin{static_cast<float>(screen.width) * touch->stickZoneWidth / 2, h * 0.3f};
    // The radius is a fraction of the screen height, so 0.1 on a height of 1080 makes a full push
    // 108 pixels.
    const float radius = touch->stickRadius * h;
    input.QueuePointerMove(origin);
    input.QueueMouseDown(0);
    // The press gets a frame of its own at the origin. Without it the press and the push would
    // reach the game together, and the push is meant as an offset from where the finger went down.
    RunFrames(1);
    // Each axis is scaled alone: 1 0 moves the finger one radius to the right, while 1 1 moves it
    // about 1.41 radii along the diagonal.
    input.QueuePointerMove(origin + Engine::Vector2{static_cast<float>(dx), static_cast<float>(dy)} * radius);
    RunFrames(std::max(1LL, frames));
    // The finger is lifted and one more frame run, so the release has reached the game before the
    // next command starts.
    input.QueueMouseUp(0);
    RunFrames(1);
    return {};
}

CommandResult Driver::LookAt(const Words& w) {
    Engine::GameObject* go = FindObject(w[1], true);
    if (!go) return CommandResult::Fail("look-at: no object named '" + w[1] + "'");
    CommandResult r;
    // The fields are filled in place, and on an error they are dropped with `r`: a failed command
    // answers with its error alone.
    if (std::string e = LookAtObject(
            app_.world(), *go, [this] { RunFrames(1); }, r.fields);
        !e.empty())
        return CommandResult::Fail(e);
    return r;
}

CommandResult Driver::WalkTo(const Words& w) {
    // Used when no distance is given; ReadNumber replaces it only after checking the range 0 to
    // 100.
    double metres = kArriveMetres;
    if (w.size() > 2)
        if (std::string e = ReadNumber("walk-to", "metres", w[2], 0, 100, metres); !e.empty())
            return CommandResult::Fail(e);
    long long frames;
    // The time allowed for a walk, kWalkSeconds, is turned into frames at the present frame time,
    // so the frame limit handed on follows an earlier `dt`.
    if (std::string e =
            FramesFor("walk-to", kWalkSeconds, app_.frameTime, app_.world().time().maximumDeltaTime, frames);
        !e.empty())
        return CommandResult::Fail(e);
    Engine::GameObject* go = FindObject(w[1], true);
    if (!go) return CommandResult::Fail("walk-to: no object named '" + w[1] + "'");
    CommandResult r;
    std::string e = WalkToObject(
        app_.world(), *go, static_cast<float>(metres), frames, [this] { RunFrames(1); }, r.fields);
    if (!e.empty()) return CommandResult::Fail(e);
    return r;
}

CommandResult Driver::Type(const Words& w) {
    std::string error = TypeInto(app_.world(), w[1], w[2]);
    if (!error.empty()) return CommandResult::Fail(error);
    // One frame lets the game react to the text before the next command; a failed `type` runs
    // none.
    RunFrames(1);
    return {};
}

// Returns 0 when the script ran to its end or to a quit, 1 when a command failed, and 2 when the
// script could not be read or parsed, in which case no command has run.
int Driver::RunScript(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Some systems open a folder as a file and then read nothing from it, which would pass as an
    // empty script. With the error code, a missing path does not throw here but falls through to
    // the message below.
    if (std::filesystem::is_directory(path, ec)) {
        err << path << ": is a folder, not a script\n";
        return 2;
    }
    std::ifstream file(path);
    if (!file) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    std::vector<std::pair<int, std::vector<std::string>>> script;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // The number is raised before any line is skipped, so blank lines and comments count and
        // messages name the line an editor shows.
        if (++number == 1) SkipByteOrderMark(line);
        std::vector<std::string> words;
        std::string error;
        size_t start = line.find_first_not_of(" \t\r");
        // A `#` starts a comment only as the first character after blanks; further along it
        // belongs to a word.
        if (start == std::string::npos || line[start] == '#') continue;
        if (!Tokenize(line, words, error)) {
            err << path << ":" << number << ": " << error << "\n";
            return 2;
        }
        if (std::string v = Validate(words); !v.empty()) {
            err << path << ":" << number << ": " << v << "\n";
            return 2;
        }
        script.emplace_back(number, std::move(words));
    }
    for (auto& [lineNo, words] : script) {
        CommandResult r = Execute(words);
        if (!r.ok) {
            err << path << ":" << lineNo << ": " << r.error << "\n";
            return 1;
        }
        // A row can keep its fields out of script output through printInScript; RunDrive prints
        // them regardless.
        if (!r.fields.Empty() && FindCommand(words[0])->printInScript) out << r.fields.Build() << "\n";
        // A quit, from the command or from the game itself, ends the script as a success, and the
        // remaining lines do not run.
        if (r.quit || app_.world().QuitRequested()) break;
    }
    return 0;
}

// Writes one line of JSON for each command line, a faulty one included. Blank lines and comments
// get no answer, so a caller must not wait for one. The return value is 0 even when commands
// failed: failures show only in the answers.
int Driver::RunDrive(std::istream& in, std::ostream& out) {
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        if (first) SkipByteOrderMark(line);
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::vector<std::string> words;
        std::string error;
        CommandResult r;
        if (!Tokenize(line, words, error))
            r = CommandResult::Fail(error);
        else
            r = Execute(words);
        if (r.ok) {
            std::string body = r.fields.Build();
            // The outer braces of the fields are cut off and the rest joined to the answer:
            // {"frame":12} becomes {"ok":true,"frame":12}.
            out << "{\"ok\":true" << (r.fields.Empty() ? "" : "," + body.substr(1, body.size() - 2)) << "}\n";
        } else {
            out << "{\"ok\":false,\"error\":" << JsonString(r.error) << "}\n";
        }
        // A program at the other end of a pipe may wait for this answer before it sends its next
        // line; left in the buffer, both sides would wait for each other.
        out.flush();
        // Tested after the answer is written, so `quit` too gets its {"ok":true}.
        if (r.quit || app_.world().QuitRequested()) break;
    }
    return 0;
}

} // namespace App
