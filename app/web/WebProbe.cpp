// A read-only look at the game for the browser test (tests/web/): what a player sees (which
// screen, where a button is drawn, what a label says, how many coins) and where the truck or
// the walking figure is, so the test can aim its touches the way a player aims a finger. It
// never changes the game. Called from the page as Module.hrPage.probe({...}).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/web/WebHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/level/Waypoints.h"
#include "packages/character/WalkingCharacter.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/vehicle/DriveButton.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {
namespace {

using nlohmann::json;

json Point(Vec2 p) {
    return json::array({p.x, p.y});
}

// The last four keys (rect, interactable, text, held) appear only when the object has the matching
// component, so a missing key means no such component, not a false or empty value. An unknown path
// gives found: false and nothing else.
json Object(Engine& engine, const std::string& path) {
    SceneObject* o = engine.scenes.Find(path);
    if (!o) return {{"found", false}};
    json j = {{"found", true},
              {"active", o->ActiveInHierarchy()},
              {"position", Point(o->WorldPosition())},
              {"rotation", o->WorldRotation()}};
    if (o->GetComponent<RectTransform>()) {
        const Rect r = RectOf(*o);
        j["rect"] = {r.x, r.y, r.w, r.h};
    }
    if (const Button* b = o->GetComponent<Button>()) j["interactable"] = b->interactable;
    if (const Text* t = o->GetComponent<Text>()) j["text"] = t->text;
    if (const DriveButton* d = o->GetComponent<DriveButton>()) j["held"] = d->Held();
    return j;
}

// The body the player moves now: the walking figure while it is out, else the truck.
json Body(Engine& engine) {
    const Scene* scene = engine.scenes.Active();
    if (!scene) return {{"kind", "none"}};
    WalkingCharacter* walker = nullptr;
    Vehicle* truck = nullptr;
    for (const auto& root : scene->Roots())
        root->ForEachDescendant([&](SceneObject& o) {
            // The first live match in root order wins; the null test keeps later ones from
            // replacing it.
            if (auto* w = o.GetComponent<WalkingCharacter>(); w && w->IsLive() && !walker) walker = w;
            if (auto* v = o.GetComponent<Vehicle>(); v && v->IsLive() && !truck) truck = v;
        });
    // Tested before the truck, so a live walker is reported even while a live truck is in the
    // scene.
    if (walker) {
        const SceneObject& o = walker->Object();
        return {{"kind", "walker"}, {"position", Point(o.WorldPosition())}, {"rotation", o.WorldRotation()}};
    }
    if (truck) {
        const SceneObject& o = truck->Object();
        return {{"kind", "truck"},
                {"position", Point(o.WorldPosition())},
                {"rotation", o.WorldRotation()},
                {"forward", Point(Rotate({0, 1}, o.WorldRotation()))},
                {"speed", truck->ForwardSpeed()},
                {"engine", truck->engineRunning}};
    }
    return {{"kind", "none"}};
}

// Where the minimap's route leads: the points the level means the player to pass, then there.
json Route(Engine& engine) {
    const Scene* scene = engine.scenes.Active();
    const MinimapRoute* route = scene ? scene->FindComponent<MinimapRoute>() : nullptr;
    SceneObject* target = route ? route->destinationPoint.Get() : nullptr;
    // With no active scene, no route or no destination, the reply is an empty points list without
    // a target key.
    if (!target) return {{"points", json::array()}};
    json points = json::array();
    if (const Waypoints* w = target->GetComponent<Waypoints>())
        for (const Handle<SceneObject>& h : w->points)
            if (const SceneObject* p = h.Get()) points.push_back(Point(p->WorldPosition()));
    // The destination comes last, after the waypoints whose handles still resolve. Three waypoints
    // with one gone give three points in all, and a target without Waypoints gives just its own.
    points.push_back(Point(target->WorldPosition()));
    return {{"target", target->Path()}, {"points", points}};
}

// Takes its samples by value because sorting must not reorder the game's own list. An empty list
// returns early, which keeps the mean from dividing by zero and back() from reading nothing.
json Summary(std::vector<double> v) {
    if (v.empty()) return {{"count", 0}};
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    // Picks a sample by rounding q * size down, without interpolating. With 10 samples, p50 is
    // index 5 (the sixth smallest) and p95 is 9.5, so index 9, the largest.
    const auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    return {{"count", v.size()},
            {"mean", sum / v.size()},
            {"p50", at(0.5)},
            {"p95", at(0.95)},
            {"max", v.back()}};
}

json Reply(WebGame& game, const json& q) {
    Engine& engine = game.GetEngine();
    const std::string what = q.value("q", "");
    if (what == "object") return Object(engine, q.value("path", ""));
    if (what == "body") return Body(engine);
    if (what == "route") return Route(engine);
    if (what == "timing") {
        WebGame::Timing& t = game.GetTiming();
        json j = {{"firstFrameMs", t.firstFrameMs},
                  {"mainMenuMs", t.mainMenuMs},
                  {"frameMs", Summary(t.frameMs)},
                  {"gapMs", Summary(t.gapMs)}};
        // Cleared only after the summaries in j are built, so this reply still covers the samples
        // it discards. The first-frame and main-menu times stay.
        if (q.value("reset", false)) {
            t.frameMs.clear();
            t.gapMs.clear();
        }
        return j;
    }
    // An empty or unknown q falls through to this general status.
    const Scene* scene = engine.scenes.Active();
    return {{"scene", scene ? scene->Name() : ""},
            {"coins", game.SaveInUse() ? 0 : PlayerPrefsManager::Coin()},
            {"saveInUse", game.SaveInUse()},
            {"timeScale", engine.clock.timeScale},
            {"opened", Platform::Current().OpenedUrls()}};
}

}  // namespace
}  // namespace hr

// The host must be the live game handed over through SetProbeHost. Parsing runs without
// exceptions, so malformed JSON yields a discarded value; that, like any non-object, is replaced
// by an empty object, because value() in Reply works only on objects. The text is kept in the game
// so the returned pointer outlives this call, but only until the next probe or the game's end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_probe(void* host, const char* query) {
    auto& game = *static_cast<hr::WebGame*>(host);
    const nlohmann::json q = nlohmann::json::parse(query, nullptr, false);
    game.ProbeReply() = hr::Reply(game, q.is_object() ? q : nlohmann::json::object()).dump();
    return game.ProbeReply().c_str();
}
