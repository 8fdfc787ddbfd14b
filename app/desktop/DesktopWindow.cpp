/*
 * Opens the game's SDL window and renderer, turns window events into engine input, and runs and
 * draws frames. Events are handed in one by one and act on the input at once, while the controller
 * is polled at the start of a frame. A key that goes down and up between two frames stays down
 * until the engine has run once, so a quick tap is not lost. Losing focus lets go of whatever is
 * held. The window and renderer belong to this object, the engine does not and must outlive it.
 */
#include "app/desktop/DesktopWindow.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/MinimapDrawer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"

namespace hr {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(Engine& engine, const std::string& contentDir,
                                                   bool fullscreen, std::string& error, bool software) {
    // SDL reads this hint when a texture is created, so it has to be set before the presenter
    // makes its first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Haulroad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(Canvas::kWidth), static_cast<int>(Canvas::kHeight), flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Reached with a null renderer both when software drawing was asked for and when the
    // accelerated one could not be made.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The canvas keeps its 1280 x 720 shape at any window size (bars fill the rest), and
    // pointer positions arrive in canvas units.
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(Canvas::kWidth), static_cast<int>(Canvas::kHeight));
    // The constructor is private, so std::make_unique cannot reach it. From here on the destructor
    // frees the window and renderer; the failure paths above had to clean up by hand.
    auto opened = std::unique_ptr<DesktopWindow>(new DesktopWindow(engine, window, renderer, contentDir));
    Log::Info("desktop: drawing with the " + opened->RendererName() + " renderer");
    return opened;
}

std::string DesktopWindow::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

DesktopWindow::DesktopWindow(Engine& engine, SDL_Window* window, SDL_Renderer* renderer,
                             const std::string& contentDir)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      presenter_(std::make_unique<Presenter>(renderer, PresenterSettings{contentDir})) {
    AddMinimapDrawing(*presenter_);
}

DesktopWindow::~DesktopWindow() {
    // Held controls are let go first, so closing the window in mid-press does not leave one
    // pressed in the game.
    pointer_.Cancel();
    for (auto& [id, finger] : fingers_) finger.Cancel();
    if (pad_) SDL_GameControllerClose(pad_);
    // The presenter's textures belong to the renderer, and SDL_DestroyRenderer frees them too. The
    // presenter therefore goes first, or its destructor would touch textures that no longer exist.
    presenter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

bool DesktopWindow::Running() const {
    return !closed_ && !Platform::Current().QuitRequested();
}

bool DesktopWindow::Fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of several bits and shares one with
    // SDL_WINDOW_FULLSCREEN, so the whole mask is compared rather than tested for non-zero.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

Vec2 DesktopWindow::FingerPoint(const SDL_TouchFingerEvent& f) const {
    // Fingers come in fractions of the window; the canvas sits inside it, bars around it.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::lround(f.x * static_cast<float>(w))),
                              static_cast<int>(std::lround(f.y * static_cast<float>(h))), &x, &y);
    return {x, y};
}

void DesktopWindow::SetEscape() {
    // The pad's Start and Back reach the input map as its pause button (ApplyPad), not as the
    // Escape key: a player who binds Escape to something else keeps the pad's layout.
    engine_.input.SetKey(Key::Escape, keyboardEscape_);
}

void DesktopWindow::HandleKey(const SDL_KeyboardEvent& k, bool down) {
    // Auto-repeat sends further key-down events while a key is held; without this F11 would keep
    // toggling the window.
    if (k.repeat) return;
    if (down && k.keysym.scancode == SDL_SCANCODE_F11) {
        SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    const auto key = KeyForScancode(k.keysym.scancode);
    if (!key) return;
    if (down) {
        if (*key == Key::Escape) keyboardEscape_ = true;
        engine_.input.SetKey(*key, true);
        downThisFrame_.push_back(*key);
        return;
    }
    // The engine has not run since this key went down. Clearing it now would hide the press
    // completely, so Frame releases it after the engine's turn.
    if (std::find(downThisFrame_.begin(), downThisFrame_.end(), *key) != downThisFrame_.end()) {
        releaseAfterFrame_.push_back(*key);
        return;
    }
    if (*key == Key::Escape) {
        keyboardEscape_ = false;
        SetEscape();
    } else {
        engine_.input.SetKey(*key, false);
    }
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_FINGERDOWN:
            fingers_[e.tfinger.fingerId].Down(engine_, FingerPoint(e.tfinger));
            break;
        case SDL_FINGERUP:
            // A finger forgotten when focus was lost can still send its up event; it is no longer
            // in the map and is ignored instead of tapping something.
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                it->second.Up(engine_, FingerPoint(e.tfinger));
                fingers_.erase(it);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers above; SDL's mouse copies of them are skipped.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                pointer_.Down(engine_, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                it->second.Move(FingerPoint(e.tfinger));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer_.Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                pointer_.Up(engine_, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // One controller is used at a time: another one plugged in while this is open is left
            // alone. For this event `which` is a device index, but for the removal below it is an
            // instance id, hence the different lookups.
            if (!pad_ && (pad_ = SDL_GameControllerOpen(e.cdevice.which)))
                Log::Info(std::string("desktop: game controller ") + SDL_GameControllerName(pad_) +
                          " connected");
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // Frame stops calling ApplyPad once pad_ is null, so neutral controls are applied
                // here; otherwise the last throttle or steering would stay in force.
                ApplyPad(engine_.input, {});
                padEscape_ = false;
                SetEscape();
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has focus never arrive here.
                engine_.input.ReleaseAll();
                // The flags must follow ReleaseAll, or a later SetEscape would press Escape again
                // from a stale value. A pad button still held is picked up by the next Frame.
                keyboardEscape_ = padEscape_ = false;
                releaseAfterFrame_.clear();
                pointer_.Cancel();
                for (auto& [id, finger] : fingers_) finger.Cancel();
                fingers_.clear();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Platform::Current().SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (Platform::Current().Paused()) Platform::Current().SetPaused(false);
            }
            break;
        default:
            break;
    }
}

void DesktopWindow::Frame(double dt) {
    if (pad_) {
        // Read before the engine runs, so this frame already acts on the pad's current position.
        const PadControls c = MapPad(ReadPad(pad_));
        ApplyPad(engine_.input, c);
        if (c.escape != padEscape_) {
            padEscape_ = c.escape;
            SetEscape();
        }
    }
    engine_.Frame(dt);
    // The engine has now seen these keys down for one frame, so their delayed release can go
    // through.
    for (Key k : releaseAfterFrame_) {
        if (k == Key::Escape) {
            keyboardEscape_ = false;
            SetEscape();
        } else {
            engine_.input.SetKey(k, false);
        }
    }
    releaseAfterFrame_.clear();
    downThisFrame_.clear();
    // The game may have asked to quit during the engine's frame; then nothing more is drawn.
    if (!Running()) return;
    presenter_->Draw(engine_);
    SDL_RenderPresent(renderer_);
}

}  // namespace hr
