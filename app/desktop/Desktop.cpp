#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/MessageScreen.h"
#include "app/desktop/MinimapDrawer.h"
#include "app/desktop/MixerAudio.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

constexpr const char* kUsage =
    "usage: haulroad [--content DIR] [--save PATH] [--scene NAME] [--fps N] [--seed N] [--fullscreen]\n"
    "                [--ads fill|none|flaky] [--renderer auto|software] [--screenshot FILE --after SECONDS]\n"
    "       haulroad --headless --script FILE   (no window)\n"
    "       haulroad check [DIR]\n"
    "keys: arrows or WASD drive and walk, space brakes, E interacts, Escape is the back key,\n"
    "      F11 switches full screen; a click or touch taps and holds the on-screen controls;\n"
    "      a game controller steers with its stick, drives with its triggers, brakes with B\n"
    "      and interacts with A\n";

// The mixer is heard while the window is open; it is taken out again before it closes, since
// the session's audio sources outlive it.
struct AudioInstall {
    explicit AudioInstall(AudioBackend* b) { AudioOutput::SetBackend(b); }
    ~AudioInstall() { AudioOutput::SetBackend(nullptr); }
};

int FrameRate(const CommandLine& o) {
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

// Left to itself SDL falls back to a driver that draws nowhere when the desktop cannot be
// reached; unless someone names a driver, only a real desktop will do.
int OpenVideo() {
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
        if (!wayland && !SDL_getenv("DISPLAY"))
            return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland,x11" : "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoDisplay(SDL_GetError());
        SDL_Quit();  // what the failed start did open (the session bus) is closed again
        return 1;
    }
    return 0;
}

// The window's event loop over `engine`, paced to the frame rate, until it is closed.
int Loop(Engine& engine, const CommandLine& o, const std::string& contentDir) {
    std::string error;
    auto window = DesktopWindow::Open(engine, contentDir, o.fullscreen, error, o.softwareRenderer);
    if (!window) {
        NoDisplay(error.c_str());
        return 1;
    }
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (window->Running()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) window->HandleEvent(e);
        if (!window->Running()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stalled frame (window dragged, machine busy) must not become one huge step.
        const double dt = std::min(static_cast<double>(now - last) / ticks, 0.1);
        last = now;
        window->Frame(dt);
        const double frameSeconds = 1.0 / FrameRate(o);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticks;
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
    }
    return 0;
}

int RunWindow(const CommandLine& o) {
    if (OpenVideo() != 0) return 1;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Error(std::string("desktop: game controllers are not available: ") + SDL_GetError());

    int status = 0;
    {
        GameSession session(o.game);
        // The console stays quiet while the game runs: the log (ads, sounds, store) is in the file.
        Log::SetStderr(false);
        if (!session.Start()) {
            status = 1;
            if (!session.SaveProblem().empty()) {
                // Said in the window too: a player who started the game from a menu sees no console.
                Engine engine;
                RegisterUiComponents(engine.registry);
                ShowMessageScreen(engine, "Haulroad cannot start", session.SaveProblem());
                Loop(engine, o, session.Options().contentDir);
            }
        } else {
            MixerAudio audio(session.Options().contentDir);
            AudioInstall install(&audio);
            status = Loop(session.GetEngine(), o, session.Options().contentDir);
        }
    }
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return status;
}

// A folder of its own for a run that must not touch the player's save; empty when none can be made.
std::string TemporarySaveDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "haulroad-shot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int RunScreenshot(const CommandLine& o) {
    CommandLine opts = o;
    opts.game.headless = true;  // nobody is there to see a browser or hear a sound
    // A picture of the game never plays on the player's progress unless asked to.
    std::string tempDir;
    if (opts.game.savePath.empty()) {
        tempDir = TemporarySaveDir();
        if (tempDir.empty()) {
            std::fprintf(stderr, "haulroad: cannot make a temporary folder for the screenshot's save\n");
            return 1;
        }
        opts.game.savePath = (std::filesystem::path(tempDir) / "progress.db").string();
    }
    struct RemoveAfter {
        std::string dir;
        ~RemoveAfter() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } cleanup{tempDir};
    GameSession session(opts.game);
    Log::SetStderr(false);  // the log is in the file beside the save; the console says one line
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
    CommandLine options;
    if (const std::string err = ParseCommandLine(argc, argv, Host::Desktop, options); !err.empty()) {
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
