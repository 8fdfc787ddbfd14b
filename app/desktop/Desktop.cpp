#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/MinimapDrawer.h"
#include "app/desktop/MixerAudio.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"

namespace hr {
namespace {

constexpr const char* kUsage =
    "usage: haulroad [--content DIR] [--save PATH] [--scene NAME] [--fps N] [--seed N] [--fullscreen]\n"
    "                [--screenshot FILE --after SECONDS]\n"
    "       haulroad --headless --script FILE   (no window)\n"
    "       haulroad check [DIR]\n"
    "keys: arrows or WASD drive and walk, space brakes, E interacts, Escape goes back,\n"
    "      F11 switches full screen; the mouse taps and holds the on-screen controls\n";

bool ToNumber(std::string_view text, double& out) {
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Keeps the session's objects alive for the host's own teardown order: the mixer must outlive
// every audio source, so it is uninstalled before the session is destroyed.
struct AudioInstall {
    explicit AudioInstall(AudioBackend* b) { AudioOutput::SetBackend(b); }
    ~AudioInstall() { AudioOutput::SetBackend(nullptr); }
};

int FrameRate(const DesktopOptions& o) {
    const int target = Platform::Current().targetFrameRate;
    return target > 0 ? target : (o.game.fps > 0 ? o.game.fps : 60);
}

int NoDisplay(const char* why) {
    std::fprintf(stderr,
                 "haulroad: no display to open a window on (%s); to play without one, run "
                 "haulroad --headless --script FILE\n",
                 why);
    return 1;
}

// SDL falls back to its offscreen driver when there is no desktop; unless someone asked for
// a driver by name, that means there is nothing to show a window on.
bool HasDesktop() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

int RunWindow(const DesktopOptions& o) {
    if (!HasDesktop()) return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoDisplay(SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Error(std::string("desktop: game controllers are not available: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    GameSession session(o.game);
    if (!session.Start()) {
        SDL_Quit();
        return 1;
    }
    Engine& engine = session.GetEngine();

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Haulroad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(Canvas::kWidth), static_cast<int>(Canvas::kHeight), flags);
    if (!window) {
        NoDisplay(SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "haulroad: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The canvas keeps its 1280 x 720 shape at any window size (bars fill the rest), and
    // pointer positions arrive in canvas units.
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(Canvas::kWidth), static_cast<int>(Canvas::kHeight));

    int status = 0;
    {
        MixerAudio audio(session.Options().contentDir);
        AudioInstall install(&audio);
        Presenter presenter(renderer, {session.Options().contentDir});
        AddMinimapDrawing(presenter);
        PointerRouter pointer;
        SDL_GameController* pad = nullptr;
        bool keyboardEscape = false;
        // A key let go in the same frame it went down still has to be seen down for a frame.
        std::vector<Key> releaseNextFrame;

        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = true;
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            for (Key k : releaseNextFrame) engine.input.SetKey(k, false);
            releaseNextFrame.clear();
            std::vector<Key> downThisFrame;

            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        const bool down = e.type == SDL_KEYDOWN;
                        if (e.key.repeat) break;
                        if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                            const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                            break;
                        }
                        const auto key = KeyForScancode(e.key.keysym.scancode);
                        if (!key) break;
                        if (*key == Key::Escape) keyboardEscape = down;
                        if (down) {
                            engine.input.SetKey(*key, true);
                            downThisFrame.push_back(*key);
                        } else if (std::find(downThisFrame.begin(), downThisFrame.end(), *key) !=
                                   downThisFrame.end()) {
                            releaseNextFrame.push_back(*key);
                        } else {
                            engine.input.SetKey(*key, false);
                        }
                        break;
                    }
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            pointer.Down({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            pointer.Up({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        break;
                    case SDL_CONTROLLERDEVICEADDED:
                        if (!pad) {
                            pad = SDL_GameControllerOpen(e.cdevice.which);
                            if (pad)
                                Log::Info(std::string("desktop: game controller ") +
                                          SDL_GameControllerName(pad) + " connected");
                        }
                        break;
                    case SDL_CONTROLLERDEVICEREMOVED:
                        if (pad &&
                            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                            SDL_GameControllerClose(pad);
                            pad = nullptr;
                            ApplyPad(engine.input, {});
                        }
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                            // Keys let go while another window has focus never arrive here.
                            engine.input.ReleaseAll();
                            keyboardEscape = false;
                            pointer.Cancel();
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
            if (!running) break;
            bool padEscape = false;
            if (pad) {
                const PadControls c = MapPad(ReadPad(pad));
                ApplyPad(engine.input, c);
                padEscape = c.escape;
            }
            if (pad || !keyboardEscape) engine.input.SetKey(Key::Escape, keyboardEscape || padEscape);

            const Uint64 now = SDL_GetPerformanceCounter();
            // A stalled frame (window dragged, machine busy) must not become one huge step.
            const double dt = std::min(static_cast<double>(now - last) / ticks, 0.1);
            last = now;
            engine.Frame(dt);
            if (Platform::Current().QuitRequested()) break;

            presenter.Draw(engine);
            SDL_RenderPresent(renderer);

            const double frameSeconds = 1.0 / FrameRate(o);
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticks;
            if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
        pointer.Cancel();
        if (pad) SDL_GameControllerClose(pad);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return status;
}

}  // namespace

std::string ParseDesktopOptions(int argc, char** argv, DesktopOptions& out) {
    bool haveAfter = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& dst) -> std::string {
            if (i + 1 >= argc) return std::string(a) + " needs a value";
            dst = argv[++i];
            return "";
        };
        auto number = [&](double& dst) -> std::string {
            std::string text;
            if (std::string err = value(text); !err.empty()) return err;
            if (!ToNumber(text, dst)) return std::string(a) + " expects a number, got '" + text + "'";
            return "";
        };
        std::string err;
        double n = 0;
        if (a == "--content") {
            err = value(out.game.contentDir);
        } else if (a == "--save") {
            err = value(out.game.savePath);
        } else if (a == "--scene") {
            err = value(out.game.scene);
        } else if (a == "--screenshot") {
            err = value(out.screenshot);
        } else if (a == "--after") {
            err = number(out.after);
            if (err.empty() && out.after < 0) err = "--after expects seconds, 0 or more";
            haveAfter = true;
        } else if (a == "--fps") {
            err = number(n);
            if (err.empty() && (n < 1 || n > 1000 || n != std::floor(n)))
                err = "--fps expects a whole number of frames per second, 1 to 1000";
            out.game.fps = static_cast<int>(n);
        } else if (a == "--seed") {
            err = number(n);
            if (err.empty() && (n < 0 || n != std::floor(n)))
                err = "--seed expects a whole number, 0 or more";
            out.game.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else {
            err = "unknown option '" + std::string(a) + "'";
        }
        if (!err.empty()) return err;
    }
    if (haveAfter && out.screenshot.empty()) return "--after goes with --screenshot FILE";
    return "";
}

int RunScreenshot(const DesktopOptions& o) {
    DesktopOptions opts = o;
    opts.game.headless = true;  // nobody is there to see a browser or hear a sound
    GameSession session(opts.game);
    if (!session.Start()) return 1;
    Engine& engine = session.GetEngine();
    const int fps = opts.game.fps > 0 ? opts.game.fps : 60;
    const long frames = std::lround(opts.after * fps);
    for (long i = 0; i < frames && !Platform::Current().QuitRequested(); ++i) engine.Frame(1.0 / fps);

    int status = 1;
    {
        Offscreen picture;
        if (picture.Ok()) {
            Presenter presenter(picture.Renderer(),
                                {session.Options().contentDir, kDefaultFontPath, picture.Surface()});
            AddMinimapDrawing(presenter);
            presenter.Draw(engine);
            if (picture.SavePng(opts.screenshot)) {
                std::printf("haulroad: saved %s after %g s (%ld frames)\n", opts.screenshot.c_str(),
                            opts.after, frames);
                status = 0;
            }
        }
    }
    if (TTF_WasInit()) TTF_Quit();
    return status;
}

int RunDesktop(int argc, char** argv) {
    DesktopOptions options;
    if (const std::string err = ParseDesktopOptions(argc, argv, options); !err.empty()) {
        std::fprintf(stderr, "haulroad: %s\n%s", err.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (!options.screenshot.empty()) return RunScreenshot(options);
    return RunWindow(options);
}

}  // namespace hr
