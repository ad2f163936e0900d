#pragma once
// The automation driver: commands in, one answer per command out. It only feeds input, advances the
// clock and reads; the game behaves exactly as it does for a person.
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "app/Json.h"
#include "platform/core/Debug.h"

namespace Engine {
class GameObject;
}

namespace App {

struct CommandResult {
    bool ok = true;
    std::string error; // what was expected, what was found
    JsonObject fields; // answer fields for --drive
    bool quit = false;

    static CommandResult Fail(std::string message) {
        CommandResult r;
        r.ok = false;
        r.error = std::move(message);
        return r;
    }
};

using Words = std::vector<std::string>;
class Driver;

// One row of the command table: everything the parser, `help` and the command list know of a command.
struct DriverCommand {
    std::string_view name;
    int minArgs;
    int maxArgs;
    // The arguments as help shows them; `[X]` is optional. The placeholder words (N, S, NAME, TEXT, K,
    // X, Y, DX, DY, FIELD, VALUE, KEY, NET, BOOL, FILE) also tell the session generator what to feed.
    std::string_view arguments;
    std::string_view help;
    CommandResult (*run)(Driver&, const Words&);
    // A --script run prints the answer fields of commands that read something; not of those that act.
    bool printInScript = true;
};

class Driver {
public:
    // Lines, sounds and adverts kept for `log`, `played` and `ads`, each the newest this many.
    static constexpr size_t kMaxLogLines = 10'000;
    // Seconds of real time `walk-to` walks at most before it gives up.
    static constexpr double kWalkSeconds = 60;
    // `record`: keep the log, sounds and adverts for the read commands (a script, --drive, a demo); a
    // driver that only runs frames for a plain session keeps nothing.
    explicit Driver(GameApp& app, bool record = true);
    // Starts keeping them (for a demo that a plain start falls back to).
    void Record();
    ~Driver();

    // The command table, in the order `help` lists it.
    static std::span<const DriverCommand> Commands();
    static const DriverCommand* FindCommand(std::string_view name);
    // "frames [N]  run N frames …" one line per command, for --help.
    static std::string CommandList();

    // Splits a line into words; "a quoted text" is one word with \" and \\ inside. False on an
    // unterminated quote.
    static bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error);
    // Empty when the command exists and has a valid number of arguments; else the error.
    static std::string Validate(const std::vector<std::string>& words);

    CommandResult Execute(const std::vector<std::string>& words);

    // --script FILE: 0 all succeeded, 1 first failure (FILE:LINE: message on stderr), 2 unreadable
    // or unparsable script.
    int RunScript(const std::string& path, std::ostream& out, std::ostream& err);
    // --drive: one JSON answer per line; exits 0 on quit or end of input.
    int RunDrive(std::istream& in, std::ostream& out);

    // Runs frames of the driver's frame time; also used by the demo players.
    void RunFrames(long long count);

    GameApp& app() { return app_; }
    // First active object by name or path; inactive ones too when `includeInactive` (so a script can
    // check that a screen is hidden).
    Engine::GameObject* FindObject(std::string_view nameOrPath, bool includeInactive) const;

private:
    template <CommandResult (Driver::*Handler)(const Words&)>
    static CommandResult Call(Driver& d, const Words& w) {
        return (d.*Handler)(w);
    }

    CommandResult Frames(const Words& w);
    CommandResult SetDt(const Words& w);
    CommandResult WaitReal(const Words& w);
    CommandResult Press(const Words& w);
    CommandResult PressLabel(const Words& w);
    CommandResult Tap(const Words& w);
    CommandResult Key(const Words& w);
    CommandResult Pad(const Words& w);
    CommandResult Hold(const Words& w);
    CommandResult Look(const Words& w);
    CommandResult Stick(const Words& w);
    CommandResult LookAt(const Words& w);
    CommandResult WalkTo(const Words& w);
    CommandResult Type(const Words& w);
    CommandResult Get(const Words& w);
    CommandResult Expect(const Words& w);
    CommandResult State(const Words& w);
    CommandResult ExpectState(const Words& w);
    CommandResult SetPref(const Words& w);
    CommandResult ExpectPref(const Words& w);
    CommandResult Prefs(const Words& w);
    CommandResult Log(const Words& w);
    CommandResult ExpectLog(const Words& w);
    CommandResult Played(const Words& w);
    CommandResult Adverts(const Words& w);
    CommandResult Tree(const Words& w);
    CommandResult Screenshot(const Words& w);
    CommandResult Help(const Words& w);
    CommandResult Remove(const Words& w);
    CommandResult Quit(const Words& w);

    CommandResult PressBy(const Words& w, bool byLabel);
    JsonObject Describe(Engine::GameObject* go) const;
    std::string TreeJson(Engine::GameObject* go) const;
    JsonObject StateFields() const;

    GameApp& app_;
    std::shared_ptr<Engine::LogCapture> log_;
};

} // namespace App
