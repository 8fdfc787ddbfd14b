/*
 * Fills a registry with the level play types by handing it to each type's own Register in turn. It
 * keeps no state of its own, so the registry passed in decides where the types end up.
 */
#include "game/level/LevelComponents.h"

#include "game/level/CraneLoadSystem.h"
#include "game/level/CraneRepair.h"
#include "game/level/DoorEnterExitSystem.h"
#include "game/level/EnableDisable.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/level/MinimapItemFollowRotation.h"
#include "game/level/ParkingPoint.h"
#include "game/level/PlayableDirectorHandler.h"
#include "game/level/Trailers.h"
#include "game/level/Tutorial.h"
#include "game/level/Waypoints.h"
#include "game/level/maskcontroler.h"

namespace hr {

void RegisterLevelComponents(Registry& r) {
    Level::Register(r);
    Trailers::Register(r);
    // The controller's levelData and trailers fields are lists of the two records registered just
    // above it.
    GameController::Register(r);
    ParkingPoint::Register(r);
    EnableDisable::Register(r);
    PlayableDirectorHandler::Register(r);
    Tutorial::Register(r);
    MinimapItemFollowRotation::Register(r);
    DoorEnterExitSystem::Register(r);
    CraneLoadSystem::Register(r);
    CraneRepair::Register(r);
    maskcontroler::Register(r);
    Waypoints::Register(r);
}

}  // namespace hr
