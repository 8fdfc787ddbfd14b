#pragma once
// What the game asks of the device: application identity, web addresses, quitting, graphics
// quality, frame rate, screen sleep, memory size and foreground/background changes. One per
// session context, reached through Platform::Current(); headless runs record instead of acting.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace hr {

class Platform {
  public:
    /// The platform of the current session context.
    static Platform& Current();

    std::string applicationIdentifier = "com.haulroad.game";

    /// Opens `url` in the desktop's browser (xdg-open, spawned with an argument vector, never a
    /// shell). Headless: only recorded. Every address opened is recorded either way. Only http
    /// and https addresses are opened: one with another scheme, a leading '-', a space or a
    /// control character is refused, logged as an error and not recorded.
    void OpenURL(const std::string& url);
    /// Why `url` would be refused, or empty when it would be opened.
    static std::string RefusedURL(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    bool headless = true;
    /// How the host opens an address that OpenURL accepted, when it is not the desktop's
    /// browser (the browser build opens a new tab). Unset: xdg-open.
    std::function<void(const std::string& url)> openAddress;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Graphics quality 0 (low) .. 2 (high); other values are clamped.
    void SetQualityLevel(int level);
    int QualityLevel() const { return quality_; }

    int targetFrameRate = -1;  // -1: the host's default
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;
    int sleepTimeout = kSystemSleep;
    int systemMemoryMB = 4096;  // device memory; the runner's `device memory` sets it

    /// Foreground (false) / background (true) changes, delivered to listeners whose owner lives.
    void Subscribe(Trackable* owner, std::function<void(bool paused)> fn);
    void Unsubscribe(Trackable* owner);
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

  private:
    struct Listener {
        HandleId owner;
        std::function<void(bool)> fn;
    };
    std::vector<std::string> openedUrls_;
    std::vector<Listener> listeners_;
    bool quitRequested_ = false;
    bool paused_ = false;
    int quality_ = 1;
};

}  // namespace hr
