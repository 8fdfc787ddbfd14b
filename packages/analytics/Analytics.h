#pragma once
// The analytics service as the game sees it: initialise once, then report progression events
// (a status, one to three names, an optional score). Each event becomes one JSON line in the
// output file and an information line in the log. Nothing here ever fails the caller: a file
// that cannot be written is logged and the game carries on. Its state belongs to the session
// context. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace hr {

class Analytics {
  public:
    enum class Status { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

    Analytics() = delete;

    static void Initialize();
    static bool IsInitialized();

    /// Where events are appended (the host puts it beside the progress store). Empty: events are
    /// only logged. Takes effect at the next event.
    static void SetOutputFile(const std::string& path);
    static const std::string& OutputFile();

    static void ProgressionEvent(Status status, const std::string& progression01);
    static void ProgressionEvent(Status status, const std::string& progression01, int score);
    static void ProgressionEvent(Status status, const std::string& progression01,
                                 const std::string& progression02);
    static void ProgressionEvent(Status status, const std::string& progression01,
                                 const std::string& progression02, int score);
    static void ProgressionEvent(Status status, const std::string& progression01,
                                 const std::string& progression02, const std::string& progression03);
    static void ProgressionEvent(Status status, const std::string& progression01,
                                 const std::string& progression02, const std::string& progression03,
                                 int score);

    /// "Start", "Complete", ...; the number for a value outside the enumeration.
    static std::string StatusName(Status status);

  private:
    static void Send(Status status, std::vector<std::string> names, std::optional<int> score);
};

}  // namespace hr
