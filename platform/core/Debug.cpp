/*
 * Passes each log line to the attached sinks, which print it, append it to a file or keep it in
 * memory. The Log functions differ only in level and meet in Debug::Write, which walks the sink
 * list under one mutex. That same mutex guards adding and removing sinks, while reading a
 * LogCapture back takes no lock.
 */
#include "platform/core/Debug.h"

#include <utility>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace Engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void StderrSink::Write(LogLevel level, std::string_view text) {
    // Relies on LogLevel being declared in rising order of severity.
    if (static_cast<int>(level) < static_cast<int>(minimum_)) return;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

FileSink::FileSink(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        std::fprintf(stderr, "[warning] cannot open log file '%s'; file logging is off\n", path.c_str());
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    // Flushed per line so that the text has left the program's buffer if the process ends
    // abruptly.
    std::fflush(file_);
}

BoundedFileSink::BoundedFileSink(std::string path, size_t maxBytes)
    : path_(std::move(path)), maxBytes_(std::max<size_t>(maxBytes, 256)) {
    Open();
    if (!file_)
        std::fprintf(stderr, "[warning] cannot write the log file '%s'; it is left out\n", path_.c_str());
}

BoundedFileSink::~BoundedFileSink() {
    if (file_) std::fclose(file_);
}

void BoundedFileSink::Open() {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) return;
    // Lines from earlier runs count towards the bound, so the size is read from the end of the
    // existing file.
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    size_ = at > 0 ? static_cast<size_t>(at) : 0;
}

void BoundedFileSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    const char* name = LogLevelName(level);
    // For "low" at warning level this is 3 + 7 + 4 = 14, the length of "[warning] low" with its
    // newline.
    const size_t line = text.size() + std::char_traits<char>::length(name) + 4; // "[", "] ", "\n"
    // The size_ > 0 test stops a line longer than the bound from moving an empty file aside.
    if (size_ > 0 && size_ + line > maxBytes_) {
        std::fclose(file_);
        file_ = nullptr;
        const std::string old = path_ + ".1";
        // Removed first because rename does not replace an existing file on every platform.
        std::remove(old.c_str());
        std::rename(path_.c_str(), old.c_str());
        Open();
        if (!file_) return;
    }
    std::fprintf(file_, "[%s] %.*s\n", name, static_cast<int>(text.size()), text.data());
    std::fflush(file_);
    size_ += line;
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    // With keep_ at 100, the list grows to 200 lines and is then cut to the newest 100. Between
    // cuts, Lines and Count can see more than keep_ lines.
    if (keep_ > 0 && lines_.size() >= 2 * keep_) Trim(); // trimmed in batches, so a flood stays cheap
}

void LogCapture::Trim() {
    if (keep_ == 0 || lines_.size() <= keep_) return;
    size_t excess = lines_.size() - keep_;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(excess));
    dropped_ += excess;
}

size_t LogCapture::TakeDropped() {
    // Counts the excess that Write has not trimmed yet.
    Trim();
    return std::exchange(dropped_, 0);
}

std::vector<LogLine> LogCapture::Take() {
    Trim();
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

std::mutex& Debug::Mutex() {
    // Created on first use, so logging works during the construction of other statics.
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<LogSink>>& Debug::Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    // Held while the sinks write, so a sink must not call back into Debug: the mutex is not
    // recursive.
    std::lock_guard lock(Mutex());
    for (auto& sink : Sinks())
        sink->Write(level, text);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(Mutex());
    Sinks().push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(Mutex());
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Debug::ClearSinks() {
    std::lock_guard lock(Mutex());
    Sinks().clear();
}

} // namespace Engine
