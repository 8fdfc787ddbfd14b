/*
 * Passes one Registry through four Register calls in turn, so each component describes its own
 * fields and operations beside its own code.
 */
#include "packages/minimap/Minimap.h"

#include "packages/minimap/MinimapCamera.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/minimap/MinimapView.h"

namespace hr {

void RegisterMinimapComponents(Registry& r) {
    MinimapCamera::Register(r);
    MinimapView::Register(r);
    MinimapRoute::Register(r);
    MinimapMarker::Register(r);
}

}  // namespace hr
