/*
 * Guards a save with an exclusive flock on a file beside it; the lock lasts until the destructor
 * closes the descriptor, and the lock file itself stays on disk.
 */
#include "app/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hr {

SaveLock::Outcome SaveLock::Take(const std::string& savePath, std::unique_ptr<SaveLock>& out,
                                 std::string& why) {
    const std::string path = savePath + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot make " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied first because close may overwrite it, and the choice between InUse and
        // Failed rests on it.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Outcome::InUse;
        why = "cannot lock " + path + ": " + std::strerror(err);
        return Outcome::Failed;
    }
    out.reset(new SaveLock(fd));
    return Outcome::Taken;
}

SaveLock::~SaveLock() {
    ::close(fd_);
}

}  // namespace hr
