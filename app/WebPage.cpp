#include "app/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>

#include <sstream>

namespace App::WebPage {

namespace {
Driver* g_driver = nullptr;
std::string g_answer;
long long g_lastStamp = -1;

// Size and change time of the store's files: a commit always grows or touches the write-ahead log.
long long StoreStamp(const std::string& dir) {
    long long stamp = 0;
    for (const char* name : {"/prefs.db", "/prefs.db-wal"}) {
        struct stat st {};
        if (stat((dir + name).c_str(), &st) == 0)
            stamp = stamp * 1000003 + static_cast<long long>(st.st_size) * 31 +
                    static_cast<long long>(st.st_mtime);
    }
    return stamp;
}
} // namespace

void AttachDriver(Driver* driver) {
    g_driver = driver;
}

void SyncStoreIfChanged(const std::string& dataDir) {
    long long stamp = StoreStamp(dataDir);
    if (stamp == g_lastStamp) return;
    bool first = g_lastStamp < 0;
    g_lastStamp = stamp;
    if (!first)
        EM_ASM({
            if (Module.syncStore) Module.syncStore();
        });
}

} // namespace App::WebPage

// The page's hook: one driver command line in, its JSON answer out (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_drive(const char* line) {
    using namespace App::WebPage;
    if (!g_driver) return "{\"ok\":false,\"error\":\"the game has not started\"}";
    std::istringstream in(line ? line : "");
    std::ostringstream out;
    g_driver->RunDrive(in, out);
    g_answer = out.str();
    while (!g_answer.empty() && g_answer.back() == '\n')
        g_answer.pop_back();
    if (g_answer.empty()) g_answer = "{\"ok\":false,\"error\":\"no command\"}";
    return g_answer.c_str();
}

#else

namespace App::WebPage {
void AttachDriver(Driver*) {}
void SyncStoreIfChanged(const std::string&) {}
} // namespace App::WebPage

#endif
