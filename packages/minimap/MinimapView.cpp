/*
 * Points the view at a camera, given directly or looked up on an object.
 */
#include "packages/minimap/MinimapView.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "packages/minimap/MinimapCamera.h"

namespace hr {

void MinimapView::Register(Registry& r) {
    r.Component<MinimapView>("MinimapView")
        .Field("camera", &MinimapView::camera)
        .Operation("ShowCameraOf", &MinimapView::ShowCameraOf);
}

void MinimapView::SetCamera(MinimapCamera* cam) {
    camera = cam;
}

void MinimapView::ShowCameraOf(SceneObject* obj) {
    MinimapCamera* cam = obj ? obj->GetComponent<MinimapCamera>() : nullptr;
    // A null object and an object without a camera both end here; the first is logged as "(none)",
    // and the current camera stays.
    if (!cam) {
        Log::Error("MinimapView " + Object().Path() + ": " + (obj ? obj->Path() : std::string("(none)")) +
                   " has no MinimapCamera");
        return;
    }
    SetCamera(cam);
}

}  // namespace hr
