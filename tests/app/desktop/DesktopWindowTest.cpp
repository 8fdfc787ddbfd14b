/*
 * Feeds hand-made SDL events to a DesktopWindow running on SDL's dummy video driver and checks
 * what reaches the engine behind it. Events go straight to HandleEvent, and Frame then advances
 * the game one step, so a test decides exactly which events fall between two frames. InputProbe
 * records the input map at each update and TapCounter counts button taps. The remaining tests
 * cover stopping, going to the background, resizing and full screen.
 */
#include "app/desktop/DesktopWindow.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

// What the game saw of the input map, frame by frame.
class InputProbe : public Component {
  public:
    // One entry is added per update, so the index is the frame number and a test can compare a
    // whole run of frames at once.
    std::vector<bool> interact, escape;
    std::vector<float> throttle;
    int downs = 0, ups = 0;
    void OnUpdate() override {
        const Input& in = Engine().input;
        interact.push_back(in.Pressed(Control::Interact));
        escape.push_back(in.KeyDown(Key::Escape));
        throttle.push_back(in.Axis(Control::Throttle));
    }
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

class TapCounter : public Component {
  public:
    // Points to the fixture's counter and must be set before the button can fire.
    int* taps = nullptr;
    void Tapped() { ++*taps; }
};

// Go covers x 100 to 300 and y 100 to 200, and Pedal x 100 to 300 and y 400 to 600. The tests use
// these as window positions too, since the window opens at 1280 x 720.
constexpr const char* kHud = R"({ "objects": [
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Go", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [200, 100] },
        { "type": "Image" }, { "type": "Button" } ] },
    { "name": "Pedal", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 400], "sizeDelta": [200, 200] },
        { "type": "Image" } ] } ] } ] })";

class DesktopWindowTest : public DesktopFixture {
  protected:
    DesktopWindowTest() {
        // The driver is chosen when the video subsystem starts, and the renderer when the window
        // is opened, so both settings have to come first.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL's dummy video and its software renderer: no GL stack to start (or to leak).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // A constructor cannot use a fatal assertion, so a failure is recorded and `window` stays
        // null. That is why the tests begin by asserting it.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return;
        }
        Load(kHud);
        probe = &Obj("/Hud/Pedal").AddComponent<InputProbe>();
        TapCounter& counter = Obj("/Hud/Go").AddComponent<TapCounter>();
        counter.taps = &taps;
        Obj("/Hud/Go").GetComponent<Button>()->AddListener(&counter, &TapCounter::Tapped);
        std::string error;
        window = DesktopWindow::Open(engine, kFixtureContent, false, error);
        EXPECT_TRUE(window) << error;
    }
    ~DesktopWindowTest() override {
        // The window must go while SDL is still running. Left to the automatic destruction of
        // members, it would be torn down after SDL_Quit.
        window.reset();
        SDL_Quit();
    }

    void Key(SDL_Scancode code, bool down) {
        // Zeroed fields matter here: repeat stays 0, so this counts as a real key press and not as
        // auto-repeat.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        window->HandleEvent(e);
    }
    void Mouse(float x, float y, bool down) {
        // `which` stays 0, marking a real mouse. The touch test sets it to SDL_TOUCH_MOUSEID to
        // imitate the copy SDL makes of a finger.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        window->HandleEvent(e);
    }
    void Finger(SDL_FingerID id, float x, float y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1280;  // fractions of the 1280 x 720 window
        e.tfinger.y = y / 720;
        window->HandleEvent(e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        window->HandleEvent(e);
    }
    void Frame() { window->Frame(1.0 / 60); }

    std::unique_ptr<DesktopWindow> window;
    InputProbe* probe = nullptr;
    int taps = 0;
};

TEST_F(DesktopWindowTest, AKeyTappedBetweenTwoFramesIsSeenDownForOneFrame) {
    ASSERT_TRUE(window);
    Frame();
    // Both press and release arrive before the second frame. If the release took effect at once,
    // the game would never see the key down, so it has to wait until one frame has seen the press.
    Key(SDL_SCANCODE_E, true);
    Key(SDL_SCANCODE_E, false);
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    Frame();
    EXPECT_EQ(probe->interact, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(probe->escape, (std::vector<bool>{false, true, false}));
}

TEST_F(DesktopWindowTest, HeldKeysStayDownUntilReleasedOrTheWindowLosesFocus) {
    ASSERT_TRUE(window);
    Key(SDL_SCANCODE_W, true);
    Frame();
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.scancode = SDL_SCANCODE_W;
    repeat.key.repeat = 1;
    window->HandleEvent(repeat);
    Frame();
    // Unlike a quick tap, this key has already been seen down, so its release shows in the very
    // next frame.
    Key(SDL_SCANCODE_W, false);
    Frame();
    Key(SDL_SCANCODE_UP, true);
    Frame();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // the key-up goes to another window
    Frame();
    // Frame by frame: W pressed, W still held through an auto-repeat, W released, Up pressed,
    // focus lost.
    EXPECT_EQ(probe->throttle, (std::vector<float>{1, 1, 0, 1, 0}));
}

TEST_F(DesktopWindowTest, PointerEventsTapButtonsAndHoldControls) {
    ASSERT_TRUE(window);
    Mouse(150, 150, true);
    Mouse(150, 150, false);
    // No frame has run yet: pointer events act inside HandleEvent, not at the next update.
    EXPECT_EQ(taps, 1);
    Mouse(200, 500, true);
    Frame();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a held control is let go, not left stuck
    EXPECT_EQ(probe->ups, 1);
    Mouse(200, 500, false);
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(DesktopWindowTest, EachFingerHoldsAndTapsOnItsOwn) {
    ASSERT_TRUE(window);
    Finger(1, 200, 500, true);  // holds the pedal
    Finger(2, 150, 150, true);  // taps the button meanwhile
    // Lifting this finger must end its own press only. The pedal held by finger 1 stays down, as
    // the zero ups below show.
    Finger(2, 150, 150, false);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    // SDL's mouse copy of a touch must not tap a second time.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.button = SDL_BUTTON_LEFT;
    // This id is how SDL marks mouse events it makes from touches. Without the check on it, the
    // tap count would reach 2.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.x = 150;
    copy.button.y = 150;
    window->HandleEvent(copy);
    copy.type = SDL_MOUSEBUTTONUP;
    window->HandleEvent(copy);
    EXPECT_EQ(taps, 1);
    Finger(1, 900, 100, false);  // slid off before lifting: still let go
    EXPECT_EQ(probe->ups, 1);
    Finger(3, 200, 500, true);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(probe->ups, 2);
}

TEST_F(DesktopWindowTest, ClosingTheWindowOrQuittingTheGameStopsIt) {
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Running());
    Platform::Current().Quit();
    EXPECT_FALSE(window->Running());
    // Having quit is remembered by the platform, so it is replaced to let the SDL_QUIT event be
    // tested by itself. Running follows whichever platform is current at the time of the call.
    SessionContext::Current().Emplace<Platform>();  // a platform that has not quit
    EXPECT_TRUE(window->Running());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->HandleEvent(quit);
    EXPECT_FALSE(window->Running());
}

TEST_F(DesktopWindowTest, MinimisingSendsTheGameToTheBackground) {
    ASSERT_TRUE(window);
    std::vector<bool> seen;
    Platform::Current().Subscribe(probe, [&](bool paused) { seen.push_back(paused); });
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);  // restored from maximised: already in front
    // Three window events give two notices, because a restore is passed on only when it ends a
    // pause.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(DesktopWindowTest, AResizedWindowKeepsTheCanvasShapeWithBarsAround) {
    ASSERT_TRUE(window);
    Load(R"({ "objects": [ { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Fill", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Image", "color": [1, 0, 0, 1] } ] } ] } ] })");
    // 1024 x 9 / 16 = 576, which leaves 192 rows, or a bar of 96 above and below. The picture
    // fills rows 96 to 671, so rows 100 and 668 are just inside it and 40 and 730 are in the bars.
    // Columns 2 and 1021 show that there are no bars at the sides.
    SDL_SetWindowSize(window->Window(), 1024, 768);  // 4:3: the 16:9 canvas is 1024 x 576
    Frame();
    SDL_Surface* shown = SDL_GetWindowSurface(window->Window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 1024);
    auto red = [&](int x, int y) {
        Uint8 r, g, b;
        // pitch is the length of a row in bytes, so it is divided by 4 to step through 32-bit
        // pixels. It may be larger than the width times 4.
        SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r, &g,
                   &b);
        return r > 200 && g < 50 && b < 50;
    };
    for (int x : {2, 512, 1021}) {
        EXPECT_FALSE(red(x, 40)) << x;  // bar above
        EXPECT_TRUE(red(x, 100)) << x;
        EXPECT_TRUE(red(x, 668)) << x;
        EXPECT_FALSE(red(x, 730)) << x;  // bar below
    }
}

TEST_F(DesktopWindowTest, F11SwitchesFullScreen) {
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Fullscreen());
    Key(SDL_SCANCODE_F11, true);
    EXPECT_TRUE(window->Fullscreen());
    Key(SDL_SCANCODE_F11, false);
    // The second press switches back. If the release in between also toggled, the window would end
    // up in full screen here.
    Key(SDL_SCANCODE_F11, true);
    EXPECT_FALSE(window->Fullscreen());
}

}  // namespace
}  // namespace hr
