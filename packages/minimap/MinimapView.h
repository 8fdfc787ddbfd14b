#pragma once
// The minimap on screen: shows what one minimap camera sees. The game switches it between the
// walking player's camera and the truck's.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "packages/minimap/MinimapCamera.h"

namespace hr {

class Registry;

class MinimapView : public Component {
  public:
    static void Register(Registry& r);

    Handle<MinimapCamera> camera;

    void SetCamera(MinimapCamera* cam);
    /// Shows the first minimap camera on `obj` (for event lists); an object without one is
    /// logged and leaves the view as it was.
    void ShowCameraOf(SceneObject* obj);
    /// nullptr while none is set or the camera is gone.
    MinimapCamera* Camera() const { return camera.Get(); }
};

}  // namespace hr
