#pragma once
// How the window's devices reach the game: keys and a game controller through the engine's
// input map, the pointer through the same tap/press/release entry points the headless runner
// uses. Nothing here knows what a control does.
#include <SDL.h>

#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace hr {

class Engine;

class SceneObject;

/// The game key for a keyboard key (arrows, WASD, space, E, Escape); nothing for the rest.
std::optional<Key> KeyForScancode(SDL_Scancode code);

/// A game controller as read once a frame: sticks and triggers -1..1 / 0..1.
struct PadState {
    float leftX = 0, leftY = 0;  // y is down-positive, as SDL reports it
    float leftTrigger = 0, rightTrigger = 0;
    bool a = false, b = false, start = false, back = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

/// What a pad means for the game's controls.
struct PadControls {
    float throttle = 0, steer = 0, brake = 0, interact = 0;
    bool escape = false;
};

/// Right trigger or stick up drives, left trigger or stick down reverses, the stick or the
/// d-pad steers, B brakes, A interacts, Start or Back is Escape. Small stick movements are
/// ignored so a worn stick does not creep.
PadControls MapPad(const PadState& pad);
PadState ReadPad(SDL_GameController* pad);
void ApplyPad(Input& input, const PadControls& c);

/// Pointer down presses the object under it; pointer up releases that same object (even when
/// the pointer has moved off it, so a held control always lets go) and, when it is still over
/// the same button, taps there. A held steering wheel turns with the pointer around its centre,
/// as a finger turns it.
class PointerRouter {
  public:
    /// The pointer went down on `engine`'s canvases.
    void Down(const Engine& engine, Vec2 canvasPoint);
    void Move(Vec2 canvasPoint);
    void Up(const Engine& engine, Vec2 canvasPoint);
    /// Lets go of whatever is held without tapping (focus lost, window closed).
    void Cancel();
    bool Holding() const { return static_cast<bool>(held_); }

  private:
    Handle<SceneObject> held_;
    float lastBearing_ = 0;  // degrees clockwise from up, of the pointer around a held wheel
    float wheelTurn_ = 0;    // how far the pointer has turned the wheel since it grabbed it
};

}  // namespace hr
