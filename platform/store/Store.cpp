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
#include <unistd.h>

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

constexpr int kOpenBusyMs = 1000;   // at open, waiting out another copy's checkpoint is fine
constexpr int kWriteBusyMs = 20;    // on the frame path: a locked file must not stall a frame long
constexpr int kClosingBusyMs = 250; // the last try before closing may wait a little
constexpr auto kFirstRetry = std::chrono::milliseconds(100);
constexpr auto kLongestRetry = std::chrono::seconds(2);

// "file:" address for SQLite's URI form; only the characters that form uses are escaped.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Reads the rows of a file we cannot write: read-only first, then as an unchanging file (which
// needs no side files at all, but cannot see what is still only in the write-ahead log).
size_t LoadReadOnly(const std::string& path, std::unordered_map<std::string, StoreValue>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    const struct {
        std::string name;
        int flags;
    } attempts[] = {
        {path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
    };
    for (const auto& a : attempts) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(a.name.c_str(), &db, a.flags, nullptr);
        std::unordered_map<std::string, StoreValue> rows;
        if (rc == SQLITE_OK) rc = LoadRows(db, rows);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            out = std::move(rows);
            return out.size();
        }
    }
    return 0;
}

// A side file another run left unwritable (say, created while the store file was read-only) makes
// every later write fail. Gives it the store file's own permissions back where we may.
bool RepairSideFiles(const std::string& path, std::string& what) {
    if (::access(path.c_str(), W_OK) != 0) return false; // the file itself is read-only: nothing stale
    std::error_code ec;
    const fs::perms wanted = fs::status(path, ec).permissions();
    if (ec) return false;
    bool repaired = false;
    for (const char* suffix : {"-shm", "-wal"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec) || ::access(side.c_str(), W_OK) == 0) continue;
        fs::permissions(side, wanted | fs::perms::owner_write, ec);
        if (!ec && ::access(side.c_str(), W_OK) == 0) {
            what += (what.empty() ? "" : ", ") + side;
            repaired = true;
        }
    }
    return repaired;
}

} // namespace

Store::~Store() {
    Store* self = this;
    Registered().compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (retry_.joinable()) retry_.join();
    std::unique_lock lock(mutex_);
    CloseLocked();
    Say(lock);
}

void Store::Say(std::unique_lock<std::mutex>& lock) {
    if (notes_.empty()) return;
    std::vector<LogLine> notes = std::move(notes_);
    notes_.clear();
    lock.unlock();
    for (const LogLine& note : notes)
        Debug::Write(note.level, note.text);
}

bool Store::Open(const std::string& path) {
    std::unique_lock lock(mutex_);
    CloseLocked();

    auto fallBack = [&](const std::string& message) {
        sessionOnly_ = message;
        notes_.push_back({LogLevel::Error, message + kSessionOnly});
        Say(lock);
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
    std::string repaired;
    if (result == OpenResult::Failed && RepairSideFiles(path, repaired)) {
        result = OpenFile(path, reason);
        if (result == OpenResult::Ok) {
            notes_.push_back({LogLevel::Warning, "Store: '" + repaired + "' could not be written; gave " +
                                                     "it the permissions of '" + path + "' again"});
        }
    }
    if (result == OpenResult::Ok) {
        Say(lock);
        return true;
    }
    if (result == OpenResult::Failed) {
        // The file can still show what was saved even where it cannot take writes.
        if (cache_.empty()) LoadReadOnly(path, cache_);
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
    notes_.push_back({LogLevel::Error, "Store: '" + path + "' is damaged (" + reason + "); moved it to '" +
                                           movedTo + "' and started a fresh store"});
    Say(lock);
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
        FinalizeStatements();
        db_ = nullptr;
        sqlite3_close_v2(db);
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);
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
    if (rc != SQLITE_OK) {
        LoadRows(db, cache_);
        return fail(rc, ErrorText(db, rc));
    }
    if (mode != "wal") {
        LoadRows(db, cache_);
        return fail(SQLITE_CANTOPEN, "cannot use a write-ahead log (journal mode stays '" + mode + "')");
    }
    rc = RunFixed(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = RunFixed(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)");
    if (rc != SQLITE_OK) {
        LoadRows(db, cache_);
        return fail(rc, ErrorText(db, rc));
    }

    rc = LoadRows(db, cache_);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));

    // A store that reads fine may still refuse every write (a side file left read-only, a full
    // disk): commit one change that alters nothing, so that shows now and not at the first save.
    std::string version;
    rc = RunFixed(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = RunFixed(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        const std::string same = "PRAGMA user_version = " + std::to_string(std::atoll(version.c_str()));
        rc = RunFixed(db, same.c_str());
        if (rc == SQLITE_OK) rc = RunFixed(db, "COMMIT");
        if (rc != SQLITE_OK) {
            std::string why = ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) RunFixed(db, "ROLLBACK");
            return fail(rc, "cannot write to it: " + why);
        }
    }
    if (rc != SQLITE_OK) return fail(rc, "cannot write to it: " + ErrorText(db, rc));

    db_ = db;
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert_},
        // Compared and stored in one statement: what another copy of the game stored counts too.
        {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "CASE WHEN typeof(value) IN ('integer', 'real') AND value > excluded.value THEN value "
         "ELSE excluded.value END RETURNING value",
         &raise_},
        {"DELETE FROM prefs WHERE key = ?1", &delete_},
        {"DELETE FROM prefs", &deleteAll_},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A prefs table with some other shape: leave the file alone, keep what we read.
            return fail(rc, ErrorText(db, rc));
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kWriteBusyMs);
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
    std::unique_lock lock(mutex_);
    CloseLocked();
    Say(lock);
}

void Store::Close() {
    std::unique_lock lock(mutex_);
    CloseLocked();
    Say(lock);
}

void Store::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&upsert_, &raise_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void Store::CloseLocked() {
    if (db_) {
        CommitLocked(true);
        if (!pending_.empty() || eraseAllPending_) {
            const size_t count = pending_.size() + (eraseAllPending_ ? 1 : 0);
            notes_.push_back({LogLevel::Error, "Store: closing '" + path_ + "' with " +
                                                   std::to_string(count) + " changes it never took (" +
                                                   failure_ + "); they are lost"});
        }
    }
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_); // the last connection folds the log back in
    db_ = nullptr;
    path_.clear();
    cache_.clear();
    pending_.clear();
    eraseAllPending_ = false;
    failure_.clear();
    sessionOnly_.clear();
    backoff_ = {};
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
    std::unique_lock lock(mutex_);
    cache_.insert_or_assign(key, int64_t{value});
    if (db_) {
        Queue(key, {OpKind::Set, int64_t{value}});
        CommitLocked(false);
    }
    Say(lock);
}

void Store::SetString(const std::string& key, std::string_view value) {
    std::unique_lock lock(mutex_);
    cache_.insert_or_assign(key, std::string(value));
    if (db_) {
        Queue(key, {OpKind::Set, std::string(value)});
        CommitLocked(false);
    }
    Say(lock);
}

int Store::RaiseInt(const std::string& key, int value) {
    std::unique_lock lock(mutex_);
    auto it = cache_.find(key);
    const int64_t* cached = it == cache_.end() ? nullptr : std::get_if<int64_t>(&it->second);
    cache_.insert_or_assign(key, cached ? std::max<int64_t>(*cached, value) : int64_t{value});
    if (db_) {
        Queue(key, {OpKind::Raise, int64_t{value}});
        CommitLocked(false);
    }
    const int64_t now = std::get<int64_t>(cache_.at(key));
    Say(lock);
    return static_cast<int>(std::clamp<int64_t>(now, INT_MIN, INT_MAX));
}

int Store::AddInt(const std::string& key, int delta) {
    std::unique_lock lock(mutex_);
    auto it = cache_.find(key);
    const int64_t* cached = it == cache_.end() ? nullptr : std::get_if<int64_t>(&it->second);
    // 64-bit on both sides, so the sum itself cannot overflow before it is held to the int range.
    const int64_t base = cached ? std::clamp<int64_t>(*cached, INT_MIN, INT_MAX) : 0;
    const int64_t sum = std::clamp<int64_t>(base + delta, INT_MIN, INT_MAX);
    cache_.insert_or_assign(key, sum);
    if (db_) {
        Queue(key, {OpKind::Set, sum});
        CommitLocked(false);
    }
    Say(lock);
    return static_cast<int>(sum);
}

void Store::DeleteKey(const std::string& key) {
    std::unique_lock lock(mutex_);
    cache_.erase(key);
    if (db_) {
        Queue(key, {OpKind::Erase, int64_t{0}});
        CommitLocked(false);
    }
    Say(lock);
}

void Store::DeleteAll() {
    std::unique_lock lock(mutex_);
    cache_.clear();
    if (db_) {
        pending_.clear(); // the erase comes first and takes them all
        eraseAllPending_ = true;
        CommitLocked(false);
    }
    Say(lock);
}

void Store::Queue(const std::string& key, Op op) {
    auto it = pending_.find(key);
    if (it != pending_.end() && op.kind == OpKind::Raise) {
        if (it->second.kind == OpKind::Raise) {
            it->second.value = std::max(std::get<int64_t>(it->second.value), std::get<int64_t>(op.value));
            return;
        }
        // After a plain set or a delete still waiting, the file must end up with what the cache says.
        op = {OpKind::Set, cache_.at(key)};
    }
    pending_.insert_or_assign(key, std::move(op));
}

bool Store::StepOp(const std::string& key, const Op& op,
                   std::vector<std::pair<std::string, int64_t>>& raised) {
    sqlite3_stmt* stmt = op.kind == OpKind::Set ? upsert_ : op.kind == OpKind::Raise ? raise_ : delete_;
    // Explicit lengths keep keys and texts byte-exact, embedded zeros included.
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (op.kind != OpKind::Erase) {
        if (const auto* number = std::get_if<int64_t>(&op.value)) {
            sqlite3_bind_int64(stmt, 2, *number);
        } else {
            const auto& text = std::get<std::string>(op.value);
            sqlite3_bind_text64(stmt, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // What the file holds now, which another copy of the game may have raised further.
        const int64_t stored = sqlite3_column_type(stmt, 0) == SQLITE_FLOAT
                                   ? ClampToInt64(sqlite3_column_double(stmt, 0))
                                   : sqlite3_column_int64(stmt, 0);
        raised.emplace_back(key, stored);
        rc = sqlite3_step(stmt);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt); // the bound buffers are not ours to keep
    return rc == SQLITE_DONE;
}

void Store::CommitLocked(bool patient) {
    if (!db_ || (pending_.empty() && !eraseAllPending_)) return;
    // While writes are failing, trying again costs no waiting; the retry thread keeps at it.
    sqlite3_busy_timeout(db_, patient ? kClosingBusyMs : failure_.empty() ? kWriteBusyMs : 0);
    const size_t count = pending_.size() + (eraseAllPending_ ? 1 : 0);
    const bool transaction = count > 1;
    std::vector<std::pair<std::string, int64_t>> raised;
    std::string why;
    bool ok = !transaction || RunFixed(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && eraseAllPending_) {
        ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
        sqlite3_reset(deleteAll_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = StepOp(it->first, it->second, raised);
    if (ok && transaction) ok = RunFixed(db_, "COMMIT") == SQLITE_OK;
    if (!ok) {
        why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) RunFixed(db_, "ROLLBACK");
    }
    sqlite3_busy_timeout(db_, kWriteBusyMs);

    if (!ok) {
        const bool first = failure_.empty();
        failure_ = why;
        if (first) {
            const std::string what = count == 1 && !eraseAllPending_ ? "'" + pending_.begin()->first + "'"
                                                                     : std::to_string(count) + " changes";
            notes_.push_back(
                {LogLevel::Error, "Store: cannot save " + what + " in '" + path_ + "': " + why +
                                      "; kept in memory and tried again until the file takes it"});
        }
        StartRetryLocked();
        return;
    }
    for (auto& [key, value] : raised)
        cache_.insert_or_assign(key, value);
    if (!failure_.empty()) {
        notes_.push_back({LogLevel::Info, "Store: '" + path_ + "' takes writes again; saved " +
                                              std::to_string(count) + " pending changes"});
    }
    pending_.clear();
    eraseAllPending_ = false;
    failure_.clear();
    backoff_ = {};
}

void Store::StartRetryLocked() {
    if (!retry_.joinable() && !stopping_) retry_ = std::thread([this] { RetryLoop(); });
    wake_.notify_all();
}

void Store::RetryLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (failure_.empty() || !db_) {
            wake_.wait(lock);
            continue;
        }
        backoff_ = backoff_ == decltype(backoff_){}
                       ? std::chrono::duration_cast<decltype(backoff_)>(kFirstRetry)
                       : std::min<decltype(backoff_)>(backoff_ * 2, kLongestRetry);
        if (wake_.wait_for(lock, backoff_, [this] { return stopping_; })) break;
        CommitLocked(false); // what it has to say waits for the next caller on the game's side
    }
}

std::string Store::Unsaved(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!sessionOnly_.empty()) return sessionOnly_;
    if (!db_ || (!eraseAllPending_ && !pending_.contains(key))) return {};
    return failure_.empty() ? "not written yet" : failure_;
}

size_t Store::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + (eraseAllPending_ ? 1 : 0);
}

void Store::Flush() {
    std::unique_lock lock(mutex_);
    if (!db_) return;
    CommitLocked(false);
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy only means another connection is reading; the log is folded in later.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        notes_.push_back(
            {LogLevel::Warning, "Store: cannot checkpoint '" + path_ + "': " + sqlite3_errmsg(db_)});
    Say(lock);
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
