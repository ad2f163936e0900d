// The store against a file that refuses it: full disk, locked by another process, read-only file
// and folder, a side file left unwritable, and two processes on one file.
#include "platform/store/Store.h"

#include "platform/core/Debug.h"
#include "tests/store/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Engine::Store;

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// A file system that reports itself full on request: every write through SQLite fails with
// SQLITE_FULL while `diskFull` is set. Wraps the default file system and changes nothing else.

std::atomic<bool> diskFull{false};
// Set by InstallFaultVfs before the first FaultOpen. It must not be the wrapper itself, or
// FaultOpen would call itself without end.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultVfs;
sqlite3_io_methods faultMethods;

// SQLite allocates szOsFile bytes per file and hands them over as a sqlite3_file*, so base has to
// stay the first member for the casts in Real and FaultOpen to hold. One block carries both this
// struct and the default file system's own file object.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // lives right after this struct
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// Refuses before the real file is touched, so nothing is half written. Only writes look at the
// flag: reads, locks, truncation and syncs still go through, which is why saved values stay
// readable while the disk counts as full.
int FaultWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (diskFull) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

// Opens the file with the default file system in the space behind the FaultFile, then puts the
// wrapper's methods in front. SQLite's flags and the result code pass through unchanged.
int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(file);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // SQLite may call xClose even after a failed open when pMethods is set, so it stays null until
    // the real open has succeeded.
    ff->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, ff->real, flags, outFlags);
    if (rc == SQLITE_OK && ff->real->pMethods) ff->base.pMethods = &faultMethods;
    return rc;
}

// Copies the default file system and replaces only its name, its file size and xOpen, so that
// deleting, access checks and the rest still run the default code. The matching
// sqlite3_vfs_unregister has to come before a second call; otherwise sqlite3_vfs_find would return
// the wrapper and it would wrap itself.
void InstallFaultVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    faultVfs = *realVfs;
    faultVfs.zName = "fault";
    // Room for both objects in one allocation. With only the default size, the real open would
    // write past the end of the block.
    faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.xOpen = FaultOpen;
    sqlite3_io_methods& m = faultMethods;
    // Version 3 tells SQLite that the shared-memory and memory-map methods below exist. Below
    // version 2 it would not use the xShm ones, and write-ahead logging in its normal locking mode
    // depends on them.
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), p, n, o);
    };
    m.xWrite = FaultWrite;
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    m.xShmMap = [](sqlite3_file* f, int pg, int size, int extend, void volatile** pp) {
        return Real(f)->pMethods->xShmMap(Real(f), pg, size, extend, pp);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, pp);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    };
    // The 1 makes the wrapper the default, so a connection opened without naming a file system
    // goes through it, as the one in StoredText does.
    sqlite3_vfs_register(&faultVfs, 1);
}

// What the file holds under key, read by a separate read-only connection; "absent" when missing.
std::string StoredText(const std::string& path, const std::string& key) {
    // Goes to the file and not to a Store's session copy, so the tests can tell what was really
    // saved.
    sqlite3* db = nullptr;
    std::string found = "absent";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                // SQLite converts an integer to text here, so a stored 1 is returned as "1". The
                // pointer is valid only until the statement is finalized, hence the copy into
                // found.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                found = text ? text : "";
            }
        }
        sqlite3_finalize(stmt);
    } else {
        found = std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return found;
}

// Polls every 5 ms until done() holds or the limit passes. The condition is tested before the
// clock, so even a zero limit gives it one try.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class StoreFaultTest : public StoreTest {};

// Runs its tests with the fault wrapper as SQLite's default. The stores are locals of the test
// bodies, so their connections are gone before TearDown unregisters it.
class StoreDiskFullTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        InstallFaultVfs();
    }
    void TearDown() override {
        diskFull = false;
        sqlite3_vfs_unregister(&faultVfs);
        StoreTest::TearDown();
    }
};

TEST_F(StoreDiskFullTest, RefusedWritesStayPendingAndReachTheFileOnceItHasRoom) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 1);
    store.SetString("Gone", "soon");

    diskFull = true;
    Engine::ScopedLogCapture cap;
    store.SetInt("UnlockLevel_1", 2);
    store.SetString("PlayerName", "Ada");
    EXPECT_EQ(store.RaiseInt("UnlockLevel_2", 3), 3);
    store.DeleteKey("Gone");
    // Four keys wait, one entry each: UnlockLevel_1, PlayerName, UnlockLevel_2 and the deletion of
    // Gone. A deletion counts as a change like the others.
    EXPECT_EQ(store.PendingCount(), 4u);
    EXPECT_NE(store.Unsaved("PlayerName"), "");
    EXPECT_EQ(store.Unsaved("Untouched"), "");
    EXPECT_EQ(ErrorLines(cap), 1u) << "one line for the fault, not one per write";
    EXPECT_TRUE(cap->Contains(path));
    // The session goes on with what it was told; the file still has the old values.
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "1");
    EXPECT_EQ(StoredText(path, "Gone"), "soon");

    diskFull = false;
    store.SetInt("Coins", 5); // the next write takes everything waiting along
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(store.Unsaved("PlayerName"), "");
    EXPECT_TRUE(cap->Contains("takes writes again"));
    EXPECT_EQ(ErrorLines(cap), 1u);
    store.Close();

    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
    EXPECT_EQ(store.GetString("PlayerName"), "Ada");
    EXPECT_EQ(store.GetInt("UnlockLevel_2"), 3);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_FALSE(store.HasKey("Gone"));
}

TEST_F(StoreDiskFullTest, WaitingChangesKeepTheirOrder) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Old", 1);
    store.SetInt("UnlockLevel_1", 7);

    diskFull = true;
    store.SetInt("BeforeReset", 1);
    // The reset waits along with the rest. It drops BeforeReset and, in the file, Old and the
    // UnlockLevel_1 of 7; changes made after it must survive it.
    store.DeleteAll();
    store.SetInt("AfterReset", 2);
    store.SetString("Changes", "text");
    store.SetInt("Changes", 3); // the last change of a key wins
    // The stored 7 is hidden by the waiting reset, so the raise starts from nothing and gives 2.
    // Comparing with the file instead would give 7 and bring back progress the reset removed.
    EXPECT_EQ(store.RaiseInt("UnlockLevel_1", 2), 2) << "the reset came first";
    store.SetInt("Lowered", 9);
    EXPECT_EQ(store.RaiseInt("Lowered", 4), 9) << "a raise after a waiting set keeps the higher value";
    diskFull = false;
    store.Flush();
    EXPECT_EQ(store.PendingCount(), 0u);
    store.Close();

    ASSERT_TRUE(store.Open(path));
    const std::vector<std::pair<std::string, Engine::StoreValue>> expected = {{"AfterReset", int64_t{2}},
                                                                              {"Changes", int64_t{3}},
                                                                              {"Lowered", int64_t{9}},
                                                                              {"UnlockLevel_1", int64_t{2}}};
    // The vectors are compared in order, so All() has to list the keys sorted, and Old or
    // BeforeReset turning up would fail the test.
    EXPECT_EQ(store.All(), expected);
}

TEST_F(StoreDiskFullTest, ChangesStillRefusedAtCloseAreReportedLost) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 1);
    diskFull = true;
    store.SetInt("UnlockLevel_1", 2);
    // Capturing starts after the refused write, so its error line is not counted and the single
    // line found below belongs to Close.
    Engine::ScopedLogCapture cap;
    store.Close();
    EXPECT_EQ(ErrorLines(cap), 1u);
    EXPECT_TRUE(cap->Contains("1 changes it never took")) << "a loss is never silent";
    diskFull = false;
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "1");
}

TEST_F(StoreDiskFullTest, FullDiskAtStartStillShowsSavedProgress) {
    const std::string path = PathOf("prefs.db");
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("UnlockLevel_1", 6);
        store.SetString("PlayerName", "Ada");
    }
    diskFull = true;
    Engine::ScopedLogCapture cap;
    Store store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_EQ(ErrorLines(cap), 1u);
    EXPECT_TRUE(cap->Contains("2 saved values were read"));
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 6);
    EXPECT_EQ(store.GetString("PlayerName"), "Ada");
    // This session did not change the key, yet it counts as unsaved, unlike Untouched in the first
    // test: without a file to write to, a value that was only loaded gets the same answer.
    EXPECT_NE(store.Unsaved("UnlockLevel_1"), "") << "nothing this session writes reaches the file";
    diskFull = false;
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "6");
}

// A real full disk: a small tmpfs mounted for the test, where the machine lets us mount.
class StoreTmpfsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        disk_ = (dir_ / "disk").string();
        fs::create_directories(disk_);
        if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=1m") != 0) {
            const int error = errno;
            // An empty disk_ tells TearDown, which runs after a skip too, that there is nothing to
            // unmount.
            disk_.clear();
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(error)
                         << "); the injected full disk above covers the same path";
        }
    }
    void TearDown() override {
        // MNT_DETACH takes the mount away even if a file on it is still open. It has to go before
        // the base class deletes the folder, since a mount point cannot be removed.
        if (!disk_.empty()) umount2(disk_.c_str(), MNT_DETACH);
        StoreTest::TearDown();
    }
    // Fills the disk to the last byte with one file.
    void Fill() {
        FILE* f = std::fopen(Filler().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::vector<char> block(4096, 'x');
        // Each block is flushed at once, because fwrite alone may only fill the stdio buffer and
        // succeed on a full disk. The loop ends at the first block that does not fit.
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        // A second file must be refused a block as well; this shows that the disk is full, not
        // just that the first file stopped growing.
        FILE* probe = std::fopen((disk_ + "/probe").c_str(), "wb");
        const bool roomLeft = probe && std::fwrite(block.data(), 1, block.size(), probe) == block.size() &&
                              std::fflush(probe) == 0;
        if (probe) std::fclose(probe);
        fs::remove(disk_ + "/probe");
        ASSERT_FALSE(roomLeft) << "the disk is not full";
    }
    std::string Filler() const { return disk_ + "/filler"; }
    std::string disk_;
};

TEST_F(StoreTmpfsTest, WritesOnAFullDiskAreSavedOnceThereIsRoom) {
    const std::string path = disk_ + "/prefs.db";
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 1);
    Fill();
    Engine::ScopedLogCapture cap;
    // Texts big enough that the log must grow.
    for (int i = 0; i < 4; ++i)
        store.SetString("Note" + std::to_string(i), std::string(3000, static_cast<char>('a' + i)));
    store.SetInt("UnlockLevel_1", 2);
    ASSERT_GT(store.PendingCount(), 0u) << "the full disk took the writes";
    EXPECT_EQ(ErrorLines(cap), 1u);
    EXPECT_TRUE(cap->Contains("full"));

    fs::remove(Filler());
    store.Flush();
    EXPECT_EQ(store.PendingCount(), 0u);
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
    // Note3 was filled with 'a' + 3, which is 'd'.
    EXPECT_EQ(store.GetString("Note3"), std::string(3000, 'd'));
}

TEST_F(StoreTmpfsTest, FullDiskAtStartStillShowsSavedProgress) {
    const std::string path = disk_ + "/prefs.db";
    {
        Store store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("UnlockLevel_1", 6);
        store.SetString("PlayerName", "Ada");
    }
    Fill();
    Engine::ScopedLogCapture cap;
    Store store;
    store.Open(path); // may or may not manage to write; either way the progress shows
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 6);
    EXPECT_EQ(store.GetString("PlayerName"), "Ada");
    EXPECT_LE(ErrorLines(cap), 1u);
}

// ---------------------------------------------------------------------------------------------
// Another process holding the write lock.

TEST_F(StoreFaultTest, LockedFileNeitherStallsNorLosesWrites) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 1);

    // ready carries the child's report to the parent, go carries the parent's word to let the lock
    // go.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child opens a connection of its own, since a SQLite connection must not be used across a
    // fork, and leaves through _exit so that the destructor of the inherited Store does not run
    // here.
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock right away instead of at the first write. The
        // inserted row stays uncommitted until the parent answers.
        const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Other', 9)", nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
        const char status = locked ? '1' : '0';
        [[maybe_unused]] auto w = write(ready[1], &status, 1);
        char c;
        [[maybe_unused]] auto r = read(go[0], &c, 1);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char status = 0;
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    // Waiting for the child to exit means its commit is over and the lock is free once this
    // returns.
    auto release = [&] {
        [[maybe_unused]] auto w = write(go[1], "x", 1);
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
    };
    // Must come before the assertion, which leaves the test and would otherwise leave the child
    // waiting for its byte.
    if (status != '1') release();
    ASSERT_EQ(status, '1') << "the other process could not take the lock";

    Engine::ScopedLogCapture cap;
    const auto start = Clock::now();
    // Ten writes, 2 to 11, all to one key. They collapse into one waiting change, so PendingCount
    // gives 1 and the file ends up with 11.
    for (int level = 2; level <= 11; ++level)
        store.SetInt("UnlockLevel_1", level);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A wait of a second per write (ten here) would freeze the game; allow far more than the
    // short wait of the first write.
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(store.PendingCount(), 1u);
    EXPECT_NE(store.Unsaved("UnlockLevel_1"), "");
    EXPECT_EQ(ErrorLines(cap), 1u);
    EXPECT_TRUE(cap->Contains("locked"));

    release();
    // No further write: the retry on the back-off saves it.
    EXPECT_TRUE(WaitUntil([&] { return store.PendingCount() == 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "11");
    EXPECT_EQ(StoredText(path, "Other"), "9") << "the other process's write stands too";
    store.Flush(); // says what the retry did
    EXPECT_TRUE(cap->Contains("takes writes again"));
}

TEST_F(StoreFaultTest, LockReleasedJustBeforeQuittingStillSaves) {
    const std::string path = PathOf("prefs.db");
    // Held by pointer so that the test can destroy the store at a chosen moment, without calling
    // Flush or Close first.
    auto store = std::make_unique<Store>();
    ASSERT_TRUE(store->Open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetString("PlayerName", "Ada");
    EXPECT_EQ(store->PendingCount(), 1u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset(); // the last try on the way out
    EXPECT_EQ(StoredText(path, "PlayerName"), "Ada");
}

// ---------------------------------------------------------------------------------------------
// Permissions. Root ignores permission bits, so as root these run in a child process that has
// become an unprivileged user; its failures come back through its exit status.

void AsUnprivileged(const fs::path& dir, const std::function<void()>& body) {
    // A normal user is already bound by permission bits, so the body runs right here and its
    // failures are recorded directly.
    if (geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    // The folder was made by root, so the unprivileged user has to own it before it can create
    // files there.
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    // Output still in the buffer would be copied by fork and printed twice, as the child flushes
    // its own copy.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The groups go first: after setuid the process has no right left to change them. Exit
        // status 77 is kept apart from the 0 and 1 below and turns into a skip.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
        body();
        std::fflush(stdout);
        // The child has its own copy of the test result, so failures in the body are passed on as
        // exit status 1. _exit keeps it from running TearDown or the remaining tests.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part failed (its lines are above)";
}

TEST_F(StoreFaultTest, ReadOnlyPlacesFallBackToMemory) {
    AsUnprivileged(dir_, [&] {
        // A folder we may not write to.
        fs::create_directories(PathOf("locked"));
        // Read and execute let the store look into the folder but not create anything in it. It
        // stays empty, so TearDown can remove it without restoring its permissions.
        fs::permissions(PathOf("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        {
            Engine::ScopedLogCapture cap;
            Store store;
            EXPECT_FALSE(store.Open(PathOf("locked/prefs.db")));
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(ErrorLines(cap), 1u);
            EXPECT_TRUE(cap->Contains(PathOf("locked/prefs.db")));
        }
        // A saved file we may only read: the session still starts from what was saved.
        const std::string path = PathOf("prefs.db");
        {
            Store store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("UnlockLevel_1", 6);
        }
        fs::permissions(path, fs::perms::owner_read);
        Engine::ScopedLogCapture cap;
        Store store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(ErrorLines(cap), 1u);
        EXPECT_TRUE(cap->Contains(path));
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 6);
        store.SetInt("UnlockLevel_1", 7);
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 7);
        EXPECT_NE(store.Unsaved("UnlockLevel_1"), "");
        EXPECT_TRUE(FilesStartingWith(dir_, "prefs.db.corrupt-").empty()) << "a read-only file is not damage";
    });
}

TEST_F(StoreFaultTest, ReadOnlyFolderStillShowsSavedProgress) {
    AsUnprivileged(dir_, [&] {
        fs::create_directories(PathOf("saves"));
        const std::string path = PathOf("saves/prefs.db");
        {
            Store store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("UnlockLevel_1", 4);
            store.SetString("PlayerName", "Ada");
        } // closed cleanly: no side files are left to write into
        ASSERT_FALSE(fs::exists(path + "-shm"));
        fs::permissions(PathOf("saves"), fs::perms::owner_read | fs::perms::owner_exec);
        Engine::ScopedLogCapture cap;
        Store store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_EQ(ErrorLines(cap), 1u);
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 4);
        EXPECT_EQ(store.GetString("PlayerName"), "Ada");
        // The folder still holds prefs.db, and deleting a file needs write permission on its
        // folder, so without this TearDown could not clean up as a normal user.
        fs::permissions(PathOf("saves"), fs::perms::owner_all);
    });
}

TEST_F(StoreFaultTest, SideFileLeftReadOnlyIsRepaired) {
    AsUnprivileged(dir_, [&] {
        const std::string path = PathOf("prefs.db");
        {
            Store store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("UnlockLevel_1", 3);
        }
        // One run against a read-only store file leaves its shared-memory file read-only behind.
        fs::permissions(path, fs::perms::owner_read);
        {
            Store store;
            EXPECT_FALSE(store.Open(path));
            EXPECT_EQ(store.GetInt("UnlockLevel_1"), 3);
        }
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        if (!fs::exists(path + "-shm")) {
            // This SQLite left nothing behind; make the state that run leaves elsewhere.
            WriteFile(path + "-shm", "");
            fs::permissions(path + "-shm", fs::perms::owner_read);
        }
        // Makes sure the case is a real one: had the side file been writable, the open below would
        // succeed without repairing anything.
        ASSERT_NE(::access((path + "-shm").c_str(), W_OK), 0) << "the side file is writable already";

        Engine::ScopedLogCapture cap;
        Store store;
        ASSERT_TRUE(store.Open(path)) << "a stale side file is repaired, not a reason to give up";
        EXPECT_EQ(ErrorLines(cap), 0u);
        EXPECT_TRUE(cap->Contains(path + "-shm"));
        store.SetInt("UnlockLevel_1", 5);
        EXPECT_EQ(store.PendingCount(), 0u);
        store.Close();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("UnlockLevel_1"), 5);
    });
}

// ---------------------------------------------------------------------------------------------
// Two processes on one file.

TEST_F(StoreFaultTest, ProgressIsNeverLoweredByAnotherCopy) {
    const std::string path = PathOf("prefs.db");
    Store store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 2);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A store opened after the fork, with its own connection. It lifts the file from 2 to 6
        // while the parent's store stays open.
        Store other;
        const bool ok =
            other.Open(path) && other.RaiseInt("UnlockLevel_1", 6) == 6 && other.PendingCount() == 0;
        other.Close();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2) << "our copy has not looked yet";
    // The raise compares with the file, not with the session's 2: the larger of 6 and 3 is 6,
    // which is returned and kept.
    EXPECT_EQ(store.RaiseInt("UnlockLevel_1", 3), 6) << "the file's higher value wins";
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 6) << "and the copy is refreshed";
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "6");
    EXPECT_EQ(store.RaiseInt("UnlockLevel_1", 8), 8);
    EXPECT_EQ(StoredText(path, "UnlockLevel_1"), "8");

    // A text under the key (a hand edit) is no progress to keep.
    store.SetString("UnlockLevel_2", "lots");
    EXPECT_EQ(store.RaiseInt("UnlockLevel_2", 2), 2);
    EXPECT_EQ(StoredText(path, "UnlockLevel_2"), "2");
}

TEST_F(StoreFaultTest, TwoProcessesWritingAtOnceLoseNothing) {
    const std::string path = PathOf("prefs.db");
    {
        // Creates the file and its table first and closes it, so no connection crosses the forks
        // and the children do not race to create it.
        Store store;
        ASSERT_TRUE(store.Open(path));
    }
    constexpr int kWrites = 300;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            Store store;
            if (!store.Open(path)) _exit(2);
            for (int i = 0; i < kWrites; ++i)
                store.SetInt("P" + std::to_string(c) + "_" + std::to_string(i), i);
            store.Close(); // what is still pending gets its last try here
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Store store;
    ASSERT_TRUE(store.Open(path));
    // Counts over 600 keys, P0_0 to P1_299. The default of -1 is not among the written values;
    // with a default of 0, a lost P0_0 would pass as stored.
    int missing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i)
            if (store.GetInt("P" + std::to_string(c) + "_" + std::to_string(i), -1) != i) ++missing;
    EXPECT_EQ(missing, 0);
}

} // namespace
