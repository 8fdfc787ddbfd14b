#pragma once
// The UI's input entry points, shared by the desktop window and the headless runner so that a
// script and a player do exactly the same things, and the registration of the widget types.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hr {

class Registry;
class SceneObject;
class Button;
class Canvas;

void RegisterUiComponents(Registry& r);

enum class TapResult { Clicked, NotFound, Inactive, NotInteractable, Blocked };
const char* TapResultText(TapResult r);

namespace ui {

/// Canvases of the live scene and of persistent objects, active ones only, bottom to top.
std::vector<Canvas*> CanvasesInOrder();
/// The topmost object under `point` (canvas space) that takes taps: an active button or a
/// raycast-target image. nullptr over empty space.
SceneObject* HitTest(Vec2 point);
/// A player's tap on a button: refused when the button is inactive, not interactable, or
/// covered by another widget at its centre (`blocker` then names it).
TapResult Tap(Button& button, SceneObject** blocker = nullptr);
/// A tap at a point: reaches the topmost button there, if any.
TapResult TapAt(Vec2 point, SceneObject** hit = nullptr);
/// Pointer down/up on an object: every component on it hears OnPointerDown/OnPointerUp.
void Press(SceneObject& obj);
void Release(SceneObject& obj);

}  // namespace ui
}  // namespace hr
