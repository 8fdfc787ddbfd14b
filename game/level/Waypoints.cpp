/*
 * Registers the route points and validates them against the loaded scene. An entry is tested for
 * null, then for being this object itself, then by RouteTargetProblem, and the loop goes on after
 * a bad one so that one load reports them all.
 */
#include "game/level/Waypoints.h"

#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "game/level/GameController.h"
#include "game/level/LevelChecks.h"

namespace hr {

void Waypoints::Register(Registry& r) {
    r.Component<Waypoints>("Waypoints")
        .Field("points", &Waypoints::points)
        .CheckInScene(&Waypoints::CheckPoints, "places in the world of the same level");
}

bool Waypoints::CheckPoints(const Waypoints& w, LoadContext& ctx) {
    const GameController* levels = ctx.FindInScene<GameController>();
    // Only a failure writes to this, so a good point after a bad one cannot turn the result back
    // to success.
    bool ok = true;
    for (std::size_t i = 0; i < w.points.size(); ++i) {
        LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        const SceneObject* p = w.points[i].Get();
        if (!p) {
            ok = ctx.Error("a waypoint must name an object (null leads nowhere)");
            continue;
        }
        if (p == &w.Object()) {
            ok = ctx.Error("a waypoint of " + p->Path() + " names the object itself; its points lead to it");
            continue;
        }
        if (const std::string why = RouteTargetProblem(*p, &w.Object(), levels); !why.empty())
            ok = ctx.Error("the waypoint " + why);
    }
    return ok;
}

}  // namespace hr
