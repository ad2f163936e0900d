#pragma once
// Build and install settings (advert account ids, link addresses, test-network readiness): text values
// with defaults given by the code that reads them, overridden by a settings file or the command line.
#include <map>
#include <mutex>
#include <string>

namespace Engine {

class Settings {
public:
    // The value under `key`, or `defaultValue` when nothing overrides it.
    static std::string Get(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void Set(const std::string& key, const std::string& value);
    // Reads "key = value" lines ('#' comments, blank lines ignored). A missing file is fine; a line that
    // does not read is logged and skipped. Returns how many values were taken.
    static int LoadFile(const std::string& path);
    // "KEY=VALUE" as given on the command line; false (logged) when there is no '='.
    static bool SetFromAssignment(const std::string& assignment);
    static void Clear();

private:
    static std::map<std::string, std::string>& Values();
    static std::mutex& Mutex();
};

} // namespace Engine
