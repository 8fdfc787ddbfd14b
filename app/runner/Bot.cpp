/*
 * Adds four phrases to the script language: three that steer the player to a target and one that
 * waits for an object's state. The three moving phrases share Go, which finds the target, checks
 * that a walker or truck can take input, builds a task and lets bot::Run step frames until it
 * ends. WaitUntil runs its own frame loop and polls the object between frames. Both block the
 * script until there is an outcome, and nothing is kept here between commands.
 */
#include "app/runner/Bot.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/BotDriving.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "packages/character/WalkingCharacter.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {
namespace {

enum class Mode { Walk, Drive, Reverse };

// The largest timeout a script line may ask for, in seconds; Timeout() hands it to the parser as
// the upper bound.
constexpr double kMaxTimeout = 3600;

struct Goal {
    std::string path;  // empty for the route
    // When unset, the task decides what counts as there: inside a trigger collider if the target
    // has an enabled one, otherwise within 0.5 m on foot or 2 m in the truck. Reversing to a
    // trailer then means coupling it.
    std::optional<float> within;
    double timeout = kBotTimeout;
};

// Keeps three significant digits, so 12.345 gives "12.3", while values from 1000 up turn to
// exponent form: 3600 gives "3.6e+03".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", s);
    return buf;
}

// Accepts absolute paths with no empty part: "/Yard/Gate" passes, while "/", "/Yard/" and
// "/Yard//Gate" do not.
bool IsPath(const std::string& s) {
    return s.size() >= 2 && s[0] == '/' && s.back() != '/' && s.find("//") == std::string::npos;
}

// The goal of a bot line: "to PATH|route [within METRES] [timeout SECONDS]", as read.
Goal GoalOf(const ScriptArgs& args) {
    Goal goal;
    if (args[0].text != "route") goal.path = args[0].text;
    // The indexes follow the order of the params in AddBotCommands, so a change there must be
    // matched here. An option left out keeps the default from Goal.
    if (args[1].given) goal.within = static_cast<float>(args[1].number);
    if (args[2].given) goal.timeout = args[2].number;
    return goal;
}

WalkingCharacter* LiveWalker(Engine& engine) {
    const Scene* scene = engine.scenes.Active();
    if (!scene) return nullptr;
    WalkingCharacter* found = nullptr;
    for (const auto& root : scene->Roots())
        root->ForEachDescendant([&](SceneObject& o) {
            // The visit cannot be stopped early, so later objects are skipped and the first live
            // walker wins.
            if (found) return;
            if (auto* w = o.GetComponent<WalkingCharacter>(); w && w->IsLive()) found = w;
        });
    return found;
}

// The object the goal names, or why there is none (`error` true when the script is wrong).
SceneObject* Target(Engine& engine, const Goal& goal, std::string& why, bool& error) {
    if (!goal.path.empty()) {
        SceneObject* o = engine.scenes.Find(goal.path);
        if (!o) {
            // A path that finds nothing counts as a mistake in the script. A missing route or
            // destination leaves `error` false, because that depends on the state of the level,
            // and is reported as a failed expectation.
            error = true;
            const Scene* s = engine.scenes.Active();
            why = "no object " + goal.path + " in scene " + (s ? s->Name() : std::string("(none)")) +
                  " or among the persistent objects";
        }
        return o;
    }
    const Scene* s = engine.scenes.Active();
    const MinimapRoute* route = s ? s->FindComponent<MinimapRoute>() : nullptr;
    if (!route) {
        why = "expected a minimap route to follow, got none in the scene";
        return nullptr;
    }
    SceneObject* o = route->destinationPoint.Get();
    if (!o) why = "expected the minimap route to point somewhere, got no destination";
    return o;
}

ScriptOutcome Go(Mode mode, const ScriptArgs& args, ScriptHost& host) {
    const Goal goal = GoalOf(args);
    const double dt = host.FrameTime();
    Engine* engine = host.GetEngine();
    if (!engine) return {ScriptOutcome::ScriptError, "no game is running"};
    std::string why;
    bool error = false;
    SceneObject* target = Target(*engine, goal, why, error);
    if (!target) return {error ? ScriptOutcome::ScriptError : ScriptOutcome::Failed, why};

    std::unique_ptr<bot::Task> task;
    if (mode == Mode::Walk) {
        WalkingCharacter* walker = LiveWalker(*engine);
        if (!walker)
            return {ScriptOutcome::Failed,
                    "expected a walking figure to walk, got none active (is the driver in the truck?)"};
        task = bot::Walk(*walker, *target, goal.within);
    } else {
        Vehicle* truck = Vehicle::ActivePlayerVehicle();
        if (!truck || !truck->IsLive())
            return {ScriptOutcome::Failed, "expected a truck to drive, got none (no active player vehicle)"};
        if (!truck->EngineRunning())
            return {ScriptOutcome::Failed,
                    "expected a truck to drive, got " + truck->Object().Path() + " with its engine off"};
        // A truck whose on-screen driving controls are hidden takes no input: nobody sits in it.
        if (!truck->Driven())
            return {ScriptOutcome::Failed, "expected a truck to drive, got " + truck->Object().Path() +
                                               " with nobody at the wheel (is the driver on foot?)"};
        task = mode == Mode::Drive ? bot::Drive(*truck, *target, goal.within)
                                   : bot::Reverse(*truck, *target, goal.within);
    }
    const std::string name = target->Path();
    // The task reads input and moves the game only through frames run in here, so this call
    // returns once the goal is reached, failed, timed out or the game quits.
    const bot::Outcome out = bot::Run(*engine, *task, dt, goal.timeout);
    const std::string aim = mode == Mode::Reverse && !goal.within && target->GetComponent<Trailer>()
                                ? "couple " + name
                                : "reach " + name;
    switch (out.kind) {
        case bot::Outcome::Reached:
            return {ScriptOutcome::Ok, out.report};
        case bot::Outcome::TimedOut:
            return {ScriptOutcome::Failed,
                    "expected to " + aim + " within " + Seconds(goal.timeout) + " s, got " + out.report};
        case bot::Outcome::Quit:
            return {ScriptOutcome::Failed,
                    "expected to " + aim + ", got the game quitting after " + Seconds(out.seconds) + " s"};
        case bot::Outcome::Failed:
            break;
    }
    // Only a task that gave up gets here; its report says why.
    return {ScriptOutcome::Failed, "expected to " + aim + ", got " + out.report};
}

struct Wait {
    std::string what, path;
    double timeout = kWaitTimeout;
};

// Whether `o` is what the wait waits for, and what it is now.
bool Holds(const Wait& w, const SceneObject& o, std::string& now) {
    const bool active = o.ActiveInHierarchy();
    // Needs an active object with an enabled Button whose flag is set. `now` names the first thing
    // lacking, though a disabled Button also reads "not interactable".
    if (w.what == "interactable") {
        const Button* b = o.GetComponent<Button>();
        const bool on = active && b && b->Enabled() && b->interactable;
        now = !active ? "not active" : !b ? "no Button" : on ? "interactable" : "not interactable";
        return on;
    }
    now = active ? "active" : "inactive";
    // One comparison serves both words: for "inactive" the right side is false, so it holds when
    // the object is not active.
    return active == (w.what == "active");
}

// The state is tested before the quit request and the time limit, so a condition that already
// holds succeeds without running a frame, and one that comes true on the last frame still counts.
ScriptOutcome WaitUntil(const ScriptArgs& args, ScriptHost& host) {
    Wait w;
    w.what = args[0].text;
    w.path = args[1].text;
    if (args[2].given) w.timeout = args[2].number;
    const double dt = host.FrameTime();
    Engine* engine = host.GetEngine();
    if (!engine) return {ScriptOutcome::ScriptError, "no game is running"};
    const double start = engine->clock.unscaledTime;
    std::string now;
    while (true) {
        // Looked up each frame: a scene change may bring the object.
        const SceneObject* o = engine->scenes.Find(w.path);
        if (o && Holds(w, *o, now))
            return {ScriptOutcome::Ok,
                    w.what + " after " + Seconds(engine->clock.unscaledTime - start) + " s"};
        // A missing object does not count as inactive: the wait goes on until it exists and is
        // inactive.
        if (!o) now = "no such object";
        if (Platform::Current().QuitRequested())
            return {ScriptOutcome::Failed, "expected " + w.path + " " + w.what + ", got the game quitting"};
        // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
        // just under 1, and a 1 s limit would otherwise run an extra frame.
        if (engine->clock.unscaledTime - start >= w.timeout - 1e-9)
            return {ScriptOutcome::Failed,
                    "expected " + w.path + " " + w.what + " within " + Seconds(w.timeout) + " s, got " + now};
        engine->Frame(dt);
    }
}

ScriptParam Timeout() {
    return ScriptParam::Number("SECONDS", 0.01, kMaxTimeout, "seconds").Option("timeout");
}

}  // namespace

void AddBotCommands(SessionContext& context) {
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    // The check returns an empty string to accept the word and the error text to refuse it.
    const ScriptParam target = ScriptParam::Custom("PATH|route", [](ScriptArg& a) {
        if (a.text == "route" || IsPath(a.text)) return std::string();
        return "'" + a.text +
               "' is not an object path (paths run from the scene root: /Levels/Level1/Yard) or route";
    });
    const ScriptParam within = ScriptParam::Number("METRES", 0.01, 1000, "metres").Option("within");
    const struct {
        const char* word;
        Mode mode;
    } goes[] = {{"walk to", Mode::Walk}, {"drive to", Mode::Drive}, {"reverse to", Mode::Reverse}};
    for (const auto& g : goes)
        commands.Add({.word = g.word,
                      .params = {target, within, Timeout()},
                      .run = [mode = g.mode](const ScriptArgs& args, ScriptHost& host) {
                          // The mode was captured by value because the `goes` table is gone by the
                          // time a script runs the command.
                          return Go(mode, args, host);
                      }});
    // WaitUntil reads these by position: the state word, the path, then the optional timeout.
    commands.Add({.word = "wait until",
                  .params = {ScriptParam::Choice({"active", "inactive", "interactable"}), ScriptParam::Path(),
                             Timeout()},
                  .run = WaitUntil});
}

}  // namespace hr
