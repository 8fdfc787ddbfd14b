#pragma once
// The browser host: the same game session and window as the desktop's (the page's canvas is
// the window, drawn by the same presenter with WebGL where the browser has it), driven by the
// browser's frame callback instead of a loop. Touches and the mouse are handled inside the
// browser's own event handlers, so what a tap does (opening a link in a new tab) happens while
// the browser still counts it as the player's gesture; keys and game controllers come through
// SDL as on the desktop. Quitting ends the session, copies the save once more and leaves the
// page's "thanks for playing" screen.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/desktop/DesktopInput.h"

namespace hr {

class DesktopWindow;
class MixerAudio;

/// main() of the browser build: opens the game and hands it to the browser's frame callback.
int RunWeb();

class WebGame {
  public:
    /// The session started (or the message screen when the save is another tab's), the window
    /// open, sound ready; nullptr after telling the page why it cannot run.
    static std::unique_ptr<WebGame> Open();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// One frame of the browser's frame callback.
    void Frame();

    // Pointer input from the page's handlers, in CSS pixels of the canvas.
    void Touch(int type, int id, double x, double y);
    void Mouse(int type, double x, double y);
    void Visible(bool visible);
    void Blurred();

    // What the probe reads (app/web/WebProbe.cpp).
    Engine& GetEngine() { return *engine_; }
    struct Timing {
        double firstFrameMs = -1;     // since the page's navigation started
        double mainMenuMs = -1;       // the first frame with the main menu live
        std::vector<double> frameMs;  // CPU time of each frame callback since the last reset
        std::vector<double> gapMs;    // time between frame callbacks since the last reset
    };
    Timing& GetTiming() { return timing_; }
    std::string& ProbeReply() { return probeReply_; }
    bool SaveInUse() const { return !session_ || !session_->SaveProblem().empty(); }

  private:
    WebGame() = default;
    Vec2 CanvasPoint(double cssX, double cssY) const;
    void Quit();

    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Engine> messageEngine_;  // the message screen, when the session cannot start
    Engine* engine_ = nullptr;               // the one on screen
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<MixerAudio> audio_;
    PointerRouter mouse_;
    std::map<int, PointerRouter> fingers_;  // each finger presses and lets go on its own
    double lastFrame_ = -1;
    Timing timing_;
    std::string probeReply_;
};

}  // namespace hr
