#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>

namespace hr {
namespace {

struct LogState {
    bool toStderr = true;
    bool keepHistory = false;
    std::FILE* file = nullptr;
    std::vector<LogLine> history;
};

LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    const char* tag = level == LogLevel::Error ? "error" : "info";
    if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.keepHistory) s.history.push_back({level, std::string(text)});
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    State().toStderr = on;
}
void Log::SetKeepHistory(bool on) {
    State().keepHistory = on;
}
const std::vector<LogLine>& Log::History() {
    return State().history;
}

bool Log::Contains(std::string_view substring) {
    for (const LogLine& l : State().history)
        if (l.text.find(substring) != std::string::npos) return true;
    return false;
}

void Log::Reset() {
    SetFile("");
    LogState& s = State();
    s.toStderr = true;
    s.keepHistory = false;
    s.history.clear();
}

LogCapture::LogCapture() {
    Log::Reset();
    Log::SetStderr(false);
    Log::SetKeepHistory(true);
}

LogCapture::~LogCapture() {
    Log::Reset();
}

int LogCapture::Count(std::string_view sub) const {
    int n = 0;
    for (const LogLine& l : Log::History())
        if (l.text.find(sub) != std::string::npos) ++n;
    return n;
}

}  // namespace hr
