#pragma once
// The game's log: information and error lines to stderr, an optional log file, and an in-memory
// history that the headless runner and tests read back. Its settings and history belong to the
// current session context; with none, lines go to stderr only.
//
// In the file every line carries its local date and time, each run opens with a separator line,
// and a file that has grown past its size limit is moved to `<path>.1` (replacing the one
// before) and started afresh, so a player's log never grows without end.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// A file past this many bytes is rotated (see above).
    static constexpr std::uintmax_t kRotateBytes = 1 << 20;
    /// Appends every later line to `path` (the directory must exist), after a separator line
    /// that starts the run. Empty path closes the file. When it cannot be opened, error lines go
    /// to stderr even where stderr is silenced.
    static bool SetFile(const std::string& path, std::uintmax_t rotateBytes = kRotateBytes);
    /// Lines go to stderr unless silenced (tests and the runner's quiet mode).
    static void SetStderr(bool on);
    /// Keeps every line in memory for History(); off by default so a long game does not grow.
    static void SetKeepHistory(bool on);
    static const std::vector<LogLine>& History();
    static bool Contains(std::string_view substring);
    /// Back to the start state of the session's log: history cleared and off, stderr on, no file.
    static void Reset();
};

/// Keeps the log's history for one scope and silences stderr; what tests use to read log lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return Log::History(); }
    bool Contains(std::string_view s) const { return Log::Contains(s); }
    int Count(std::string_view s) const;
};

}  // namespace hr
