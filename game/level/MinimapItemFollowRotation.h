#pragma once
// Makes the minimap marker on its object turn with the walking player, a second after it
// starts (the controller's player is placed by then).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class GameController;
class MinimapMarker;
class Registry;

class MinimapItemFollowRotation : public Component {
  public:
    static void Register(Registry& r);

    Handle<MinimapMarker> minimapItem;
    Handle<GameController> gameController;

    void OnStart() override;

  private:
    Sequence FollowRotation();
};

}  // namespace hr
