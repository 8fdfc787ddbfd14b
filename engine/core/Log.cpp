#include "engine/core/Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/SessionContext.h"

namespace hr {
namespace {

// The session's log; with no session (a host before it starts one) lines go to stderr only.
struct LogState {
    bool toStderr = true;
    bool keepHistory = false;
    bool fileFailed = false;  // the log file asked for could not be opened
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t rotateBytes = Log::kRotateBytes;
    std::vector<LogLine> history;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState* State() {
    SessionContext* c = SessionContext::CurrentOrNull();
    return c ? &c->GetOrCreate<LogState>() : nullptr;
}

const std::vector<LogLine> kNoHistory;

// "2024-06-01 14:03:22.517": local time to the millisecond, so lines of one run can be told apart.
std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
    return text;
}

void WriteToFile(LogState& s, const std::string& line) {
    if (!s.file) return;
    std::fputs(line.c_str(), s.file);
    std::fflush(s.file);
    s.fileBytes += line.size();
}

// Opens the file for appending, first moving a file already past the limit to `<path>.1`.
bool OpenFile(LogState& s) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto size = fs::file_size(s.path, ec);
    if (!ec && size >= s.rotateBytes) fs::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), "a");
    s.fileFailed = s.file == nullptr;
    if (!s.file) return false;
    const auto now = fs::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : now;
    return true;
}

void RotateIfFull(LogState& s) {
    if (!s.file || s.fileBytes < s.rotateBytes) return;
    std::fclose(s.file);
    s.file = nullptr;
    if (OpenFile(s)) WriteToFile(s, "---- " + Now() + " the log goes on from " + s.path + ".1 ----\n");
}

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
        WriteToFile(s, Now() + " [" + tag + "] " + std::string(text) + "\n");
        RotateIfFull(s);
    }
    if (s.keepHistory) s.history.push_back({level, std::string(text)});
}

bool Log::SetFile(const std::string& path, std::uintmax_t rotateBytes) {
    LogState* state = State();
    if (!state) return path.empty();
    LogState& s = *state;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileFailed = false;
    s.path = path;
    s.rotateBytes = rotateBytes;
    if (path.empty()) return true;
    if (!OpenFile(s)) return false;
    // Runs follow one another in the same file: each begins with a line that stands out.
    WriteToFile(s, "==== " + Now() + " haulroad started (process " + std::to_string(::getpid()) + ") ====\n");
    return true;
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
