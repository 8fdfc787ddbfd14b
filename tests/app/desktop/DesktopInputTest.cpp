/*
 * Drives the translation from desktop input to game input directly, without opening a window. Key
 * codes go through KeyForScancode, and pad states go through MapPad and then ApplyPad into an
 * Input. The pointer tests load a small HUD from text and send positions to a PointerRouter, which
 * remembers what was pressed between Down and Up. Probe components on the HUD objects record the
 * presses, releases and taps that come out, and a steering wheel checks how pointer moves add up
 * while it is held.
 */
#include "app/desktop/DesktopInput.h"
#include "packages/vehicle/SteeringWheel.h"
#include "packages/vehicle/VehicleSettings.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

TEST(DesktopKeys, GameKeysAndNothingElseReachTheInputMap) {
    // The keys a player may bind in the settings reach the map too (Q, Enter, Shift, digits...);
    // unbound, they move nothing.
    const std::pair<SDL_Scancode, Key> mapped[] = {
        {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_0, Key::Num0},        {SDL_SCANCODE_RALT, Key::RightAlt}};
    for (auto [code, key] : mapped) EXPECT_EQ(KeyForScancode(code), key) << SDL_GetScancodeName(code);
    // An unmapped code gives an empty result that tests as false. F11 has to stay unmapped because
    // the desktop window uses it to switch full screen.
    for (SDL_Scancode code : {SDL_SCANCODE_F11, SDL_SCANCODE_F1, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_KP_5})
        EXPECT_FALSE(KeyForScancode(code)) << SDL_GetScancodeName(code);
}

TEST(DesktopPad, SticksTriggersAndButtonsBecomeTheGamesControls) {
    struct Case {
        const char* what;
        PadState pad;
        // Values are listed as throttle, steer, brake, interact, escape, so {0, 0, 1, 1, false}
        // means brake and interact held with the vehicle neither driven nor steered.
        PadControls want;
    };
    // Starts from a pad at rest and lets the lambda set just the fields a case is about.
    auto pad = [](auto f) {
        PadState p;
        f(p);
        return p;
    };
    // Stick up is negative Y, so leftY = -1 is full throttle. Deflections of 0.1 and 0.12 count as
    // rest. The last check of this test fits a dead zone of 0.15 with the remainder stretched to
    // the full range: (0.16 - 0.15) / 0.85 = 0.0118.
    const Case cases[] = {
        {"at rest", {}, {}},
        {"a worn stick inside the dead zone", pad([](PadState& p) { p.leftX = 0.1f, p.leftY = -0.12f; }), {}},
        {"right trigger drives", pad([](PadState& p) { p.rightTrigger = 1; }), {1, 0, 0, 0, false}},
        {"left trigger reverses", pad([](PadState& p) { p.leftTrigger = 1; }), {-1, 0, 0, 0, false}},
        {"stick up drives, stick right steers right",
         pad([](PadState& p) { p.leftY = -1, p.leftX = 1; }),
         {1, 1, 0, 0, false}},
        {"stick and trigger together do not exceed full",
         pad([](PadState& p) { p.leftY = -1, p.rightTrigger = 1; }),
         {1, 0, 0, 0, false}},
        {"d-pad left steers left and up drives",
         pad([](PadState& p) { p.dpadLeft = p.dpadUp = true; }),
         {1, -1, 0, 0, false}},
        {"B brakes, A interacts", pad([](PadState& p) { p.a = p.b = true; }), {0, 0, 1, 1, false}},
        {"Start is Escape", pad([](PadState& p) { p.start = true; }), {0, 0, 0, 0, true}},
        {"Back is Escape", pad([](PadState& p) { p.back = true; }), {0, 0, 0, 0, true}},
    };
    for (const Case& c : cases) {
        const PadControls got = MapPad(c.pad);
        EXPECT_NEAR(got.throttle, c.want.throttle, 1e-5) << c.what;
        EXPECT_NEAR(got.steer, c.want.steer, 1e-5) << c.what;
        EXPECT_EQ(got.brake, c.want.brake) << c.what;
        EXPECT_EQ(got.interact, c.want.interact) << c.what;
        EXPECT_EQ(got.escape, c.want.escape) << c.what;
    }
    // Past the dead zone the response starts from zero, so there is no jump.
    EXPECT_NEAR(MapPad(pad([](PadState& p) { p.leftX = 0.16f; })).steer, 0.0118f, 1e-3);
}

TEST(DesktopPad, ControlsReachTheGameThroughTheInputMap) {
    Input input;
    // ApplyPad carries the whole pad state, not changes to it. Passing default controls afterwards
    // brings the throttle back to 0 and releases interact, so a pad that disappears leaves neither
    // stuck.
    ApplyPad(input, {0.5f, -1, 1, 1, false});
    EXPECT_FLOAT_EQ(input.Axis(Control::Throttle), 0.5f);
    EXPECT_FLOAT_EQ(input.Axis(Control::Steer), -1);
    EXPECT_FLOAT_EQ(input.Axis(Control::Brake), 1);
    EXPECT_TRUE(input.Pressed(Control::Interact));
    ApplyPad(input, {});  // unplugged
    EXPECT_FLOAT_EQ(input.Axis(Control::Throttle), 0);
    EXPECT_FALSE(input.Pressed(Control::Interact));
}

// Counts what the pointer does to its object, like a hold-to-press control.
class HoldProbe : public Component {
  public:
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

// Notes each tap its button hears, by the button's path.
class TapLog : public Component {
  public:
    // Must be set before the button can fire, as Tapped dereferences it unchecked. It points to a
    // list shared by the buttons, so the order of taps is kept too.
    std::vector<std::string>* taps = nullptr;
    void Tapped() { taps->push_back(Object().Path()); }
};

// With anchors and pivot at zero, anchoredPosition is the corner nearest the origin. Go covers x
// 100 to 300 and y 100 to 200, Locked x 400 to 600 at the same height, and Wrench x 100 to 300 and
// y 400 to 600. Label stretches over the whole of Go and takes raycasts, so a pointer on Go meets
// the label first.
constexpr const char* kControls = R"({ "objects": [
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Go", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [200, 100] },
        { "type": "Image" }, { "type": "Button" } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "raycastTarget": true } ] } ] },
    { "name": "Locked", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [400, 100], "sizeDelta": [200, 100] },
        { "type": "Image" }, { "type": "Button", "interactable": false } ] },
    { "name": "Wrench", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 400], "sizeDelta": [200, 200] },
        { "type": "Image" } ] } ] } ] })";

class PointerTest : public DesktopFixture {
  protected:
    PointerTest() {
        Load(kControls);
        // Locked gets a listener as well, so that a tap wrongly let through on a button that is
        // not interactable would appear in the list.
        for (const char* b : {"/Hud/Go", "/Hud/Locked"}) {
            TapLog& log = Obj(b).AddComponent<TapLog>();
            log.taps = &taps;
            Obj(b).GetComponent<Button>()->AddListener(&log, &TapLog::Tapped);
        }
        // Wrench has no Button, so its probe shows plain press and release. The probe on Go sits
        // beside a Button and shows whether the press itself reaches that object.
        wrench = &Obj("/Hud/Wrench").AddComponent<HoldProbe>();
        go = &Obj("/Hud/Go").AddComponent<HoldProbe>();
    }
    PointerRouter pointer;
    std::vector<std::string> taps;
    HoldProbe* wrench = nullptr;
    HoldProbe* go = nullptr;
};

TEST_F(PointerTest, AClickOnAButtonOrItsLabelIsATap) {
    struct Case {
        const char* what;
        Vec2 down, up;
        std::vector<std::string> taps;
    };
    // A tap needs press and release on the same button. (150, 350) lies in the gap between Go,
    // which ends at y 200, and Wrench, which starts at y 400, while (150, 450) is on Wrench.
    const Case cases[] = {
        {"click on the button", {150, 150}, {150, 150}, {"/Hud/Go"}},
        {"click on its label, which covers it", {200, 120}, {210, 130}, {"/Hud/Go"}},
        {"slid off before letting go", {150, 150}, {150, 350}, {}},
        {"pressed elsewhere, let go on it", {150, 450}, {150, 150}, {}},
        {"not interactable", {450, 150}, {450, 150}, {}},
        {"empty space", {900, 600}, {900, 600}, {}},
        {"outside the canvas (window bars)", {-20, 150}, {-20, 150}, {}},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture and would otherwise carry taps over from the previous
        // case.
        taps.clear();
        pointer.Down(engine, c.down);
        pointer.Up(engine, c.up);
        EXPECT_EQ(taps, c.taps) << c.what;
        EXPECT_FALSE(pointer.Holding()) << c.what;
    }
}

TEST_F(PointerTest, AHeldControlHearsDownAndUpEvenWhenThePointerLeavesIt) {
    pointer.Down(engine, {200, 500});
    EXPECT_EQ(wrench->downs, 1);
    EXPECT_EQ(wrench->ups, 0);
    engine.Frames(30);
    // The release is far from Wrench, over nothing. It still goes to the object that was pressed,
    // so a hold-to-press control cannot stay down when the pointer slides off.
    pointer.Up(engine, {900, 100});
    EXPECT_EQ(wrench->ups, 1);
    EXPECT_TRUE(taps.empty());
    // Focus lost while held: let go once, and the later pointer up finds nothing held.
    pointer.Down(engine, {200, 500});
    pointer.Cancel();
    EXPECT_EQ(wrench->downs, 2);
    EXPECT_EQ(wrench->ups, 2);
    pointer.Up(engine, {200, 500});
    EXPECT_EQ(wrench->ups, 2);
    // A press reaches the object under the pointer: on a button, the button itself.
    pointer.Down(engine, {250, 195});
    pointer.Up(engine, {250, 195});
    // The press goes to the label alone, yet the tap still finds the button that contains it.
    EXPECT_EQ(go->downs, 0);  // the label covers the whole button
    EXPECT_EQ(taps, std::vector<std::string>{"/Hud/Go"});
}

TEST_F(PointerTest, AButtonHiddenWhileHeldIsNotTapped) {
    pointer.Down(engine, {150, 150});
    // The release position is unchanged and would otherwise count as a tap, so being hidden is the
    // one thing that stops it.
    Obj("/Hud/Go").SetActive(false);
    pointer.Up(engine, {150, 150});
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST_F(PointerTest, AHeldWheelTurnsWithThePointerAroundItsCentre) {
    // The 200 x 200 widget at (100, 400) as a steering wheel: its centre is (200, 500).
    SteeringWheel& wheel = Obj("/Hud/Wrench").AddComponent<SteeringWheel>();
    pointer.Down(engine, {200, 420});  // on the rim, straight up
    ASSERT_TRUE(wheel.Grabbed());
    pointer.Move({280, 500});  // a quarter turn clockwise: to the right
    EXPECT_NEAR(wheel.WheelAngle(), 90, 0.5);
    // The setting is the angle as a share of full lock: 90 degrees giving 0.5 puts full lock near
    // 180.
    EXPECT_NEAR(VehicleSettings::Touch().wheel, 0.5, 0.01);
    pointer.Move({200, 580});  // on round, past the bottom: no flip to the other side
    pointer.Move({120, 500});
    // The pointer has gone three quarters round, 270 degrees from the grab, but the wheel stops at
    // its limit. Taking the angle from the pointer's position alone would have jumped to -90.
    EXPECT_NEAR(wheel.WheelAngle(), wheel.maxAngle, 0.5) << "held at full lock";
    // Turning back: what was turned past the lock slipped, so a half turn back is the middle.
    pointer.Move({200, 580});
    // Counted from the lock at about 180, two quarter turns back give 0. Had the 90 degrees past
    // the lock been remembered, the wheel would still read 90 here.
    pointer.Move({280, 500});
    EXPECT_NEAR(wheel.WheelAngle(), 0, 3);
    pointer.Move({200, 420});
    EXPECT_NEAR(wheel.WheelAngle(), -90, 3);
    pointer.Up(engine, {200, 420});
    EXPECT_FALSE(wheel.Grabbed());
    pointer.Move({280, 500});  // let go: moving the pointer turns nothing
    EXPECT_NEAR(wheel.WheelAngle(), -90, 3);
}

}  // namespace
}  // namespace hr
