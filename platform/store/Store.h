#pragma once
// Saved preferences and progress: a small key-value store kept in one SQLite file.
// Reads come from an in-memory copy so game code can query it every frame; every write is
// committed to the file before it returns, so nothing acknowledged is lost if the game is killed.
// A store that cannot use its file keeps working in memory for the session and says so in the log.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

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
    // Closes the file (values are already committed) and leaves an empty in-memory store.
    void Close();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, std::string_view value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Folds the write-ahead log back into the main file; good at pause or quit. Writes are
    // already durable without it.
    void Flush();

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

    OpenResult OpenFile(const std::string& path, std::string& reason);
    bool MoveAside(const std::string& path, std::string& movedTo, std::string& reason);
    void CloseLocked();
    void FinalizeStatements();
    void WriteValue(const std::string& key, const StoreValue& value);
    std::string WriteFailure(std::string_view what, std::string_view key) const; // caller holds the lock

    mutable std::mutex mutex_;
    std::unordered_map<std::string, StoreValue> cache_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace Engine
