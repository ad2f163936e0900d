#include "platform/core/Settings.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Debug.h"

namespace Engine {

namespace {
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
} // namespace

std::map<std::string, std::string>& Settings::Values() {
    static std::map<std::string, std::string> values;
    return values;
}

std::mutex& Settings::Mutex() {
    static std::mutex m;
    return m;
}

std::string Settings::Get(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(Mutex());
    auto it = Values().find(key);
    return it == Values().end() ? defaultValue : it->second;
}

bool Settings::GetBool(const std::string& key, bool defaultValue) {
    std::string v = Get(key, defaultValue ? "true" : "false");
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    Debug::LogWarning("Setting '" + key + "' is not a yes/no value ('" + v + "'); using the default");
    return defaultValue;
}

void Settings::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(Mutex());
    Values()[key] = value;
}

int Settings::LoadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return 0;
    int taken = 0, number = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            Debug::LogWarning(path + ":" + std::to_string(number) + ": not a 'key = value' line; skipped");
            continue;
        }
        Set(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
        ++taken;
    }
    return taken;
}

bool Settings::SetFromAssignment(const std::string& assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        Debug::LogError("A setting must read KEY=VALUE, not '" + assignment + "'");
        return false;
    }
    Set(assignment.substr(0, eq), assignment.substr(eq + 1));
    return true;
}

void Settings::Clear() {
    std::lock_guard lock(Mutex());
    Values().clear();
}

} // namespace Engine
