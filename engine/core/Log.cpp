#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>

#include "engine/core/SessionContext.h"

namespace hr {
namespace {

// The session's log; with no session (a host before it starts one) lines go to stderr only.
struct LogState {
    bool toStderr = true;
    bool keepHistory = false;
    bool fileFailed = false;  // the log file asked for could not be opened
    std::FILE* file = nullptr;
    std::vector<LogLine> history;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState* State() {
    SessionContext* c = SessionContext::CurrentOrNull();
    return c ? &c->Get<LogState>() : nullptr;
}

const std::vector<LogLine> kNoHistory;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Error ? "error" : "info";
    LogState* state = State();
    if (!state) {
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
        return;
    }
    LogState& s = *state;
    // With no log file to go to, an error must still reach someone.
    if (s.toStderr || (s.fileFailed && level == LogLevel::Error))
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.keepHistory) s.history.push_back({level, std::string(text)});
}

bool Log::SetFile(const std::string& path) {
    LogState* state = State();
    if (!state) return path.empty();
    LogState& s = *state;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileFailed = false;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    s.fileFailed = s.file == nullptr;
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    if (LogState* s = State()) s->toStderr = on;
}
void Log::SetKeepHistory(bool on) {
    if (LogState* s = State()) s->keepHistory = on;
}
const std::vector<LogLine>& Log::History() {
    LogState* s = State();
    return s ? s->history : kNoHistory;
}

bool Log::Contains(std::string_view substring) {
    for (const LogLine& l : History())
        if (l.text.find(substring) != std::string::npos) return true;
    return false;
}

void Log::Reset() {
    SetFile("");
    LogState* state = State();
    if (!state) return;
    state->toStderr = true;
    state->keepHistory = false;
    state->history.clear();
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
