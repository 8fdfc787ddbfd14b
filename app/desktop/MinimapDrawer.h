#pragma once
// Draws a minimap view widget: the world as its minimap camera sees it, the route line and the
// markers, clipped to the widget's rectangle.
namespace hr {

class Presenter;

/// Adds the minimap's drawing to `presenter`.
void AddMinimapDrawing(Presenter& presenter);

}  // namespace hr
