#pragma once
// Saved preferences and progress: a small key-value store kept in one SQLite file.
// Reads come from an in-memory copy so game code can query it every frame; every write is
// committed to the file before it returns, so nothing acknowledged is lost if the game is killed.
// A write the file refuses (disk full, locked by another process, read-only) stays pending: it is
// tried again at the next write, at Flush and Close, and by a retry thread on a short back-off, so
// it reaches the file once the fault clears. A store that cannot use its file at all keeps working
// in memory for the session (with what was saved, where it can still be read) and says so in the log.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Debug.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A stored value: an integer (kept 64-bit as SQLite holds it; GetInt clamps to int) or a text.
using StoreValue = std::variant<int64_t, std::string>;

// Safe to share between threads; one lock guards the cache and the connection.
class Store {
public:
    Store() = default; // starts empty, in memory
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens or creates the file at path. Returns true when values will persist there. On false the
    // store is in memory for the session and one error line in the log says why.
    bool Open(const std::string& path);
    // Drops whatever was open and starts an empty, session-only store.
    void OpenInMemory();
    // Closes the file (after a last try at anything pending) and leaves an empty in-memory store.
    void Close();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // Stores max(stored, value) in one statement against the file, so a second copy of the game on
    // the same folder cannot be lowered by our older cached value; returns what is stored now. A
    // text stored under key is replaced.
    int RaiseInt(const std::string& key, int value);
    // Adds delta to the stored integer (a missing or text value counts as 0) and stores the sum,
    // held at the int limits rather than wrapping; returns the sum.
    int AddInt(const std::string& key, int delta);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, std::string_view value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Tries anything pending, then folds the write-ahead log back into the main file; good at pause
    // or quit. Writes are already durable without it.
    void Flush();

    // Why the latest change of key is not in the file yet; empty when it is (or when this store is
    // in memory by choice). The change is kept in memory and retried meanwhile.
    std::string Unsaved(const std::string& key) const;
    size_t PendingCount() const; // changes waiting for the file

    std::vector<std::pair<std::string, StoreValue>> All() const; // sorted by key
    std::string Path() const;                                    // the backing file; empty in memory
    bool IsPersistent() const;

    // The store game code reads through. Defaults to a process-wide in-memory store until
    // something registers an opened one; nullptr restores the default. A registered store that
    // is destroyed unregisters itself.
    static Store& Current();
    static void SetCurrent(Store* store);

private:
    enum class OpenResult { Ok, Corrupt, Failed };
    enum class OpKind { Set, Raise, Erase };
    struct Op {
        OpKind kind;
        StoreValue value; // Set: the value; Raise: the floor (an integer); Erase: unused
    };

    OpenResult OpenFile(const std::string& path, std::string& reason);
    bool MoveAside(const std::string& path, std::string& movedTo, std::string& reason);
    void CloseLocked();
    void FinalizeStatements();
    void Queue(const std::string& key, Op op);
    // Writes everything pending in one transaction; patient waits longer for another writer.
    void CommitLocked(bool patient);
    bool StepOp(const std::string& key, const Op& op, std::vector<std::pair<std::string, int64_t>>& raised);
    void StartRetryLocked();
    void RetryLoop();
    // Logs what was noted under the lock, after unlocking: a log sink may read the store.
    void Say(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, StoreValue> cache_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* raise_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    // Changes the file has not taken yet, applied after an erase-all when eraseAllPending_.
    std::map<std::string, Op> pending_;
    bool eraseAllPending_ = false;
    std::string failure_;        // why the last commit failed; empty while the file takes every write
    std::string sessionOnly_;    // why a file that was asked for could not be used
    std::vector<LogLine> notes_; // said by the next caller; the retry thread never logs itself
    std::chrono::steady_clock::duration backoff_{};

    std::thread retry_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace Engine
