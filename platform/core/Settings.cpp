/*
 * Keeps text settings in one process-wide map, filled from files, text in memory, command-line
 * assignments or direct Set calls. A file is checked for kind and size, read whole and passed to
 * LoadText; its accepted lines and the command-line assignments go through Take, which checks the
 * key against the known list before storing. A later value replaces an earlier one, so the order
 * of loading decides which wins. Values, known keys and asked keys share one non-recursive mutex,
 * and their accessors do not lock, so callers must hold it.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"

namespace Engine {

namespace {
// Carriage returns are trimmed too, so a file with CRLF line ends reads the same as one with plain
// newlines.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
std::vector<std::string>& Known() {
    static std::vector<std::string> keys;
    return keys;
}

std::set<std::string>& Asked() {
    static std::set<std::string> keys;
    return keys;
}

// Letters to add, drop or change to turn one key into the other.
size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the table is enough: row[j] is the cost of turning the first i letters of a into
    // the first j of b. For "ab" and "b" the row goes 0 1, then 1 1, then 2 1, so the distance is
    // 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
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
    // Noted even when no value is stored, so AskedKeys also covers keys that fall back to their
    // default.
    Asked().insert(key);
    auto it = Values().find(key);
    return it == Values().end() ? defaultValue : it->second;
}

bool Settings::GetBool(const std::string& key, bool defaultValue) {
    // The default goes in as text, so an unset key takes the same path as a stored one and comes
    // back without a warning.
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

void Settings::SetKnownKeys(std::vector<std::string> keys) {
    std::lock_guard lock(Mutex());
    Known() = std::move(keys);
}

std::string Settings::NearestKnownKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    std::string best;
    size_t bestDistance = SIZE_MAX;
    // The strict comparison keeps the first listed key on a tie.
    for (const std::string& k : Known())
        if (size_t d = EditDistance(key, k); d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    return best;
}

std::set<std::string> Settings::AskedKeys() {
    std::lock_guard lock(Mutex());
    return Asked();
}

void Settings::Take(const std::string& key, const std::string& value, const std::string& where) {
    bool known;
    {
        // The lock must end with this block: NearestKnownKey and Set take the same mutex and would
        // deadlock.
        std::lock_guard lock(Mutex());
        // An empty list means none was given, so no key is reported as unknown.
        known = Known().empty() || std::find(Known().begin(), Known().end(), key) != Known().end();
    }
    if (!known)
        Debug::LogWarning(where + ": unknown setting '" + key + "' (the nearest known one is '" +
                          NearestKnownKey(key) + "'); it is kept but nothing reads it");
    Set(key, value);
}

int Settings::LoadFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Failures land in ec instead of throwing. Symlinks are followed, so a link to a regular file
    // is accepted.
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return 0;
    // Checked before opening: opening a FIFO would wait for a writer, and a device may never end.
    if (!fs::is_regular_file(st)) {
        Debug::LogWarning(path + ": not a regular file; the settings in it are not read");
        return 0;
    }
    uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        Debug::LogWarning(path + ": larger than " + std::to_string(kMaxFileBytes / 1024) +
                          " KB; the settings in it are not read");
        return 0;
    }
    // Binary mode keeps the byte count equal to the measured size where text mode would translate
    // line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Debug::LogWarning(path + ": cannot be read; the settings in it are not read");
        return 0;
    }
    std::string text;
    text.resize(static_cast<size_t>(size));
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read, so a file that shrank after it was measured leaves no zero
    // bytes at the end.
    text.resize(static_cast<size_t>(file.gcount()));
    return LoadText(text, path);
}

int Settings::LoadText(std::string_view text, const std::string& origin) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte order mark some editors write
    std::istringstream file{std::string(text)};
    const std::string& path = origin;
    int taken = 0, number = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits: "a = b=c" stores "b=c" under "a", while "a =" stores an empty
        // value.
        size_t eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            Debug::LogWarning(path + ":" + std::to_string(number) + ": not a 'key = value' line; skipped");
            continue;
        }
        Take(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)), path + ":" + std::to_string(number));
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
    Take(assignment.substr(0, eq), assignment.substr(eq + 1), "--set");
    return true;
}

void Settings::Clear() {
    std::lock_guard lock(Mutex());
    Values().clear();
    // This also turns off the unknown-key warning until SetKnownKeys is called again.
    Known().clear();
    Asked().clear();
}

} // namespace Engine
