#pragma once
// Registers the minimap components: MinimapCamera, MinimapView, MinimapRoute and MinimapMarker.
// They only hold what the minimap shows; the window host draws it.
namespace hr {

class Registry;

void RegisterMinimapComponents(Registry& r);

}  // namespace hr
