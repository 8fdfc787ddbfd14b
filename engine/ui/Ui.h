#pragma once
// The UI's input entry points, shared by the desktop window and the headless runner so that a
// script and a player do exactly the same things, and the registration of the widget types.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hr {

class Registry;
class Engine;
class SceneObject;
class Button;
class Canvas;

void RegisterUiComponents(Registry& r);

enum class TapResult { Clicked, NotFound, Inactive, NotInteractable, Blocked, NotOnCanvas };
const char* TapResultText(TapResult r);
enum class PressResult { Pressed, Inactive, NotOnCanvas, NotATarget, Blocked };
const char* PressResultText(PressResult r);

namespace ui {

/// Canvases of `engine`'s live scene and of its persistent objects, active ones only, bottom to
/// top.
std::vector<Canvas*> CanvasesInOrder(const Engine& engine);
/// The topmost object under `point` (canvas space) that takes taps: an active button, slider or
/// raycast-target image, in a canvas. nullptr over empty space.
SceneObject* HitTest(const Engine& engine, Vec2 point);
/// The button a tap on `obj` reaches: its own, or its nearest ancestor's (a label or an icon
/// of a button passes the tap on). nullptr when none.
Button* ButtonOf(SceneObject* obj);

// Every tap, the window's and the runner's, goes through TapAt: the hit test, then the button
// there must be active and enabled and interactable. Presses go through the same hit test. The
// runner's aimed forms (Tap, Press) check the target's own state first, so that the transcript
// names the reason, and then deliver at the target's centre the way a click there would.

/// A tap at a point: reaches the button of the topmost object there (`hit` gets that object).
/// With `aimed`, only that button may take it: another one there makes it Blocked.
TapResult TapAt(const Engine& engine, Vec2 point, const Button* aimed = nullptr, SceneObject** hit = nullptr);
/// A player's tap on this button, at its centre: refused when it is inactive or disabled, not
/// interactable, not on a canvas, or covered by another widget there (`blocker` names it).
TapResult Tap(Button& button, SceneObject** blocker = nullptr);

/// Pointer down at a point: the topmost object there hears it (see Press); returns it, or
/// nullptr over empty space.
SceneObject* PressAt(const Engine& engine, Vec2 point);
/// Pointer down aimed at an object, at its centre: refused when it is inactive, not on a
/// canvas, takes no presses itself, or another widget takes the press there (`blocker`).
PressResult Press(SceneObject& obj, SceneObject** blocker = nullptr);
/// Pointer up on the object that was pressed, wherever the pointer is now, so a held control
/// always lets go: every live component on it hears OnPointerUp.
void Release(SceneObject& obj);

}  // namespace ui
}  // namespace hr
