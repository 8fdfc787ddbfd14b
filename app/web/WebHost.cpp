#include "app/web/WebHost.h"

#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "app/NotifyingStore.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/MessageScreen.h"
#include "app/desktop/MixerAudio.h"
#include "app/web/Page.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

constexpr const char* kCanvas = "#canvas";

void FrameCallback(void* game) {
    static_cast<WebGame*>(game)->Frame();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* game) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            static_cast<WebGame*>(game)->Touch(type, static_cast<int>(t.identifier),
                                               static_cast<double>(t.targetX),
                                               static_cast<double>(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made of it
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* game) {
    if (e->button != 0 && (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP))
        return EM_FALSE;
    static_cast<WebGame*>(game)->Mouse(type, static_cast<double>(e->targetX),
                                       static_cast<double>(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* game) {
    static_cast<WebGame*>(game)->Visible(!e->hidden);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* game) {
    static_cast<WebGame*>(game)->Blurred();
    return EM_FALSE;
}

void Listen(WebGame* game) {
    emscripten_set_touchstart_callback(kCanvas, game, EM_TRUE, game ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, game, EM_TRUE, game ? OnTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, game, EM_TRUE, game ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, game, EM_TRUE, game ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(kCanvas, game, EM_TRUE, game ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvas, game, EM_TRUE, game ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(kCanvas, game, EM_TRUE, game ? OnMouse : nullptr);
    emscripten_set_mouseleave_callback(kCanvas, game, EM_TRUE, game ? OnMouse : nullptr);
    emscripten_set_visibilitychange_callback(game, EM_FALSE, game ? OnVisibility : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_FALSE, game ? OnBlur : nullptr);
}

}  // namespace

std::unique_ptr<WebGame> WebGame::Open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        page::ShowProblem(std::string("the page's canvas cannot be drawn on: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Error(std::string("web: game controllers are not available: ") + SDL_GetError());

    std::unique_ptr<WebGame> game(new WebGame());
    GameOptions options;
    options.savePath = std::string(page::kSaveDir) + "/progress.db";
    options.traceDir = page::kTraceDir;  // in memory: the browser's storage keeps only the save
    game->session_ = std::make_unique<GameSession>(options);
    Log::SetStderr(false);  // the console stays quiet: the log is in memory (Module.hrPage.log())
    // Every write the game is told is saved goes on to the browser's storage at once.
    game->session_->SetStoreWrapper(
        [](std::unique_ptr<KeyValueStore> store) -> std::unique_ptr<KeyValueStore> {
            return std::make_unique<NotifyingStore>(std::move(store), &page::SyncSave);
        });
    if (!game->session_->Start()) {
        if (game->session_->SaveProblem().empty()) {
            page::ShowProblem("the game's content could not be loaded (the browser's console says why)");
            return nullptr;
        }
        // Said on the canvas, as the desktop says it in its window.
        game->messageEngine_ = std::make_unique<Engine>();
        RegisterUiComponents(game->messageEngine_->registry);
        ShowMessageScreen(*game->messageEngine_, "Haulroad cannot start", game->session_->SaveProblem());
        game->engine_ = game->messageEngine_.get();
    } else {
        game->engine_ = &game->session_->GetEngine();
    }
    if (const std::string why = page::RestoreError(); !why.empty())
        Log::Error("web: the save could not be read from the browser's storage: " + why);

    const std::string& content = game->session_->Options().contentDir;
    std::string error;
    game->window_ = DesktopWindow::Open(*game->engine_, content, false, error);
    if (!game->window_) {
        page::ShowProblem("the page's canvas cannot be drawn on: " + error);
        return nullptr;
    }
    // Browsers start sound only after the player's first touch, click or key; SDL resumes the
    // page's audio then by itself.
    game->audio_ = std::make_unique<MixerAudio>(content);
    AudioOutput::SetBackend(game->audio_.get());
    Platform::Current().openAddress = &page::OpenTab;
    Listen(game.get());
    page::SetProbeHost(game.get());
    return game;
}

WebGame::~WebGame() {
    Listen(nullptr);
    page::SetProbeHost(nullptr);
    mouse_.Cancel();
    for (auto& [id, finger] : fingers_) finger.Cancel();
    fingers_.clear();
    window_.reset();
    if (audio_) AudioOutput::SetBackend(nullptr);
    audio_.reset();
    messageEngine_.reset();
    session_.reset();  // the store closes: its last changes reach the save's folder
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

Vec2 WebGame::CanvasPoint(double cssX, double cssY) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->Window(), &w, &h);
    const double sx = cssW > 0 ? w / cssW : 1, sy = cssH > 0 ? h / cssH : 1;
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(SDL_GetRenderer(window_->Window()), static_cast<int>(cssX * sx),
                              static_cast<int>(cssY * sy), &x, &y);
    return {x, y};
}

void WebGame::Touch(int type, int id, double x, double y) {
    if (!window_) return;
    const Vec2 p = CanvasPoint(x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            fingers_[id].Down(*engine_, p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (auto it = fingers_.find(id); it != fingers_.end()) it->second.Move(p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            if (auto it = fingers_.find(id); it != fingers_.end()) {
                PointerRouter finger = it->second;
                fingers_.erase(it);
                finger.Up(*engine_, p);  // may open a tab: still inside the browser's touch handler
            }
            break;
        default:  // cancelled: the browser took the touch over
            if (auto it = fingers_.find(id); it != fingers_.end()) {
                it->second.Cancel();
                fingers_.erase(it);
            }
            break;
    }
}

void WebGame::Mouse(int type, double x, double y) {
    if (!window_) return;
    const Vec2 p = CanvasPoint(x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            mouse_.Down(*engine_, p);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            mouse_.Move(p);
            break;
        default:  // up, or leaving the canvas: a held control lets go
            mouse_.Up(*engine_, p);
            break;
    }
}

void WebGame::Visible(bool visible) {
    // A hidden tab gets no frames; the game hears of it now, as an app sent to the background.
    Platform::Current().SetPaused(!visible);
    if (!visible) page::SyncSave();
}

void WebGame::Blurred() {
    mouse_.Cancel();
    for (auto& [id, finger] : fingers_) finger.Cancel();
    fingers_.clear();
}

void WebGame::Frame() {
    const double start = emscripten_get_now();
    // A stalled frame (a hidden tab, a busy phone) must not become one huge step.
    const double dt = lastFrame_ < 0 ? 1.0 / 60.0 : std::clamp((start - lastFrame_) / 1000.0, 0.0, 0.1);
    if (lastFrame_ >= 0) timing_.gapMs.push_back(start - lastFrame_);
    lastFrame_ = start;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                break;  // handled in the page's own handlers (Touch, Mouse)
            default:
                window_->HandleEvent(e);
                break;
        }
    }
    window_->Frame(dt);
    if (!window_->Running()) {
        Quit();
        return;
    }
    const double end = emscripten_get_now();
    timing_.frameMs.push_back(end - start);
    if (timing_.frameMs.size() > 100000) timing_.frameMs.clear();
    if (timing_.gapMs.size() > 100000) timing_.gapMs.clear();
    if (timing_.firstFrameMs < 0) {
        timing_.firstFrameMs = end;
        page::FirstFrameDrawn();
    }
    if (timing_.mainMenuMs < 0 && engine_->scenes.Active() && engine_->scenes.Active()->Name() == "MainMenu")
        timing_.mainMenuMs = end;
}

void WebGame::Quit() {
    emscripten_cancel_main_loop();
    delete this;  // owned by the frame callback since RunWeb; the session ends here
    page::ShowThanks();
}

int RunWeb() {
    std::unique_ptr<WebGame> game = WebGame::Open();
    if (!game) return 1;
    // The frame callback owns the game from here on (Quit ends it); main() returns and the page
    // keeps running.
    emscripten_set_main_loop_arg(&FrameCallback, game.release(), 0, EM_FALSE);
    return 0;
}

}  // namespace hr
