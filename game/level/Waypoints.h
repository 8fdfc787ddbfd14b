#pragma once
// The road a level means the player to take to this object (a zone, a trailer, a marker): the
// points to pass, in order, before it. Play does not read them; the headless runner's driver
// follows them (`drive to`, `walk to`), so a level's own data proves it can be driven. Each
// point must be a place in the world of the same level (checked when the scene loads).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace hr {

class LoadContext;
class Registry;

class Waypoints : public Component {
  public:
    static void Register(Registry& r);

    std::vector<Handle<SceneObject>> points;

  private:
    static bool CheckPoints(const Waypoints& w, LoadContext& ctx);
};

}  // namespace hr
