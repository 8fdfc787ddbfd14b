#include "game/level/Level.h"

#include "engine/core/Registration.h"

namespace hr {
namespace {

// The controller shows the level that is played; the others stay hidden, so each level's
// object starts inactive.
bool CheckLevelObject(const Level& level, LoadContext& ctx) {
    const SceneObject* o = level.levelObject.Get();
    if (!o) return ctx.Error("every level needs its object, the one shown while it is played");
    if (o->ActiveSelf())
        return ctx.Error(o->Path() +
                         " is active as the scene is built, so it would show in every level: give it "
                         "\"active\": false (the controller shows the level played)");
    return true;
}

}  // namespace

void Level::Register(Registry& r) {
    r.Record<Level>("Level")
        .Field("levelObject", &Level::levelObject)
        .CheckInScene(&CheckLevelObject, "an object, inactive as the scene is built")
        .Field("playerSpwanPoint", &Level::playerSpwanPoint)
        .Field("truckSpwanPoint", &Level::truckSpwanPoint)
        .Field("reward", &Level::reward)
        .AtLeast(0);
}

}  // namespace hr
