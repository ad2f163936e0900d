#pragma once
// The debug log: every developer line of the game goes through here, to whichever sinks are attached.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[warning] text" style lines to standard error, from `minimum` up.
class StderrSink : public LogSink {
public:
    explicit StderrSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
    void Write(LogLevel level, std::string_view text) override;

private:
    LogLevel minimum_;
};

// Appends lines to a file; a file that cannot be opened leaves the sink silent (and says so on stderr).
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view text) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Appends lines to a file kept to a bounded size: once it would pass `maxBytes`, it is moved aside as
// PATH.1 (replacing the one before) and a fresh file begins, so the two together stay under twice the
// bound. A file that cannot be written leaves the sink silent, said once on stderr.
class BoundedFileSink : public LogSink {
public:
    BoundedFileSink(std::string path, size_t maxBytes);
    ~BoundedFileSink() override;
    void Write(LogLevel level, std::string_view text) override;
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

private:
    void Open();

    std::string path_;
    size_t maxBytes_;
    size_t size_ = 0;
    std::FILE* file_ = nullptr;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Keeps lines in memory so tests and the automation driver can read them back in order.
class LogCapture : public LogSink {
public:
    // keep > 0: at most that many lines are kept, the newest; the older ones are counted as dropped.
    explicit LogCapture(size_t keep = 0) : keep_(keep) {}
    void Write(LogLevel level, std::string_view text) override;
    std::vector<LogLine> Take(); // lines since the last Take, then forgets them
    // Lines dropped for the cap since the last call.
    size_t TakeDropped();
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const; // any line since the last Take contains it
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    void Trim();

    std::vector<LogLine> lines_;
    size_t keep_ = 0;
    size_t dropped_ = 0;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks are shared so a test can keep its capture after detaching it.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

private:
    static std::mutex& Mutex();
    static std::vector<std::shared_ptr<LogSink>>& Sinks();
};

// Attaches a capture for the lifetime of a scope (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture() : capture_(std::make_shared<LogCapture>()) { Debug::AddSink(capture_); }
    ~ScopedLogCapture() { Debug::RemoveSink(capture_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    LogCapture& operator*() { return *capture_; }
    LogCapture* operator->() { return capture_.get(); }

private:
    std::shared_ptr<LogCapture> capture_;
};

} // namespace Engine
