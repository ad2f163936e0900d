#include "platform/store/Store.h"

#include "platform/core/Debug.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSessionOnly = "; values are kept in memory for this session only";

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs one of our own constant statements to completion; the first column of its first row (if
// any) lands in firstText.
int RunFixed(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            firstText->assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int64_t ClampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Reads every row into out. Values we never write ourselves (reals, blobs from a hand-edited file)
// are kept rather than dropped: reals as integers, blobs as text.
int LoadRows(sqlite3* db, std::unordered_map<std::string, StoreValue>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER:
            out.insert_or_assign(std::move(key), sqlite3_column_int64(stmt, 1));
            break;
        case SQLITE_FLOAT:
            out.insert_or_assign(std::move(key), ClampToInt64(sqlite3_column_double(stmt, 1)));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            out.insert_or_assign(
                std::move(key),
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
            break;
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
            out.insert_or_assign(std::move(key), blob ? std::string(blob, size) : std::string());
            break;
        }
        default:
            break; // NULL: nothing stored
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::atomic<Store*>& Registered() {
    static std::atomic<Store*> store{nullptr};
    return store;
}

} // namespace

Store::~Store() {
    Store* self = this;
    Registered().compare_exchange_strong(self, nullptr);
    std::lock_guard lock(mutex_);
    CloseLocked();
}

bool Store::Open(const std::string& path) {
    std::unique_lock lock(mutex_);
    CloseLocked();

    // Messages are logged after unlocking so a log sink may read the store.
    auto fallBack = [&](const std::string& message) {
        lock.unlock();
        Debug::LogError(message + kSessionOnly);
        return false;
    };

    if (path.empty()) return fallBack("Store: cannot open a store with an empty path");
    std::error_code ec;
    if (fs::is_directory(path, ec)) return fallBack("Store: cannot open '" + path + "': it is a folder");
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            return fallBack("Store: cannot open '" + path + "': cannot create folder '" + parent.string() +
                            "': " + ec.message());
        }
    }

    std::string reason;
    OpenResult result = OpenFile(path, reason);
    if (result == OpenResult::Ok) return true;
    if (result == OpenResult::Failed) {
        std::string message = "Store: cannot open '" + path + "': " + reason;
        if (!cache_.empty()) message += " (" + std::to_string(cache_.size()) + " saved values were read)";
        return fallBack(message);
    }

    // Corrupt: keep the damaged file beside the new one so nothing is thrown away.
    std::string movedTo, moveReason;
    if (!MoveAside(path, movedTo, moveReason)) {
        return fallBack("Store: '" + path + "' is damaged (" + reason + ") and could not be moved aside (" +
                        moveReason + ")");
    }
    std::string freshReason;
    result = OpenFile(path, freshReason);
    if (result != OpenResult::Ok) {
        return fallBack("Store: '" + path + "' is damaged (" + reason + "); moved it to '" + movedTo +
                        "' but cannot create a fresh store there: " + freshReason);
    }
    lock.unlock();
    Debug::LogError("Store: '" + path + "' is damaged (" + reason + "); moved it to '" + movedTo +
                    "' and started a fresh store");
    return true;
}

Store::OpenResult Store::OpenFile(const std::string& path, std::string& reason) {
    cache_.clear();
    sqlite3* db = nullptr;
    // Our own lock serialises every use of the connection.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        const bool corrupt = IsCorruption(code);
        if (corrupt) cache_.clear();
        sqlite3_close_v2(db);
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    // Until the file proves sound, closing must not fold a log into it or delete that log: both
    // belong with the damaged copy.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read the whole file first: a damaged one must be caught now, not on some later write.
    std::string check;
    rc = RunFixed(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);

    if (sqlite3_db_readonly(db, "main") == 1) {
        LoadRows(db, cache_); // the session still sees what was saved
        return fail(SQLITE_READONLY, "the file is read-only");
    }

    // WAL with synchronous=NORMAL: a commit is one append without fsync, yet survives the process
    // dying; only a power cut can lose the last few.
    std::string mode;
    rc = RunFixed(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if (mode != "wal") {
        LoadRows(db, cache_);
        return fail(SQLITE_CANTOPEN, "cannot use a write-ahead log (journal mode stays '" + mode + "')");
    }
    rc = RunFixed(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = RunFixed(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)");
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));

    rc = LoadRows(db, cache_);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));

    db_ = db;
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert_},
        {"DELETE FROM prefs WHERE key = ?1", &delete_},
        {"DELETE FROM prefs", &deleteAll_},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A prefs table with some other shape: leave the file alone, keep what we read.
            std::string why = ErrorText(db, rc);
            FinalizeStatements();
            db_ = nullptr;
            return fail(rc, why);
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    path_ = path;
    return OpenResult::Ok;
}

bool Store::MoveAside(const std::string& path, std::string& movedTo, std::string& reason) {
    static constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);

    fs::rename(path, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // The log goes with its file: a stale one left behind would be replayed into the fresh store.
    for (const char* suffix : kSidecars) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            reason = "moved the file to '" + target + "' but not its '" + suffix + "' file: " + ec.message();
            return false;
        }
    }
    movedTo = target;
    return true;
}

void Store::OpenInMemory() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void Store::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void Store::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void Store::CloseLocked() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_); // the last connection folds the log back in
    db_ = nullptr;
    path_.clear();
    cache_.clear();
}

int Store::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<int64_t>(&it->second);
    if (!value) return defaultValue;
    return static_cast<int>(std::clamp<int64_t>(*value, INT_MIN, INT_MAX));
}

std::string Store::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

bool Store::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cache_.contains(key);
}

void Store::SetInt(const std::string& key, int value) {
    WriteValue(key, StoreValue{int64_t{value}});
}

void Store::SetString(const std::string& key, std::string_view value) {
    WriteValue(key, StoreValue{std::string(value)});
}

void Store::WriteValue(const std::string& key, const StoreValue& value) {
    std::unique_lock lock(mutex_);
    std::string failure;
    if (upsert_) {
        // Explicit lengths keep keys and texts byte-exact, embedded zeros included.
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* number = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(upsert_, 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) failure = WriteFailure("save", key);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_); // the bound buffers are not ours to keep
    }
    // The session keeps the value even if the file refused it.
    cache_.insert_or_assign(key, value);
    if (!failure.empty()) {
        lock.unlock();
        Debug::LogError(failure);
    }
}

void Store::DeleteKey(const std::string& key) {
    std::unique_lock lock(mutex_);
    std::string failure;
    if (delete_) {
        sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(delete_) != SQLITE_DONE) failure = WriteFailure("delete", key);
        sqlite3_reset(delete_);
        sqlite3_clear_bindings(delete_);
    }
    cache_.erase(key);
    if (!failure.empty()) {
        lock.unlock();
        Debug::LogError(failure);
    }
}

void Store::DeleteAll() {
    std::unique_lock lock(mutex_);
    std::string failure;
    if (deleteAll_) {
        if (sqlite3_step(deleteAll_) != SQLITE_DONE) failure = WriteFailure("delete", "every key");
        sqlite3_reset(deleteAll_);
    }
    cache_.clear();
    if (!failure.empty()) {
        lock.unlock();
        Debug::LogError(failure);
    }
}

std::string Store::WriteFailure(std::string_view what, std::string_view key) const {
    return "Store: cannot " + std::string(what) + " '" + std::string(key) + "' in '" + path_ +
           "': " + (db_ ? sqlite3_errmsg(db_) : "store closed") + "; the change holds for this session only";
}

void Store::Flush() {
    std::unique_lock lock(mutex_);
    if (!db_) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy only means another connection is reading; the log is folded in later.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) return;
    std::string message = "Store: cannot checkpoint '" + path_ + "': " + sqlite3_errmsg(db_);
    lock.unlock();
    Debug::LogWarning(message);
}

std::vector<std::pair<std::string, StoreValue>> Store::All() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    {
        std::lock_guard lock(mutex_);
        out.assign(cache_.begin(), cache_.end());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string Store::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool Store::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

Store& Store::Current() {
    if (Store* store = Registered().load(std::memory_order_acquire)) return *store;
    // Never destroyed, so game code running during shutdown still has somewhere to write.
    static Store* fallback = new Store();
    return *fallback;
}

void Store::SetCurrent(Store* store) {
    Registered().store(store, std::memory_order_release);
}

} // namespace Engine
