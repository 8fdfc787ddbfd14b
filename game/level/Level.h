#pragma once
// One entry of the controller's level list: the level's content object (inactive until it is
// played), its start markers and the coins it pays (0 or more).
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Registry;

struct Level {
    static void Register(Registry& r);

    Handle<SceneObject> levelObject;  // inactive until this level is played
    // Markers for the level designer; placement goes through the controller's operations.
    Handle<SceneObject> playerSpwanPoint;
    Handle<SceneObject> truckSpwanPoint;
    int reward = 0;
};

}  // namespace hr
