#pragma once
// The automation driver: commands in, one answer per command out. It only feeds input, advances the
// clock and reads; the game behaves exactly as it does for a person.
#include <iosfwd>
#include <memory>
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

class Driver {
public:
    explicit Driver(GameApp& app);
    ~Driver();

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
    void RunFrames(int count);

private:
    CommandResult Frames(const std::vector<std::string>& w);
    CommandResult SetDt(const std::vector<std::string>& w);
    CommandResult WaitReal(const std::vector<std::string>& w);
    CommandResult Press(const std::vector<std::string>& w, bool byLabel);
    CommandResult Tap(const std::vector<std::string>& w);
    CommandResult Key(const std::vector<std::string>& w, bool hold);
    CommandResult Look(const std::vector<std::string>& w);
    CommandResult Type(const std::vector<std::string>& w);
    CommandResult Get(const std::vector<std::string>& w);
    CommandResult Expect(const std::vector<std::string>& w);
    CommandResult State();
    CommandResult ExpectState(const std::vector<std::string>& w);
    CommandResult SetPref(const std::vector<std::string>& w);
    CommandResult ExpectPref(const std::vector<std::string>& w);
    CommandResult Prefs();
    CommandResult Log();
    CommandResult ExpectLog(const std::vector<std::string>& w);
    CommandResult Played();
    CommandResult Tree(const std::vector<std::string>& w);

    // First active object by name or path; inactive ones too when `includeInactive` (so a script can
    // check that a screen is hidden).
    Engine::GameObject* FindObject(std::string_view nameOrPath, bool includeInactive) const;
    JsonObject Describe(Engine::GameObject* go) const;
    std::string TreeJson(Engine::GameObject* go) const;
    JsonObject StateFields() const;

    GameApp& app_;
    std::shared_ptr<Engine::LogCapture> log_;
};

} // namespace App
