#pragma once
// A demo player: plays a level of the math quiz from the main menu to the level-complete screen with
// nothing but the automation driver's commands, as a person would (press, read the labels, think a
// moment, press the answer), and says what it does on the way.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace App {

class Driver;
class GameApp;
struct CommandResult;

struct AutoplayOptions {
    int level = 1;         // the math level to play, 1..10
    bool realTime = false; // pace frames on the wall clock, for a window someone watches
    bool sandbox = true;   // play on an empty in-memory record, leaving the player's saved progress alone
    long long maxFrames = 60LL * 60 * 5; // gives up ("stuck") after five minutes of frames
};

class Autoplay {
public:
    Autoplay(Driver& driver, GameApp& app, std::ostream& out);

    // 0 when the level-complete screen shows; 1 when the game got stuck or was closed on the way.
    int PlayMath(const AutoplayOptions& options);

    // The first `"key":"…"` text of a one-line driver answer, unescaped; false when there is none.
    static bool StringField(const std::string& json, const std::string& key, std::string& value);
    // The hidden value of a question shown as its four labels (one of them "?"), as the label of the
    // answer button to press: a number, or the operator's symbol. False for a question that does not read.
    static bool Solve(const std::string& number1, const std::string& op, const std::string& number2,
                      const std::string& result, std::string& answer);

private:
    CommandResult Run(std::vector<std::string> words);
    bool Ok(std::vector<std::string> words);
    std::string TextOf(const std::string& name);
    bool Active(const std::string& name);
    bool Press(const std::string& name, const std::string& why, bool byLabel = false);
    void Frames(long long n);
    // Runs frames until `done` holds; false when the frame budget ran out first.
    template <class F> bool WaitFor(F done, long long atMost);
    void CloseAdverts();
    double ThinkSeconds();
    bool OutOfFrames() const;

    Driver& driver_;
    GameApp& app_;
    std::ostream& out_;
    AutoplayOptions options_;
    uint64_t startFrame_ = 0;
    uint64_t rng_ = 0;
};

} // namespace App
