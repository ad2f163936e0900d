#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/DriverAds.h"
#include "app/DriverUi.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "state/GameManager.h"

namespace App {

namespace {

struct CommandSpec {
    int minArgs;
    int maxArgs;
};

const std::map<std::string, CommandSpec, std::less<>>& Commands() {
    static const std::map<std::string, CommandSpec, std::less<>> commands = {
        {"frames", {0, 1}},      {"dt", {1, 1}},           {"wait", {1, 1}},       {"press", {1, 1}},
        {"press-label", {1, 1}}, {"tap", {2, 2}},          {"key", {1, 1}},        {"hold", {2, 2}},
        {"look", {2, 2}},        {"type", {2, 2}},         {"get", {1, 1}},        {"expect", {3, 3}},
        {"state", {0, 0}},       {"expect-state", {2, 2}}, {"set-pref", {2, 2}},   {"expect-pref", {2, 2}},
        {"prefs", {0, 0}},       {"log", {0, 0}},          {"expect-log", {1, 1}}, {"played", {0, 0}},
        {"ads", {0, 0}},         {"ad-ready", {2, 2}},     {"ad-close", {0, 0}},   {"tree", {0, 1}},
        {"screenshot", {1, 1}},  {"quit", {0, 0}},
    };
    return commands;
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Numbers compare within 1e-4; lists of numbers ("1,1,1") element by element; everything else exactly.
bool ValuesMatch(const std::string& found, const std::string& expected) {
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
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        double x, y;
        if (!ParseDouble(a[i], x) || !ParseDouble(b[i], y) || std::fabs(x - y) > 1e-4) return false;
    }
    return true;
}

std::string Unquote(const std::string& json) {
    if (json.size() >= 2 && json.front() == '"' && json.back() == '"') {
        std::string out;
        for (size_t i = 1; i + 1 < json.size(); ++i) {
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

} // namespace

Driver::Driver(GameApp& app) : app_(app), log_(std::make_shared<Engine::LogCapture>()) {
    Engine::Debug::AddSink(log_);
}

Driver::~Driver() {
    Engine::Debug::RemoveSink(log_);
}

bool Driver::Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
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

std::string Driver::Validate(const std::vector<std::string>& words) {
    if (words.empty()) return {};
    auto it = Commands().find(words[0]);
    if (it == Commands().end()) return "unknown command '" + words[0] + "'";
    int args = static_cast<int>(words.size()) - 1;
    if (args < it->second.minArgs || args > it->second.maxArgs) {
        std::string want =
            it->second.minArgs == it->second.maxArgs
                ? std::to_string(it->second.minArgs)
                : std::to_string(it->second.minArgs) + " to " + std::to_string(it->second.maxArgs);
        return "command '" + words[0] + "' takes " + want + " argument" + (want == "1" ? "" : "s") +
               ", got " + std::to_string(args);
    }
    return {};
}

void Driver::RunFrames(int count) {
    for (int i = 0; i < count && !app_.world().QuitRequested(); ++i)
        app_.world().Frame(app_.frameTime);
}

CommandResult Driver::Execute(const std::vector<std::string>& w) {
    if (w.empty()) return {};
    if (std::string v = Validate(w); !v.empty()) return CommandResult::Fail(v);
    const std::string& c = w[0];
    try {
        if (c == "frames") return Frames(w);
        if (c == "dt") return SetDt(w);
        if (c == "wait") return WaitReal(w);
        if (c == "press") return Press(w, false);
        if (c == "press-label") return Press(w, true);
        if (c == "tap") return Tap(w);
        if (c == "key") return Key(w, false);
        if (c == "hold") return Key(w, true);
        if (c == "look") return Look(w);
        if (c == "type") return Type(w);
        if (c == "get") return Get(w);
        if (c == "expect") return Expect(w);
        if (c == "state") return State();
        if (c == "expect-state") return ExpectState(w);
        if (c == "set-pref") return SetPref(w);
        if (c == "expect-pref") return ExpectPref(w);
        if (c == "prefs") return Prefs();
        if (c == "log") return Log();
        if (c == "expect-log") return ExpectLog(w);
        if (c == "played") return Played();
        if (c == "tree") return Tree(w);
        if (c == "ads" || c == "ad-ready" || c == "ad-close")
            return AdvertCommand(app_.world(), w, [this] { RunFrames(1); });
        if (c == "screenshot") {
            // The window's renderer, or (headless) an offscreen one made now; the frame is drawn afresh.
            std::string why;
            Engine::Renderer* renderer = Engine::Renderer::Acquire(why);
            if (!renderer) return CommandResult::Fail("screenshot: no renderer is available: " + why);
            if (!renderer->Screenshot(app_.world(), w[1], why))
                return CommandResult::Fail("screenshot: " + why);
            return {};
        }
        if (c == "quit") {
            CommandResult r;
            r.quit = true;
            return r;
        }
    } catch (const std::exception& e) {
        return CommandResult::Fail("'" + c + "' failed: " + e.what());
    }
    return CommandResult::Fail("unknown command '" + c + "'");
}

CommandResult Driver::Frames(const std::vector<std::string>& w) {
    long long n = 1;
    if (w.size() > 1 && (!ParseInt(w[1], n) || n < 0))
        return CommandResult::Fail("frames: expected a frame count of 0 or more, found '" + w[1] + "'");
    RunFrames(static_cast<int>(n));
    CommandResult r;
    r.fields.Num("frame", static_cast<double>(app_.world().time().frameCount));
    return r;
}

CommandResult Driver::SetDt(const std::vector<std::string>& w) {
    double dt;
    if (!ParseDouble(w[1], dt) || dt <= 0 || dt > 1)
        return CommandResult::Fail("dt: expected seconds above 0 and at most 1, found '" + w[1] + "'");
    app_.frameTime = dt;
    return {};
}

CommandResult Driver::WaitReal(const std::vector<std::string>& w) {
    double s;
    if (!ParseDouble(w[1], s) || s < 0)
        return CommandResult::Fail("wait: expected seconds, found '" + w[1] + "'");
    double until = app_.world().time().realtime + s - 1e-9;
    while (app_.world().time().realtime < until && !app_.world().QuitRequested())
        app_.world().Frame(app_.frameTime);
    CommandResult r;
    r.fields.Num("frame", static_cast<double>(app_.world().time().frameCount));
    return r;
}

Engine::GameObject* Driver::FindObject(std::string_view nameOrPath, bool includeInactive) const {
    // An active match wins over a hidden one of the same name.
    if (Engine::GameObject* go = app_.world().Find(nameOrPath)) return go;
    return includeInactive ? app_.world().Find(nameOrPath, true) : nullptr;
}

JsonObject Driver::Describe(Engine::GameObject* go) const {
    std::string path = go->name;
    for (Engine::Transform* t = go->transform().Parent(); t; t = t->Parent())
        path = t->gameObject()->name + "/" + path;
    JsonObject o;
    o.Str("name", go->name).Str("path", path).Bool("active", go->ActiveInHierarchy());
    DescribeUi(go, o);
    auto vec = [](const Engine::Vector3& v) {
        return "[" + JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z) + "]";
    };
    o.Raw("scale", vec(go->transform().localScale));
    o.Raw("position", vec(go->transform().Position()));
    return o;
}

CommandResult Driver::Get(const std::vector<std::string>& w) {
    Engine::GameObject* go = FindObject(w[1], true);
    if (!go) return CommandResult::Fail("get: no object named '" + w[1] + "'");
    CommandResult r;
    r.fields = Describe(go);
    return r;
}

CommandResult Driver::Expect(const std::vector<std::string>& w) {
    Engine::GameObject* go = FindObject(w[1], true);
    const std::string& field = w[2];
    const std::string& want = w[3];
    if (!go) {
        if (field == "active" && want == "false") return {}; // gone counts as not shown
        return CommandResult::Fail("expected " + w[1] + " " + field + " = " + want +
                                   ", found no object named '" + w[1] + "'");
    }
    std::string found;
    if (!ReadField(go, field, found)) {
        if (field == "scale" || field == "position") {
            Engine::Vector3 v = field == "scale" ? go->transform().localScale : go->transform().Position();
            found = JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z);
        } else if (field == "active") {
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

JsonObject Driver::StateFields() const {
    const Engine::World& world = app_.world();
    JsonObject o;
    o.Str("scene", world.ActiveSceneName()).Num("timeScale", world.time().timeScale);
    MainGame::GameManager* gm = MainGame::GameManager::Instance.Get();
    o.Num("gameMode", gm ? gm->GameMode : 0).Num("selectedLevel", gm ? gm->SelectedLevel : 0);
    o.Num("frame", static_cast<double>(world.time().frameCount))
        .Num("time", world.time().time)
        .Num("realtime", world.time().realtime);
    return o;
}

CommandResult Driver::State() {
    CommandResult r;
    r.fields = StateFields();
    return r;
}

CommandResult Driver::ExpectState(const std::vector<std::string>& w) {
    std::string json = StateFields().Build();
    std::string key = "\"" + w[1] + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) return CommandResult::Fail("expect-state: no state field '" + w[1] + "'");
    size_t start = at + key.size();
    size_t end = json[start] == '"' ? json.find('"', start + 1) + 1 : json.find_first_of(",}", start);
    std::string found = Unquote(json.substr(start, end - start));
    if (!ValuesMatch(found, w[2]))
        return CommandResult::Fail("expected state " + w[1] + " = " + w[2] + ", found " + found);
    return {};
}

CommandResult Driver::SetPref(const std::vector<std::string>& w) {
    long long n;
    if (ParseInt(w[2], n) && n >= INT32_MIN && n <= INT32_MAX)
        app_.store().SetInt(w[1], static_cast<int>(n));
    else
        app_.store().SetString(w[1], w[2]);
    return {};
}

CommandResult Driver::ExpectPref(const std::vector<std::string>& w) {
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

CommandResult Driver::Prefs() {
    JsonObject prefs;
    for (auto& [key, value] : app_.store().All()) {
        if (auto* i = std::get_if<int64_t>(&value))
            prefs.Num(key, static_cast<double>(*i));
        else
            prefs.Str(key, std::get<std::string>(value));
    }
    CommandResult r;
    r.fields.Raw("prefs", prefs.Build());
    return r;
}

CommandResult Driver::Log() {
    std::string lines = "[";
    bool first = true;
    for (auto& line : log_->Take()) {
        if (!first) lines += ",";
        first = false;
        lines += JsonString(line.text);
    }
    CommandResult r;
    r.fields.Raw("lines", lines + "]");
    return r;
}

CommandResult Driver::ExpectLog(const std::vector<std::string>& w) {
    auto lines = log_->Take();
    for (auto& line : lines)
        if (line.text.find(w[1]) != std::string::npos) return {};
    std::string found = lines.empty() ? "no lines" : "last line '" + lines.back().text + "'";
    return CommandResult::Fail("expected a log line containing '" + w[1] + "', found " + found + " (" +
                               std::to_string(lines.size()) + " since the last read)");
}

CommandResult Driver::Played() {
    std::string clips = "[";
    bool first = true;
    for (auto& e : TakePlayed(app_.world())) {
        if (!first) clips += ",";
        first = false;
        clips += e;
    }
    CommandResult r;
    r.fields.Raw("clips", clips + "]");
    return r;
}

std::string Driver::TreeJson(Engine::GameObject* go) const {
    JsonObject o;
    o.Str("name", go->name).Bool("active", go->ActiveSelf());
    DescribeUiForTree(go, o);
    std::string children;
    for (Engine::Transform* t : go->transform().Children()) {
        if (!children.empty()) children += ",";
        children += TreeJson(t->gameObject());
    }
    if (!children.empty()) o.Raw("children", "[" + children + "]");
    return o.Build();
}

CommandResult Driver::Tree(const std::vector<std::string>& w) {
    std::string nodes;
    if (w.size() > 1) {
        Engine::GameObject* go = FindObject(w[1], true);
        if (!go) return CommandResult::Fail("tree: no object named '" + w[1] + "'");
        nodes = TreeJson(go);
    } else {
        Engine::World& world = app_.world();
        auto add = [&](const Engine::Scene& s) {
            for (Engine::GameObject* r : s.roots) {
                if (!nodes.empty()) nodes += ",";
                nodes += TreeJson(r);
            }
        };
        for (auto& s : world.LoadedScenes())
            add(*s);
        add(world.PersistentScene());
    }
    CommandResult r;
    r.fields.Raw("tree", "[" + nodes + "]");
    return r;
}

CommandResult Driver::Press(const std::vector<std::string>& w, bool byLabel) {
    std::string name;
    std::string error = PressButton(app_.world(), w[1], byLabel, name, [this] { RunFrames(1); });
    if (!error.empty()) return CommandResult::Fail(error);
    CommandResult r;
    r.fields.Str("name", name);
    return r;
}

CommandResult Driver::Tap(const std::vector<std::string>& w) {
    double x, y;
    if (!ParseDouble(w[1], x) || !ParseDouble(w[2], y))
        return CommandResult::Fail("tap: expected pixel X Y, found '" + w[1] + " " + w[2] + "'");
    TapAt(app_.world(), static_cast<float>(x), static_cast<float>(y), [this] { RunFrames(1); });
    return {};
}

CommandResult Driver::Key(const std::vector<std::string>& w, bool hold) {
    double seconds = 0;
    if (hold && (!ParseDouble(w[2], seconds) || seconds < 0))
        return CommandResult::Fail("hold: expected seconds, found '" + w[2] + "'");
    std::string error =
        PressKey(app_.world(), w[1], hold ? seconds : -1, app_.frameTime, [this](int n) { RunFrames(n); });
    if (!error.empty()) return CommandResult::Fail(error);
    return {};
}

CommandResult Driver::Look(const std::vector<std::string>& w) {
    double dx, dy;
    if (!ParseDouble(w[1], dx) || !ParseDouble(w[2], dy))
        return CommandResult::Fail("look: expected DX DY, found '" + w[1] + " " + w[2] + "'");
    QueueLook(app_.world(), static_cast<float>(dx), static_cast<float>(dy));
    RunFrames(1);
    return {};
}

CommandResult Driver::Type(const std::vector<std::string>& w) {
    std::string error = TypeInto(app_.world(), w[1], w[2]);
    if (!error.empty()) return CommandResult::Fail(error);
    RunFrames(1);
    return {};
}

int Driver::RunScript(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream file(path);
    if (!file) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    std::vector<std::pair<int, std::vector<std::string>>> script;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        std::vector<std::string> words;
        std::string error;
        size_t start = line.find_first_not_of(" \t\r");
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
        if (!r.fields.Empty() && words[0] != "frames" && words[0] != "wait" && words[0] != "press" &&
            words[0] != "press-label")
            out << r.fields.Build() << "\n";
        if (r.quit || app_.world().QuitRequested()) break;
    }
    return 0;
}

int Driver::RunDrive(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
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
            out << "{\"ok\":true" << (r.fields.Empty() ? "" : "," + body.substr(1, body.size() - 2)) << "}\n";
        } else {
            out << "{\"ok\":false,\"error\":" << JsonString(r.error) << "}\n";
        }
        out.flush();
        if (r.quit || app_.world().QuitRequested()) break;
    }
    return 0;
}

} // namespace App
