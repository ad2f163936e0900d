/*
 * Checks the store with usable, damaged and unusable files: values survive a close or a kill,
 * damaged files are moved aside, and bad paths fall back to memory. The persistence tests write
 * through one Store, end it and read through a newly opened one, because an open Store also
 * answers from its session copy and only a reopen shows what the file holds. RawInsert and
 * WriteFile change files behind the store's back, so they are called while no Store has the file
 * open. The damage tests keep the original bytes to compare with the copy that was moved aside.
 */
#include "platform/store/Store.h"

#include "platform/core/Debug.h"
#include "tests/store/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Store;
using Engine::StoreValue;

namespace {

// The same seed gives the same bytes on every run, so a test can call this again to compare with
// what it wrote earlier instead of keeping a copy.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(gen() & 0xff);
    return bytes;
}

// The moved-aside databases themselves, without the log files that travel with them.
std::vector<fs::path> AsideCopies(const fs::path& dir, const std::string& fileName) {
    std::vector<fs::path> out;
    // SQLite's side files share the database's name plus a suffix, so one damaged database can
    // give up to three names with this prefix; only the one without a suffix counts.
    for (auto& p : FilesStartingWith(dir, fileName + ".corrupt-")) {
        const std::string name = p.filename().string();
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) out.push_back(p);
    }
    return out;
}

// Writes a row behind the store's back, the way an older build or a hand edit might have.
void RawInsert(const std::string& path, const char* sql) {
    // The prefs table has to exist already, so callers open and close a Store on the path first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(StoreTest, IntegersAndTextsSurviveCloseAndReopen) {
    const std::string path = PathOf("prefs.db");
    const std::vector<std::pair<std::string, int>> ints = {
        {"Zero", 0}, {"One", 1}, {"MinusOne", -1}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"UnlockLevel_1", 3}};
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), path);
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        store.SetString("PlayerName", "Ada");
        store.SetString("Language", "fr");
        // A key can change type; the last write wins in both directions.
        store.SetInt("Changes", 5);
        store.SetString("Changes", "five");
        store.SetString("ChangesBack", "five");
        store.SetInt("ChangesBack", 5);
        store.SetInt("Overwritten", 1);
        store.SetInt("Overwritten", 2);
        store.Close();
        EXPECT_FALSE(store.HasKey("One")) << "a closed store keeps nothing";
    }
    Store store;
    ASSERT_TRUE(store.Open(path));
    // 12345 is none of the stored values, so a missing key cannot pass for a stored one, not even
    // for Zero.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store.GetInt(key, 12345), value) << key;
    EXPECT_EQ(store.GetString("PlayerName"), "Ada");
    EXPECT_EQ(store.GetString("Changes"), "five");
    // The key now holds text, so the integer read gives the default it was handed.
    EXPECT_EQ(store.GetInt("Changes", -7), -7);
    EXPECT_EQ(store.GetInt("ChangesBack"), 5);
    EXPECT_EQ(store.GetInt("Overwritten"), 2);

    // Sorted by key, byte by byte: Min comes before MinusOne because it is a prefix of it.
    // Comparing the whole list also shows that a key written twice or with a new type has one
    // entry.
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"Changes", std::string("five")},
        {"ChangesBack", int64_t{5}},
        {"Language", std::string("fr")},
        {"Max", int64_t{INT_MAX}},
        {"Min", int64_t{INT_MIN}},
        {"MinusOne", int64_t{-1}},
        {"One", int64_t{1}},
        {"Overwritten", int64_t{2}},
        {"PlayerName", std::string("Ada")},
        {"UnlockLevel_1", int64_t{3}},
        {"Zero", int64_t{0}},
    };
    EXPECT_EQ(store.All(), expected);
}

TEST_F(StoreTest, AcknowledgedWriteSurvivesSigkill) {
    const std::string path = PathOf("prefs.db");
    // The child reports through this pipe only after its writes have returned, so when the parent
    // reads the byte, each of them counts as acknowledged.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Store store;
        const bool opened = store.Open(path);
        store.SetInt("UnlockLevel_1", 1);
        store.SetInt("UnlockLevel_1", 2); // the update, not just the first insert, must be durable
        store.SetString("LastScene", "Harbour");
        const char status = opened ? '1' : '0';
        [[maybe_unused]] auto written = write(ready[1], &status, 1);
        for (;;)
            pause(); // killed here, with the store still open
    }
    // With the parent's write end closed, a child that dies early gives read an end of file, 0
    // bytes, instead of blocking it forever.
    close(ready[1]);
    char status = 0;
    const ssize_t got = read(ready[0], &status, 1);
    close(ready[0]);
    // Kill before any assertion so a failure cannot leave the child running.
    kill(child, SIGKILL);
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(status, '1') << "the child could not open the store";
    ASSERT_TRUE(WIFSIGNALED(wstatus));
    EXPECT_EQ(WTERMSIG(wstatus), SIGKILL);
    // The writes were still only in the write-ahead log when the process died.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);

    // Recovering the log of a killed process is normal work, so the open must log no error.
    Engine::ScopedLogCapture cap;
    Store store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
    EXPECT_EQ(store.GetString("LastScene"), "Harbour");
    EXPECT_EQ(ErrorLines(cap), 0u);
}

// One way to damage a file: make leaves it at path and returns its exact bytes, for comparison
// with the copy moved aside.
struct DamageCase {
    const char* name;
    std::string (*make)(const std::string& path);
};

std::string MakeRandomBytes(const std::string& path) {
    std::string bytes = RandomBytes(3 * 4096, 7);
    WriteFile(path, bytes);
    return bytes;
}

std::string MakeTextFile(const std::string& path) {
    // Shorter than the 100-byte header of a SQLite database, so not even a full header can be
    // read.
    std::string bytes = "volume=0.8\nlanguage=en\n";
    WriteFile(path, bytes);
    return bytes;
}

// A real store whose pages past the first were overwritten: the header still looks fine.
std::string MakeDamagedPages(const std::string& path) {
    {
        // The inner block closes the store before the file is read, so the rows are in the main
        // file and not in the log. 300 texts of 40 bytes are 12000 bytes, enough to go past two
        // pages of 4096.
        Store store;
        store.Open(path);
        for (int i = 0; i < 300; ++i)
            store.SetString("Key" + std::to_string(i), std::string(40, 'x'));
    }
    std::string bytes = ReadFile(path);
    EXPECT_GT(bytes.size(), 2 * 4096u);
    // Keeps the file's length: in a file of 16384 bytes, 12288 bytes of noise replace all but the
    // first page.
    const std::string noise = RandomBytes(bytes.size() - 4096, 11);
    bytes.replace(4096, noise.size(), noise);
    WriteFile(path, bytes);
    return bytes;
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndReplacedByAFreshStore) {
    const DamageCase cases[] = {
        {"random bytes", MakeRandomBytes},
        {"text file", MakeTextFile},
        {"damaged pages", MakeDamagedPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".db");
        const std::string original = c.make(path);

        Engine::ScopedLogCapture cap;
        Store store;
        // A damaged file still counts as success, because a fresh store on the same path takes its
        // place and can save.
        EXPECT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(ErrorLines(cap), 1u);
        EXPECT_EQ(cap->Count(path), 1u) << "the error names the file";

        const auto aside = AsideCopies(dir_, std::string(c.name) + ".db");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(cap->Contains(aside[0].string())) << "the error says where the file went";
        EXPECT_EQ(ReadFile(aside[0].string()), original) << "the damaged copy is kept byte for byte";

        EXPECT_TRUE(store.All().empty());
        store.SetInt("UnlockLevel_1", 4);
        store.Close();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 4);
        // The capture spans both opens, so a second error would bring the count to 2.
        EXPECT_EQ(ErrorLines(cap), 1u) << "the fresh store opens quietly";
    }
}

TEST_F(StoreTest, DamagedFileTakesItsLogFilesAlong) {
    const std::string path = PathOf("prefs.db");
    WriteFile(path, RandomBytes(4096, 3));
    WriteFile(path + "-wal", RandomBytes(4096, 4));
    WriteFile(path + "-shm", RandomBytes(4096, 5));

    Engine::ScopedLogCapture cap;
    Store store;
    ASSERT_TRUE(store.Open(path));
    const auto aside = FilesStartingWith(dir_, "prefs.db.corrupt-");
    // The list is sorted, and a name comes before longer names that begin with it: the database
    // first, then -shm, then -wal. The three must share one base name.
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
    EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
    // Made again from seeds 3 and 4. The -shm copy is checked by name only.
    EXPECT_EQ(ReadFile(aside[0].string()), RandomBytes(4096, 3));
    EXPECT_EQ(ReadFile(aside[2].string()), RandomBytes(4096, 4));
    store.SetString("Language", "de");
    EXPECT_EQ(store.GetString("Language"), "de");
}

TEST_F(StoreTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
    const std::string path = PathOf("prefs.db");
    Store store;
    WriteFile(path, RandomBytes(4096, 1));
    ASSERT_TRUE(store.Open(path));
    store.Close();
    WriteFile(path, RandomBytes(4096, 2));
    ASSERT_TRUE(store.Open(path)); // very likely within the same second
    const auto aside = AsideCopies(dir_, "prefs.db");
    ASSERT_EQ(aside.size(), 2u);
    // Seeds 1 and 2 give different contents, so copies that differ show that the first one was not
    // replaced by the second.
    EXPECT_NE(ReadFile(aside[0].string()), ReadFile(aside[1].string()));
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
    const std::string path = PathOf("prefs.db");
    // SQLite treats a file of zero bytes as a new, empty database.
    WriteFile(path, "");
    Engine::ScopedLogCapture cap;
    Store store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(ErrorLines(cap), 0u);
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.db.corrupt-").empty());
}

TEST_F(StoreTest, UnusablePathFallsBackToMemoryForTheSession) {
    // These two are the obstacles: a file where a folder is needed, and a folder where a file is
    // needed. The end of the test checks that neither was changed.
    WriteFile(PathOf("regular"), "not a folder");
    fs::create_directories(PathOf("folder"));
    const struct {
        const char* name;
        std::string path;
        // Text the error must contain. An empty path has no name to show, so a phrase takes its
        // place.
        std::string mentioned;
    } cases[] = {
        {"under a regular file", PathOf("regular/saves/prefs.db"), PathOf("regular/saves/prefs.db")},
        {"directly under a regular file", PathOf("regular/prefs.db"), PathOf("regular/prefs.db")},
        {"the path is a folder", PathOf("folder"), PathOf("folder")},
        {"empty path", "", "empty path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ScopedLogCapture cap;
        Store store;
        EXPECT_FALSE(store.Open(c.path));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.Path(), "");
        EXPECT_EQ(ErrorLines(cap), 1u);
        EXPECT_TRUE(cap->Contains(c.mentioned));

        store.SetInt("UnlockLevel_1", 2);
        store.SetString("Language", "it");
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
        EXPECT_EQ(store.GetString("Language"), "it");
        EXPECT_EQ(ErrorLines(cap), 1u) << "session-only writes are not errors";
    }
    EXPECT_EQ(ReadFile(PathOf("regular")), "not a folder");
    EXPECT_TRUE(fs::is_empty(PathOf("folder")));
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    const std::string path = PathOf("a/b/c/prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 1);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(StoreTest, TextsAreByteExactAsValuesAndKeys) {
    std::string oneMegabyte(1 << 20, '\0');
    for (size_t i = 0; i < oneMegabyte.size(); ++i)
        oneMegabyte[i] = static_cast<char>('a' + i % 26);
    // A quote deep inside the long text, where broken escaping would cut it.
    oneMegabyte[12345] = '\'';
    // The embedded-zero text gives its length, 6 + 1 + 5 = 12, because building a string from the
    // plain literal would stop at the zero.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"quotes", "He said \"it's\" `fine`"},
        {"injection", "'; DROP TABLE prefs; --"},
        {"semicolons", ";;a;b;"},
        {"non-ASCII", "Größe · 東京 · ёжик · 🎮"},
        {"empty", ""},
        {"embedded zero", std::string("before\0after", 12)},
        {"newlines and tabs", "line1\r\nline2\t\n"},
        {"1 MB", oneMegabyte},
    };
    const std::string path = PathOf("prefs.db");
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        for (const auto& c : cases) {
            store.SetString(std::string("value/") + c.name, c.text);
            // Each text also serves as a key with the case name as its value, so the empty text
            // and the one with a zero byte are tried as keys too. That makes two entries per case,
            // 16 for the 8 cases.
            store.SetString(c.text, c.name); // the same bytes as a key
        }
        for (const auto& c : cases)
            EXPECT_EQ(store.GetString(std::string("value/") + c.name), c.text) << c.name;
    }
    Store store;
    ASSERT_TRUE(store.Open(path));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store.GetString(std::string("value/") + c.name, "<missing>") == c.text);
        EXPECT_EQ(store.GetString(c.text, "<missing>"), c.name);
    }
    EXPECT_EQ(store.All().size(), 2 * std::size(cases)) << "the table is intact and nothing merged";
    // An empty text is a stored value, not an absent one.
    EXPECT_TRUE(store.HasKey("value/empty"));
    EXPECT_EQ(store.GetString("value/empty", "default"), "");
    // Embedded zero: "before" alone is a different key.
    EXPECT_FALSE(store.HasKey("before"));
}

TEST_F(StoreTest, WrongTypeAndMissingKeysGiveTheDefault) {
    Store store;
    ASSERT_TRUE(store.Open(PathOf("prefs.db")));
    store.SetString("Name", "12");
    store.SetInt("Level", 12);
    EXPECT_EQ(store.GetInt("Name", -1), -1) << "texts are not parsed as numbers";
    EXPECT_EQ(store.GetInt("Name"), 0);
    EXPECT_EQ(store.GetString("Level", "none"), "none") << "numbers are not formatted as texts";
    EXPECT_EQ(store.GetString("Level"), "");
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetInt("Missing", 99), 99);
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_TRUE(store.HasKey("Name"));
    EXPECT_TRUE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("level")) << "keys are case-sensitive";
}

TEST_F(StoreTest, IntegersBeyond32BitsClampAndKeepTheirStoredValue) {
    const std::string path = PathOf("prefs.db");
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
    }
    // 1099511627776 is 2 to the 40th and 2147483648 is INT_MAX + 1; both are past int and clamp.
    // 2.75 loses its fraction, the blob bytes 41 00 42 read as A, zero, B, and a null value counts
    // as no key.
    RawInsert(path, "INSERT INTO prefs VALUES('Big', 1099511627776), ('Small', -1099511627776), "
                    "('JustOver', 2147483648), ('Real', 2.75), ('Blob', x'410042'), ('Nothing', NULL)");
    Store store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Big"), INT_MAX);
    EXPECT_EQ(store.GetInt("Small"), INT_MIN);
    EXPECT_EQ(store.GetInt("JustOver"), INT_MAX);
    EXPECT_EQ(store.GetInt("Real"), 2);
    EXPECT_EQ(store.GetString("Blob"), std::string("A\0B", 3));
    EXPECT_FALSE(store.HasKey("Nothing"));
    const auto all = store.All();
    // Six rows went in and five come out: Nothing is left out.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].first, "Big");
    EXPECT_EQ(all[0].second, StoreValue{int64_t{1099511627776}}) << "All() shows what is really stored";
}

TEST_F(StoreTest, DeletesPersist) {
    const std::string path = PathOf("prefs.db");
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.SetString("C", "three");
        store.DeleteKey("B");
        store.DeleteKey("NeverThere"); // harmless
        EXPECT_FALSE(store.HasKey("B"));
        EXPECT_EQ(store.GetInt("B", -1), -1);
    }
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.HasKey("A"));
        EXPECT_FALSE(store.HasKey("B"));
        EXPECT_TRUE(store.HasKey("C"));
        // This store loaded A and C from the file, so the call has to empty the file as well as
        // the session, which the last open checks.
        store.DeleteAll();
        EXPECT_TRUE(store.All().empty());
        store.SetInt("AfterReset", 1); // the store still works after being emptied
    }
    Store store;
    ASSERT_TRUE(store.Open(path));
    const std::vector<std::pair<std::string, StoreValue>> expected = {{"AfterReset", int64_t{1}}};
    EXPECT_EQ(store.All(), expected);
}

TEST_F(StoreTest, FlushFoldsTheLogIntoTheFile) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 50; ++i)
        store.SetInt("Key" + std::to_string(i), i);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    store.Flush();
    // The log is cut to zero length but not deleted; file_size would throw if it were missing.
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    store.SetInt("AfterFlush", 1);

    Store other; // a second connection sees everything, flushed or not
    ASSERT_TRUE(other.Open(path));
    EXPECT_EQ(other.GetInt("Key49"), 49);
    EXPECT_EQ(other.GetInt("AfterFlush"), 1);
}

TEST_F(StoreTest, InMemoryStoreHoldsValuesUntilClosed) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("OnDisk", 1);
    // Leaves the file without an explicit Close. OnDisk is hidden, not deleted, as the last open
    // shows.
    store.OpenInMemory();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.Path(), "");
    EXPECT_FALSE(store.HasKey("OnDisk")) << "an in-memory store starts empty";
    store.SetInt("InMemory", 2);
    store.SetString("Text", "t");
    EXPECT_EQ(store.GetInt("InMemory"), 2);
    store.DeleteKey("Text");
    EXPECT_FALSE(store.HasKey("Text"));
    store.Flush(); // nothing to do, must not fail
    store.Close();
    EXPECT_FALSE(store.HasKey("InMemory"));

    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("OnDisk"), 1);
    EXPECT_FALSE(store.HasKey("InMemory")) << "in-memory writes never reach the file";
}

TEST_F(StoreTest, OpeningAnotherFileSwitchesStores) {
    Store store;
    ASSERT_TRUE(store.Open(PathOf("first.db")));
    store.SetInt("First", 1);
    // Opening while another file is open lets that one go; its values must neither show up here
    // nor be lost from first.db.
    ASSERT_TRUE(store.Open(PathOf("second.db")));
    EXPECT_EQ(store.Path(), PathOf("second.db"));
    EXPECT_FALSE(store.HasKey("First"));
    store.SetInt("Second", 2);
    ASSERT_TRUE(store.Open(PathOf("first.db")));
    EXPECT_EQ(store.GetInt("First"), 1);
    EXPECT_FALSE(store.HasKey("Second"));
}

TEST_F(StoreTest, CurrentFollowsTheRegisteredStore) {
    // With no store registered, Current() gives a fallback store that lives in memory and keeps
    // its values between calls.
    Store& fallback = Store::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    fallback.SetInt("Session", 1);
    EXPECT_EQ(Store::Current().GetInt("Session"), 1);
    {
        Store saved;
        ASSERT_TRUE(saved.Open(PathOf("prefs.db")));
        Store::SetCurrent(&saved);
        EXPECT_EQ(&Store::Current(), &saved);
        Store::Current().SetInt("UnlockLevel_1", 1);
        EXPECT_EQ(saved.GetInt("UnlockLevel_1"), 1);
        Store::SetCurrent(nullptr);
        EXPECT_EQ(&Store::Current(), &fallback);
        // Registered again so that the store is destroyed while it is the current one. Its
        // destructor has to take the registration back, or the next Current() would return a dead
        // object.
        Store::SetCurrent(&saved);
    } // destroying the registered store must not leave Current dangling
    EXPECT_EQ(&Store::Current(), &fallback);
    EXPECT_EQ(Store::Current().GetInt("Session"), 1);
    EXPECT_FALSE(Store::Current().HasKey("UnlockLevel_1"));
    // The fallback does not belong to this test, so the key is taken out again.
    fallback.DeleteKey("Session");
}

TEST_F(StoreTest, CountersHoldAtTheIntLimitsInsteadOfWrapping) {
    const std::string path = PathOf("prefs.db");
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
    }
    RawInsert(path, "INSERT INTO prefs VALUES('Huge', 1099511627776), ('Text', 'seven')");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("AtMax", INT_MAX);
    store.SetInt("AtMin", INT_MIN);
    // The cases run in order and build on each other: AtMax stays at INT_MAX when 1 is added, then
    // taking 1 away gives INT_MAX - 1. Missing starts from 0 and becomes 1, so adding INT_MAX
    // later would overflow and is held at INT_MAX. Text counts as 0.
    const struct {
        const char* key;
        int delta;
        int expected;
    } cases[] = {
        {"Missing", 1, 1},    {"AtMax", 1, INT_MAX}, {"AtMax", -1, INT_MAX - 1},    {"AtMin", -1, INT_MIN},
        {"Huge", 1, INT_MAX}, {"Text", 1, 1},        {"Missing", INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.AddInt(c.key, c.delta), c.expected);
        EXPECT_EQ(store.GetInt(c.key), c.expected);
    }
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("AtMax"), INT_MAX - 1);
    EXPECT_EQ(store.GetInt("Huge"), INT_MAX);
    EXPECT_EQ(store.GetInt("Missing"), INT_MAX);
}

} // namespace
