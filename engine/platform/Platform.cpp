#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"

extern char** environ;

namespace hr {

Platform& Platform::Current() {
    return SessionContext::Current().Get<Platform>();
}

void Platform::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    Log::Info("open url: " + url);
    if (headless) return;
    // The address is one argv entry: nothing in it can reach a shell.
    std::string prog = "xdg-open";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Error("open url: could not start xdg-open for " + url);
        return;
    }
    // Reap it without blocking the frame. A single WNOHANG wait right after the spawn comes too
    // early and leaves a zombie per address opened; a waiter thread collects it when it exits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void Platform::SetQualityLevel(int level) {
    quality_ = std::clamp(level, 0, 2);
}

void Platform::Subscribe(Trackable* owner, std::function<void(bool)> fn) {
    listeners_.push_back({owner ? owner->Id() : HandleId{}, std::move(fn)});
}

void Platform::Unsubscribe(Trackable* owner) {
    const HandleId id = owner ? owner->Id() : HandleId{};
    std::erase_if(listeners_, [id](const Listener& l) { return l.owner == id; });
}

void Platform::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    const auto snapshot = listeners_;
    for (const Listener& l : snapshot)
        if (!l.owner || HandleTable::Resolve(l.owner)) l.fn(paused);
}

}  // namespace hr
