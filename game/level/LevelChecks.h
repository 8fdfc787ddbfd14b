#pragma once
// Checks of a level's data that need the whole gameplay scene; they run when the scene loads
// (after every field is set), so a bad level is a load error that names its file, object,
// component and field:
//   - an objective (SetObjective, DelaySetObjective) must fit the controller's objective label;
//   - a trailer index (SpwanTrailer) must name one of the trailers it can bring into play;
//   - a route (the minimap route's destination, a zone's waypoints) must lead to a place of the
//     level: an object in the world that the player can reach, in the level that lays the route.
#include <string>

#include "engine/core/Registry.h"

namespace hr {

class GameController;
class SceneObject;

bool CheckObjectiveFits(const GameController& gc, const ArgValue& objective, LoadContext& ctx);
bool CheckTrailerIndex(const GameController& gc, const ArgValue& index, LoadContext& ctx);
bool CheckRouteDestination(const GameController& gc, const ArgValue& destination, LoadContext& ctx);

/// Why `target` cannot end or lead a route laid from `from` (the object whose data lays it), or
/// an empty text when it can. `levels` (may be null) tells which level each object belongs to.
std::string RouteTargetProblem(const SceneObject& target, const SceneObject* from,
                               const GameController* levels);

}  // namespace hr
