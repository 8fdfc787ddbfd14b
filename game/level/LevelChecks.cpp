/*
 * Tests level data against the loaded scene and turns a mismatch into a load error that says what
 * is wrong. Each Check function takes the controller, one operation argument and the load context,
 * and returns true when the argument will do, otherwise the result of ctx.Error. Route targets go
 * through RouteTargetProblem, which looks for a canvas widget, then solid scenery, then an object
 * of another level, and returns the first reason found or an empty string.
 */
#include "game/level/LevelChecks.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "game/level/GameController.h"

namespace hr {
namespace {

// Rounds a panel size for the error message, so 319.6 is reported as 320.
std::string Units(float v) {
    return NumberText(static_cast<double>(std::round(v)));
}

bool OnCanvas(const SceneObject& o) {
    // The walk starts at the object itself and climbs to the root, so a plain child of a widget is
    // refused too.
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<RectTransform>() || p->GetComponent<Canvas>()) return true;
    return false;
}

// A wall or a building: solid, and on no body that moves.
bool SolidScenery(const SceneObject& o) {
    bool solid = false;
    for (const auto& c : o.Components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get())) {
            if (col->trigger) return false;  // it has a zone too
            solid = true;
        }
    if (!solid) return false;
    // The body may sit on a parent: a solid collider anywhere under a moving truck body is not
    // scenery.
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (const auto* rb = p->GetComponent<Rigidbody>(); rb && rb->bodyType != BodyType::Static)
            return false;
    return true;
}

// The index of the level whose object holds `o` (or is it); -1 for none.
int LevelOf(const GameController& gc, const SceneObject& o) {
    // Climbing from the object outward makes the nearest enclosing level object decide.
    for (const SceneObject* p = &o; p; p = p->Parent())
        for (std::size_t i = 0; i < gc.levelData.size(); ++i)
            if (gc.levelData[i].levelObject.Get() == p) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string RouteTargetProblem(const SceneObject& target, const SceneObject* from,
                               const GameController* levels) {
    const std::string path = target.Path();
    if (OnCanvas(target)) return path + " is a widget on a canvas, not a place in the world";
    if (SolidScenery(target))
        return path +
               " is solid scenery (a collider that is not a trigger, on no moving body): the player "
               "cannot get there; lead the route to a zone or a marker beside it";
    if (!levels || !from) return {};
    // An object under no level is taken as common to all levels and passes. Indices count from 0
    // but the message from 1: a target at index 2, laid from index 0, belongs to level 3 while
    // level 1 plays.
    const int there = LevelOf(*levels, target), here = LevelOf(*levels, *from);
    if (there < 0 || here < 0 || there == here) return {};
    const SceneObject* other = levels->levelData[static_cast<std::size_t>(there)].levelObject.Get();
    return path + " belongs to level " + std::to_string(there + 1) + " (" + other->Path() +
           "), so it is not there while level " + std::to_string(here + 1) + " plays";
}

bool CheckObjectiveFits(const GameController& gc, const ArgValue& objective, LoadContext& ctx) {
    const Text* label = gc.objectiveText.Get();
    // Without a label there is no panel to measure against, so the text passes.
    if (!label) return true;
    const std::string& text = std::get<std::string>(objective);
    const Rect r = RectOf(label->Object());
    if (textfit::Fits(text, label->fontSize, r.w, r.h)) return true;
    const int lines = textfit::LineCount(text, label->fontSize, r.w);
    const int room = textfit::LinesThatFit(label->fontSize, r.h);
    return ctx.Error("the objective \"" + text + "\" is too long for its panel: " + label->Object().Path() +
                     " (" + Units(r.w) + " x " + Units(r.h) + " at font size " +
                     std::to_string(label->fontSize) + ") shows " + std::to_string(room) +
                     (room == 1 ? " line" : " lines") + ", the text takes " + std::to_string(lines));
}

bool CheckTrailerIndex(const GameController& gc, const ArgValue& index, LoadContext& ctx) {
    // A negative index puts every trailer away, which a level may mean to do.
    const int i = std::get<int>(index);
    const std::size_t count = gc.trailers.size();
    // The reach is capped at four: with 6 trailers index 3 passes and 4 fails, with 2 trailers
    // index 2 fails, and with none only a negative index passes.
    const int spawnable = static_cast<int>(std::min<std::size_t>(count, 4));
    if (i < spawnable) return true;
    std::string reach = spawnable == 0 ? "none can be brought into play"
                        : count > 4    ? "only the first four (0..3) can be brought into play"
                                       : "SpwanTrailer brings in 0.." + std::to_string(spawnable - 1);
    return ctx.Error("trailer index " + std::to_string(i) +
                     " is outside the trailer list: the GameController on " + gc.Object().Path() + " lists " +
                     std::to_string(count) + (count == 1 ? " trailer" : " trailers") + ", " + reach);
}

bool CheckRouteDestination(const GameController& gc, const ArgValue& destination, LoadContext& ctx) {
    const SceneObject* target = std::get<Handle<SceneObject>>(destination).Get();
    if (!target) return true;  // clears the route
    // The context's owner is the object laying the route, so its level is the one compared with
    // the target's.
    const std::string why = RouteTargetProblem(*target, ctx.owner, &gc);
    return why.empty() || ctx.Error("the route's destination " + why);
}

}  // namespace hr
