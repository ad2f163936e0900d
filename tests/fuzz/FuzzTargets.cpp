/*
 * Feeds raw bytes to the code that reads outside input and aborts the process when an answer
 * breaks a rule that holds for any input. Each target turns its bytes into text or a file, calls
 * the real code and checks what comes back. Settings are shared by the whole process and the store
 * works on a real file, so those two targets clear leftovers first; otherwise one input could
 * change the result of the next.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/DriverArgs.h"
#include "app/Json.h"
#include "platform/core/Settings.h"
#include "platform/core/Utf8.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"

namespace Fuzz {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Nothing is copied and no terminating zero is added, so the view is good only while the caller's
// buffer lives.
std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

void DriverLine(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string error;
    if (!App::Driver::Tokenize(Text(data, size), words, error)) {
        Check(!error.empty(), "a refused line says why");
        return;
    }
    // A line without words must pass. For a known command the only complaint allowed is one
    // containing "takes", the wrong argument count; an unknown command must get some complaint.
    std::string validation = App::Driver::Validate(words);
    Check(validation.empty() == (words.empty() || (App::Driver::FindCommand(words[0]) != nullptr &&
                                                   validation.find("takes") == std::string::npos)),
          "a line is valid exactly when its command exists with a fitting argument count");
    for (const std::string& w : words) {
        double d;
        if (App::ParseNumber(w, d)) Check(std::isfinite(d), "a number read is finite");
        long long i;
        if (App::ParseInteger(w, i)) Check(App::ParseNumber(w, d), "an integer is a number too");
        std::string json = App::JsonString(w);
        Check(Engine::Utf8::IsValid(json), "an answer text is valid UTF-8");
        Check(json.size() >= 2 && json.front() == '"' && json.back() == '"', "an answer text is quoted");
    }
}

void SettingsText(const uint8_t* data, size_t size) {
    Engine::Settings::Clear();
    Engine::Settings::SetKnownKeys({"ads.a.ready", "links.rateUs"});
    int taken = Engine::Settings::LoadText(Text(data, size), "fuzz.ini");
    Check(taken >= 0, "a count of values");
    (void)Engine::Settings::GetBool("ads.a.ready", true);
    Engine::Settings::Clear();
}

void Address(const uint8_t* data, size_t size) {
    std::string_view url = Text(data, size);
    std::string why = Engine::UrlOpener::Refusal(url);
    if (why.empty()) {
        Check(!url.empty() && url.front() != '-', "an opened address is not an option");
        for (unsigned char c : url)
            Check(c > 0x20 && c != 0x7f, "an opened address has no blank or control character");
    }
}

void StoreFile(const uint8_t* data, size_t size) {
    // Made once per process; the process id in the name keeps fuzzers running side by side out of
    // each other's files.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("fuzz-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    std::error_code ec;
    // SQLite could read a -wal or -shm file left by the previous input as part of the new
    // database, and the outcome would no longer depend on these bytes alone.
    for (const char* leftover : {"/prefs.db", "/prefs.db-wal", "/prefs.db-shm"})
        std::filesystem::remove(dir + leftover, ec);
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(entry.path(), ec); // files set aside as damaged
    std::string path = dir + "/prefs.db";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Store store;
    store.Open(path);
    for (auto& [key, value] : store.All()) {
        (void)store.GetInt(key);
        (void)store.GetString(key);
    }
    // Whatever was found, the store takes a write and gives it back.
    store.SetInt("FuzzProbe", 7);
    Check(store.GetInt("FuzzProbe") == 7, "a write reads back");
    store.Close();
}

} // namespace Fuzz
