#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"

extern char** environ;

namespace hr {

Platform& Platform::Current() {
    return SessionContext::Current().GetOrCreate<Platform>();
}

std::string Platform::RefusedURL(const std::string& url) {
    // The address reaches xdg-open as one argument; these rules keep it from reading as one of
    // xdg-open's options or opening anything but a web page (a file, a program's scheme).
    if (url.empty()) return "it is empty";
    if (url[0] == '-') return "it starts with '-'";
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "it holds a control character";
        if (c == ' ') return "it holds a space";
    }
    const auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme != "http" && scheme != "https") || url.compare(colon + 1, 2, "//") != 0)
        return "only http:// and https:// addresses are opened";
    return "";
}

void Platform::OpenURL(const std::string& url) {
    if (const std::string why = RefusedURL(url); !why.empty()) {
        // Quoted as JSON would be, so a control character shows as an escape, not as itself.
        std::string shown;
        for (const char c : url) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", u);
                shown += hex;
            } else {
                shown += c;
            }
        }
        Log::Error("open url: refused \"" + shown + "\" (" + why + ")");
        return;
    }
    openedUrls_.push_back(url);
    Log::Info("open url: " + url);
    if (headless) return;
    if (openAddress) {
        openAddress(url);
        return;
    }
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
