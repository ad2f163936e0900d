// Saved progress against the real binary: demos that must not touch it, set-pref answers that tell
// the truth about the file, and SIGKILL at start, during writes and during exit.
#include "tests/support/GameRunner.h"
#include "tests/support/KillableGame.h"

#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets (or removes) environment variables for a scope; the game inherits them.
class ScopedEnv {
public:
    ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[fs::relative(entry.path(), dir).string()] =
            entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    }
    return out;
}

// Every row of a store file read straight from it, after SQLite's own recovery of the log.
struct FileRows {
    std::string check; // "ok" when the file is sound
    std::map<std::string, std::string> rows;
};

FileRows ReadRows(const std::string& path) {
    FileRows out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.check = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    sqlite3_busy_timeout(db, 2000);
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
        return true;
    };
    auto text = [](sqlite3_stmt* s, int col) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return std::string(t ? t : "");
    };
    each("PRAGMA quick_check", [&](sqlite3_stmt* s) { out.check = text(s, 0); });
    // No table yet is a sound file too: a start killed before it made one. Missing rows still show.
    each("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) { out.rows[text(s, 0)] = text(s, 1); });
    sqlite3_close(db);
    return out;
}

bool IsOk(const std::optional<std::string>& answer) {
    return answer && answer->rfind("{\"ok\":true", 0) == 0;
}

TEST(DataSafety, DemosWithoutADataFolderNeverOpenThePlayersStore) {
    GameRunner runner;
    const fs::path home = fs::path(runner.dir()) / "xdg";
    const fs::path folder = home / "little-quests";
    const std::string store = (folder / "prefs.db").string();
    const struct {
        const char* name;
        std::function<void()> make;
    } states[] = {
        {"no saved progress yet", [] {}},
        {"saved progress",
         [&] {
             Engine::Store s;
             ASSERT_TRUE(s.Open(store));
             s.SetInt("UnlockLevel_1", 4);
             s.SetInt("UnlockLevel_2", 3);
             s.SetString("PlayerName", "Ada");
         }},
        {"a damaged store", [&] { std::ofstream(store, std::ios::binary) << std::string(8192, '\x7f'); }},
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
    } runs[] = {
        {"math demo", {"--autoplay", "math", "--headless", "--quiet", "--seed", "3"}},
        {"shape demo", {"--autoplay", "shape", "--headless", "--quiet", "--seed", "3"}},
        {"start without a display", {"--quiet", "--seed", "3"}},
    };
    ScopedEnv env(
        {{"XDG_DATA_HOME", home.string()}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    for (const auto& state : states) {
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(state.name) + ", " + run.name);
            fs::remove_all(home);
            fs::create_directories(folder);
            state.make();
            const auto before = FolderBytes(home);
            const GameRun result = runner.Run(run.args);
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            EXPECT_NE(result.out.find("complete"), std::string::npos) << result.out;
            EXPECT_EQ(FolderBytes(home), before) << "the player's folder was changed";
        }
    }
}

TEST(DataSafety, SetPrefIsAnErrorWhileTheValueIsNotInTheFile) {
    GameRunner runner;
    const std::string store = runner.dataDir() + "/prefs.db";
    KillableGame game({"--data-dir", runner.dataDir(), "--seed", "7"});
    ASSERT_TRUE(IsOk(game.Ask("set-pref Coins 1")));

    sqlite3* other = nullptr; // another copy of the game in the middle of its own write
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto refused = game.Ask("set-pref Coins 2");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(IsOk(refused)) << *refused;
    EXPECT_NE(refused->find("not saved yet"), std::string::npos) << *refused;
    EXPECT_TRUE(IsOk(game.Ask("expect-pref Coins 2"))) << "the session goes on with the new value";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(IsOk(game.Ask("set-pref Gems 3"))) << "once the file is free both are written";
    EXPECT_TRUE(IsOk(game.Ask("quit")));
    EXPECT_EQ(game.Wait(), 0);
    const FileRows file = ReadRows(store);
    EXPECT_EQ(file.check, "ok");
    EXPECT_EQ(file.rows.at("Coins"), "2");
    EXPECT_EQ(file.rows.at("Gems"), "3");
}

// SIGKILL at start, in the middle of a stream of writes and during exit, again and again on one
// data folder. After every kill the file must be sound and hold each acknowledged value (or a
// later one that was sent but whose answer the kill cut off). CRASH_LOOP_KILLS sets how many
// (scripts/crash-loop.sh N); CRASH_LOOP_SEED varies the timings.
TEST(CrashLoop, EveryAcknowledgedWriteSurvivesKillsAtStartDuringWritesAndAtExit) {
    const char* killsText = std::getenv("CRASH_LOOP_KILLS");
    const char* seedText = std::getenv("CRASH_LOOP_SEED");
    const int rounds = killsText ? std::max(1, std::atoi(killsText)) : 30;
    std::mt19937 rng(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 1u);

    GameRunner runner;
    const std::string store = runner.dataDir() + "/prefs.db";
    std::map<std::string, long long> acknowledged;            // the newest acknowledged value per key
    std::map<std::string, std::vector<long long>> unanswered; // sent after it; the kill cut the answer off
    long long nextValue = 1;
    long long acks = 0, checks = 0, refusals = 0;
    int killed = 0, cleanExits = 0;
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int round = 0; round < rounds; ++round) {
        const int phase = round % 3; // 0: at start, 1: during writes, 2: during exit
        KillableGame game({"--data-dir", runner.dataDir(), "--seed", "7", "--set", "ads.a.ready=false",
                           "--set", "ads.b.ready=false"});
        if (phase == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(pick(60000)));
            game.Kill();
        } else {
            // The commands go in at once, so the kill lands while the game is writing.
            const int count = 1 + pick(40);
            std::vector<std::pair<std::string, long long>> sent;
            for (int i = 0; i < count; ++i) {
                sent.emplace_back("Key" + std::to_string(pick(12)), nextValue++);
                game.Send("set-pref " + sent.back().first + " " + std::to_string(sent.back().second));
            }
            const int waitFor = phase == 1 ? pick(count + 1) : count;
            int answered = 0;
            for (; answered < waitFor; ++answered) {
                const auto answer = game.Answer();
                if (!answer) break;
                const auto& [key, value] = sent[static_cast<size_t>(answered)];
                if (!IsOk(answer)) {
                    ++refusals; // not acknowledged: it may or may not be in the file
                    unanswered[key].push_back(value);
                    continue;
                }
                ++acks;
                acknowledged[key] = value;
                unanswered[key].clear(); // an acknowledged value supersedes the earlier ones
            }
            for (size_t i = static_cast<size_t>(answered); i < sent.size(); ++i)
                unanswered[sent[i].first].push_back(sent[i].second);
            if (phase == 2) {
                game.Send("quit");
                std::this_thread::sleep_for(std::chrono::microseconds(pick(20000)));
            }
            game.Kill();
        }
        const int status = game.Wait();
        if (status == 128 + SIGKILL)
            ++killed;
        else if (status == 0)
            ++cleanExits;
        else
            ADD_FAILURE() << "round " << round << ": the game ended with status " << status;

        if (!fs::exists(store)) {
            ASSERT_TRUE(acknowledged.empty()) << "round " << round << ": the store file is gone";
            continue;
        }
        const FileRows file = ReadRows(store);
        ASSERT_EQ(file.check, "ok") << "round " << round << " (phase " << phase << ")";
        for (const auto& entry : fs::directory_iterator(runner.dataDir()))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "round " << round << ": the game took its store for damaged";
        for (auto& [key, value] : acknowledged) {
            ++checks;
            const auto row = file.rows.find(key);
            ASSERT_NE(row, file.rows.end()) << "round " << round << ": acknowledged " << key << " is gone";
            const long long found = std::atoll(row->second.c_str());
            const auto& later = unanswered[key];
            ASSERT_TRUE(found == value || std::find(later.begin(), later.end(), found) != later.end())
                << "round " << round << " (phase " << phase << "): " << key << " was acknowledged as "
                << value << " but the file has " << row->second;
        }
        // What the file holds now is where the next round starts from.
        for (const auto& [key, text] : file.rows)
            if (key.rfind("Key", 0) == 0) acknowledged[key] = std::atoll(text.c_str());
        unanswered.clear();
    }
    EXPECT_EQ(refusals, 0) << "a healthy disk refused writes";
    EXPECT_GT(acks, 0);
    std::printf(
        "crash loop: %d kills survived (%d runs ended by themselves first), %lld acknowledged writes, "
        "%lld checks of an acknowledged value against the file\n",
        killed, cleanExits, acks, checks);
    RecordProperty("kills_survived", killed);
    RecordProperty("acknowledged_writes", static_cast<int>(acks));
    RecordProperty("acknowledged_values_checked", static_cast<int>(checks));
}

} // namespace
