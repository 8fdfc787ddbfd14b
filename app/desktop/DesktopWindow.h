#pragma once
// The game's window: it turns the window's events into the game's input, runs a frame of the
// engine and draws it. The event loop and its pacing live in RunDesktop; this part takes
// events one by one so it can be driven without a desktop (SDL's dummy video driver).
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/Presenter.h"

namespace hr {

class Engine;

class DesktopWindow {
  public:
    /// Opens the 1280 x 720 window (resizable, optionally full screen) over `engine`. nullptr,
    /// with the reason in `error`, when there is no window to be had. It draws with the
    /// machine's accelerated renderer where there is one, else (or when asked) with SDL's
    /// software renderer, which screenshots and golden pictures use too: both draw the same.
    static std::unique_ptr<DesktopWindow> Open(Engine& engine, const std::string& contentDir, bool fullscreen,
                                               std::string& error, bool software = false);
    /// "software" or the accelerated driver's name.
    std::string RendererName() const;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// One event from the window: keys, pointer, controllers, focus, close.
    void HandleEvent(const SDL_Event& e);
    /// Reads the controller, runs one engine frame of `dt` seconds and draws it.
    void Frame(double dt);
    /// False once the window was closed or the game asked to quit.
    bool Running() const;

    bool Fullscreen() const;
    SDL_Window* Window() const { return window_; }
    Presenter& GetPresenter() { return *presenter_; }

  private:
    DesktopWindow(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, const std::string& contentDir);
    void HandleKey(const SDL_KeyboardEvent& k, bool down);
    Vec2 FingerPoint(const SDL_TouchFingerEvent& f) const;
    void SetEscape();

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Presenter> presenter_;
    PointerRouter pointer_;
    // Each finger presses and lets go on its own: hold one control while tapping another.
    std::map<SDL_FingerID, PointerRouter> fingers_;
    SDL_GameController* pad_ = nullptr;
    bool closed_ = false;
    bool keyboardEscape_ = false, padEscape_ = false;
    std::vector<Key> downThisFrame_;
    // A key let go in the same frame it went down is still seen down for that frame.
    std::vector<Key> releaseAfterFrame_;
};

}  // namespace hr
