#include "packages/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"

namespace hr {
namespace {

struct State {
    bool initialized = false;
    std::string path;
    std::FILE* file = nullptr;  // opened at the first event after the path is set

    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    ~State() { Close(); }
};

State& S() {
    return SessionContext::Current().GetOrCreate<State>();
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms));
    return std::string(date) + millis;
}

// Appends one line and flushes it, so an event reaches the file even if the process dies
// right after; a failure is logged and the event is dropped from the file only.
void Append(const std::string& line) {
    State& s = S();
    if (s.path.empty()) return;
    if (!s.file) {
        s.file = std::fopen(s.path.c_str(), "a");
        if (!s.file) {
            Log::Error("analytics: cannot open " + s.path + ": " + std::strerror(errno));
            return;
        }
    }
    const bool ok =
        std::fputs(line.c_str(), s.file) >= 0 && std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
    if (!ok) {
        Log::Error("analytics: cannot write to " + s.path + ": " + std::strerror(errno));
        s.Close();  // the next event tries a fresh open
    }
}

}  // namespace

void Analytics::Initialize() {
    if (S().initialized) return;
    S().initialized = true;
    Log::Info("analytics: initialised");
}

bool Analytics::IsInitialized() {
    return S().initialized;
}

void Analytics::SetOutputFile(const std::string& path) {
    S().Close();
    S().path = path;
}

const std::string& Analytics::OutputFile() {
    return S().path;
}

std::string Analytics::StatusName(Status status) {
    switch (status) {
        case Status::Undefined:
            return "Undefined";
        case Status::Start:
            return "Start";
        case Status::Complete:
            return "Complete";
        case Status::Fail:
            return "Fail";
    }
    return std::to_string(static_cast<int>(status));
}

void Analytics::Send(Status status, std::vector<std::string> names, std::optional<int> score) {
    if (!S().initialized) {
        // A scene started on its own skips the start-up scene that initialises us; keep the
        // event rather than lose it.
        Log::Info("analytics: event before initialisation; initialising now");
        Initialize();
    }
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ":") + n;
    Log::Info("analytics: progression " + StatusName(status) + " " + joined +
              (score ? " score " + std::to_string(*score) : std::string()));

    nlohmann::json j;
    j["time"] = UtcNow();
    j["status"] = StatusName(status);
    j["statusCode"] = static_cast<int>(status);
    j["progression"] = std::move(names);
    j["score"] = score ? nlohmann::json(*score) : nlohmann::json(nullptr);
    // Names come from the game's code, but a stray invalid byte must not throw out of a frame.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::ProgressionEvent(Status status, const std::string& p1) {
    Send(status, {p1}, std::nullopt);
}
void Analytics::ProgressionEvent(Status status, const std::string& p1, int score) {
    Send(status, {p1}, score);
}
void Analytics::ProgressionEvent(Status status, const std::string& p1, const std::string& p2) {
    Send(status, {p1, p2}, std::nullopt);
}
void Analytics::ProgressionEvent(Status status, const std::string& p1, const std::string& p2, int score) {
    Send(status, {p1, p2}, score);
}
void Analytics::ProgressionEvent(Status status, const std::string& p1, const std::string& p2,
                                 const std::string& p3) {
    Send(status, {p1, p2, p3}, std::nullopt);
}
void Analytics::ProgressionEvent(Status status, const std::string& p1, const std::string& p2,
                                 const std::string& p3, int score) {
    Send(status, {p1, p2, p3}, score);
}

}  // namespace hr
