/*
 * Hands the controller's player to the minimap marker as its rotation source, once, after a short
 * wait.
 */
#include "game/level/MinimapItemFollowRotation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "game/level/GameController.h"
#include "packages/minimap/MinimapMarker.h"

namespace hr {

void MinimapItemFollowRotation::OnStart() {
    gameController = Engine().scenes.FindComponent<GameController>();
    minimapItem = GetComponent<MinimapMarker>();
    StartSequence(FollowRotation());
}

Sequence MinimapItemFollowRotation::FollowRotation() {
    co_await WaitSeconds{1};
    // Both handles are resolved after the wait, so a component that vanished meanwhile is
    // reported, not used.
    MinimapMarker* marker = minimapItem.Get();
    GameController* controller = gameController.Get();
    if (!marker || !controller) {
        Log::Error("MinimapItemFollowRotation " + Object().Path() +
                   ": needs a MinimapMarker on its object and a " + "GameController in the scene");
        co_return;
    }
    marker->SetRotationSource(controller->player.Get());
}

void MinimapItemFollowRotation::Register(Registry& r) {
    // Registers no fields, as OnStart fills both handles itself.
    r.Component<MinimapItemFollowRotation>("MinimapItemFollowRotation");
}

}  // namespace hr
