#include "game/level/Level.h"

#include "engine/core/Registration.h"

namespace hr {

void Level::Register(Registry& r) {
    r.Record<Level>("Level")
        .Field("levelObject", &Level::levelObject)
        .Field("playerSpwanPoint", &Level::playerSpwanPoint)
        .Field("truckSpwanPoint", &Level::truckSpwanPoint)
        .Field("reward", &Level::reward);
}

}  // namespace hr
