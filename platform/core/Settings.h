#pragma once
// Build and install settings (advert account ids, link addresses, test-network readiness): text values
// with defaults given by the code that reads them, overridden by a settings file or the command line.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Settings {
public:
    // The value under `key`, or `defaultValue` when nothing overrides it.
    static std::string Get(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void Set(const std::string& key, const std::string& value);
    // Reads "key = value" lines ('#' comments, blank lines ignored, a UTF-8 byte order mark at the start
    // skipped). A missing file is fine; a line that does not read is logged and skipped; a file larger
    // than kMaxFileBytes or that is not a regular file (a folder, a FIFO, a device) is refused with one
    // log line. Returns how many values were taken.
    static int LoadFile(const std::string& path);
    // The same reading of text already in memory; `origin` names it in the log.
    static int LoadText(std::string_view text, const std::string& origin);
    // "KEY=VALUE" as given on the command line; false (logged) when there is no '=' or no key.
    static bool SetFromAssignment(const std::string& assignment);
    // The keys the game reads. Once given, a key from a file or the command line that is not among
    // them gets one warning naming the nearest known key (a misspelt key would silently do nothing).
    static void SetKnownKeys(std::vector<std::string> keys);
    // The known key nearest to `key` by edit distance; empty when none are known.
    static std::string NearestKnownKey(std::string_view key);
    // Every key asked for through Get since the last Clear (to check the known list against).
    static std::set<std::string> AskedKeys();
    static void Clear();

    static constexpr size_t kMaxFileBytes = 1024 * 1024;

private:
    static std::map<std::string, std::string>& Values();
    static void Take(const std::string& key, const std::string& value, const std::string& where);
    static std::mutex& Mutex();
};

} // namespace Engine
