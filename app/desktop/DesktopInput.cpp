/*
 * Turns raw keyboard, controller and pointer input into what the game understands. Controller data
 * takes three steps: ReadPad copies the device state, MapPad turns it into driving controls
 * without touching SDL or the game, and ApplyPad writes those to the input map. PointerRouter
 * follows one press from Down through Move to Up or Cancel, and keeps the pressed object in held_
 * as a handle because the object may vanish in between. On a steering wheel the drag becomes a
 * turn, and over a button the release may become a tap.
 */
#include "app/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "packages/vehicle/SteeringWheel.h"

namespace hr {
namespace {

// A share of the full axis range, so an axis moved less than 15 percent reads as 0.
constexpr float kDeadZone = 0.15f;

// Keeps the sign and still reaches 1 at full deflection: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5,
// and -0.575 gives -0.5.
float Dead(float v) {
    if (std::fabs(v) < kDeadZone) return 0;
    // Rescale so the response starts at 0 just past the dead zone.
    return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

// SDL reports sticks from -32768 to 32767 and triggers from 0 to 32767. A stick at its lowest
// therefore lands a hair below -1, which the clamps in MapPad take off.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
}

bool ButtonDown(SDL_GameController* pad, SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
}

}  // namespace

// Scancodes name positions on the keyboard, not letters, so the WASD block stays in the same place
// on other layouts. A scancode outside the table gives nullopt.
std::optional<Key> KeyForScancode(SDL_Scancode code) {
    // Every key a player may bind; the rest (F11 among them) never reaches the input map.
    static constexpr std::pair<SDL_Scancode, Key> kKeys[] = {{SDL_SCANCODE_UP, Key::Up},
                                                             {SDL_SCANCODE_DOWN, Key::Down},
                                                             {SDL_SCANCODE_LEFT, Key::Left},
                                                             {SDL_SCANCODE_RIGHT, Key::Right},
                                                             {SDL_SCANCODE_SPACE, Key::Space},
                                                             {SDL_SCANCODE_ESCAPE, Key::Escape},
                                                             {SDL_SCANCODE_RETURN, Key::Enter},
                                                             {SDL_SCANCODE_TAB, Key::Tab},
                                                             {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                                                             {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                                                             {SDL_SCANCODE_RSHIFT, Key::RightShift},
                                                             {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
                                                             {SDL_SCANCODE_RCTRL, Key::RightCtrl},
                                                             {SDL_SCANCODE_LALT, Key::LeftAlt},
                                                             {SDL_SCANCODE_RALT, Key::RightAlt},
                                                             {SDL_SCANCODE_A, Key::A},
                                                             {SDL_SCANCODE_B, Key::B},
                                                             {SDL_SCANCODE_C, Key::C},
                                                             {SDL_SCANCODE_D, Key::D},
                                                             {SDL_SCANCODE_E, Key::E},
                                                             {SDL_SCANCODE_F, Key::F},
                                                             {SDL_SCANCODE_G, Key::G},
                                                             {SDL_SCANCODE_H, Key::H},
                                                             {SDL_SCANCODE_I, Key::I},
                                                             {SDL_SCANCODE_J, Key::J},
                                                             {SDL_SCANCODE_K, Key::K},
                                                             {SDL_SCANCODE_L, Key::L},
                                                             {SDL_SCANCODE_M, Key::M},
                                                             {SDL_SCANCODE_N, Key::N},
                                                             {SDL_SCANCODE_O, Key::O},
                                                             {SDL_SCANCODE_P, Key::P},
                                                             {SDL_SCANCODE_Q, Key::Q},
                                                             {SDL_SCANCODE_R, Key::R},
                                                             {SDL_SCANCODE_S, Key::S},
                                                             {SDL_SCANCODE_T, Key::T},
                                                             {SDL_SCANCODE_U, Key::U},
                                                             {SDL_SCANCODE_V, Key::V},
                                                             {SDL_SCANCODE_W, Key::W},
                                                             {SDL_SCANCODE_X, Key::X},
                                                             {SDL_SCANCODE_Y, Key::Y},
                                                             {SDL_SCANCODE_Z, Key::Z},
                                                             {SDL_SCANCODE_0, Key::Num0},
                                                             {SDL_SCANCODE_1, Key::Num1},
                                                             {SDL_SCANCODE_2, Key::Num2},
                                                             {SDL_SCANCODE_3, Key::Num3},
                                                             {SDL_SCANCODE_4, Key::Num4},
                                                             {SDL_SCANCODE_5, Key::Num5},
                                                             {SDL_SCANCODE_6, Key::Num6},
                                                             {SDL_SCANCODE_7, Key::Num7},
                                                             {SDL_SCANCODE_8, Key::Num8},
                                                             {SDL_SCANCODE_9, Key::Num9}};
    for (const auto& [scancode, key] : kKeys)
        if (scancode == code) return key;
    return std::nullopt;
}

// A plain function of its argument, with no device or engine needed. Throttle and steer stay
// within -1..1, while brake and interact are either 0 or 1.
PadControls MapPad(const PadState& p) {
    PadControls c;
    // SDL's vertical axis grows downwards, so the sign is turned to make pushing the stick up
    // drive forwards.
    const float stickY = -Dead(p.leftY);
    // The triggers and the stick add up before the clamp: right trigger at 1, left at 0.575 and
    // the stick at rest give 1 - 0.5 = 0.5.
    c.throttle = std::clamp(Dead(p.rightTrigger) - Dead(p.leftTrigger) + stickY, -1.0f, 1.0f);
    // Left and right held together cancel out to 0.
    const float dpad = (p.dpadRight ? 1.0f : 0.0f) - (p.dpadLeft ? 1.0f : 0.0f);
    c.steer = std::clamp(Dead(p.leftX) + dpad, -1.0f, 1.0f);
    // The pad's up and down shift the throttle by a full step after the first clamp, so each is
    // bounded again. With the left trigger fully pressed, up brings -1 to 0, not to 1.
    if (p.dpadUp) c.throttle = std::min(1.0f, c.throttle + 1);
    if (p.dpadDown) c.throttle = std::max(-1.0f, c.throttle - 1);
    c.brake = p.b ? 1.0f : 0.0f;
    c.interact = p.a ? 1.0f : 0.0f;
    c.escape = p.start || p.back;
    return c;
}

PadState ReadPad(SDL_GameController* pad) {
    PadState s;
    // Without a controller the default state is returned and SDL is not asked.
    if (!pad) return s;
    s.leftX = Axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = Axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    s.leftTrigger = Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.a = ButtonDown(pad, SDL_CONTROLLER_BUTTON_A);
    s.b = ButtonDown(pad, SDL_CONTROLLER_BUTTON_B);
    s.start = ButtonDown(pad, SDL_CONTROLLER_BUTTON_START);
    s.back = ButtonDown(pad, SDL_CONTROLLER_BUTTON_BACK);
    s.dpadUp = ButtonDown(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpadDown = ButtonDown(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpadLeft = ButtonDown(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpadRight = ButtonDown(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    return s;
}

// Writes each control on every call, zeros included, so letting go of a stick or button replaces
// the value set before.
void ApplyPad(Input& input, const PadControls& c) {
    input.SetPadAxis(Control::Throttle, c.throttle);
    input.SetPadAxis(Control::Steer, c.steer);
    input.SetPadAxis(Control::Brake, c.brake);
    input.SetPadAxis(Control::Interact, c.interact);
    input.SetPadPause(c.escape);
}

namespace {
// Where the pointer is around the wheel's centre: 0 straight up, clockwise positive.
float Bearing(const SceneObject& wheel, Vec2 p) {
    const Vec2 c = RectOf(wheel).Center();
    // The arguments are swapped from the usual atan2(y, x) to measure from straight up. A point
    // directly right of the centre gives 90, directly left -90, and the jump between 180 and -180
    // lies straight down.
    return std::atan2(p.x - c.x, c.y - p.y) * 180.0f / 3.14159265358979f;
}
}  // namespace

// Lets go of an earlier press first, so at most one object is held at a time.
void PointerRouter::Down(const Engine& engine, Vec2 p) {
    Cancel();
    held_ = ui::PressAt(engine, p);
    if (SceneObject* held = held_.Get(); held && held->GetComponent<SteeringWheel>()) {
        // The starting bearing and the wheel's present angle are both noted, so the press itself
        // turns nothing and only later movement counts.
        lastBearing_ = Bearing(*held, p);
        wheelTurn_ = held->GetComponent<SteeringWheel>()->WheelAngle();
    }
}

// Does nothing unless the held object still exists and has a SteeringWheel.
void PointerRouter::Move(Vec2 p) {
    SceneObject* held = held_.Get();
    SteeringWheel* wheel = held ? held->GetComponent<SteeringWheel>() : nullptr;
    if (!wheel) return;
    // Going from 170 to -170 is a raw difference of -340, which the remainder by 360 turns into a
    // step of 20. Summing such steps lets the wheel turn past half a circle.
    const float bearing = Bearing(*held, p);
    // The shorter way round, so crossing straight down does not flip the wheel.
    wheelTurn_ += std::remainder(bearing - lastBearing_, 360.0f);
    lastBearing_ = bearing;
    // The running sum itself is clamped, so movement past the stop is not stored up. With a limit
    // of 200, a drag that would reach 230 stays at 200, and turning back by 10 gives 190 at once.
    wheelTurn_ = std::clamp(wheelTurn_, -wheel->maxAngle, wheel->maxAngle);
    wheel->SetWheelAngle(wheelTurn_);
}

// Ends the press: the held object is released first, and a tap may follow if it still exists.
void PointerRouter::Up(const Engine& engine, Vec2 p) {
    const Handle<SceneObject> h = held_;
    // Cleared before the release, so whatever the release sets off finds nothing held.
    held_ = Handle<SceneObject>();
    SceneObject* held = h.Get();
    if (!held) return;
    ui::Release(*held);
    held = h.Get();  // the release may have removed it
    if (!held) return;
    // A click is a tap only when it lets go over the button it pressed.
    if (const Button* pressed = ui::ButtonOf(held)) ui::TapAt(engine, p, pressed);
}

// Releases the held object without a tap. With nothing held, or the object already gone, it does
// nothing. As in Up, the handle is cleared before the release.
void PointerRouter::Cancel() {
    if (SceneObject* held = held_.Get()) {
        held_ = Handle<SceneObject>();
        ui::Release(*held);
    }
}

}  // namespace hr
