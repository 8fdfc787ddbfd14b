#pragma once
// One copy of the game per save: a lock on `<save>.lock`, held for as long as the session
// runs and let go by the system when the process ends, even by a crash. A second copy that
// finds it taken must not play on made-up progress, so the host refuses to start it.
#include <memory>
#include <string>

namespace hr {

class SaveLock {
  public:
    enum class Outcome { Taken, InUse, Failed };

    /// Takes the lock beside `savePath`. `out` holds it on Taken; `why` says what went wrong
    /// on Failed (the lock file cannot be made).
    static Outcome Take(const std::string& savePath, std::unique_ptr<SaveLock>& out, std::string& why);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace hr
