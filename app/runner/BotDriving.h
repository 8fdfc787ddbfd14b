#pragma once
// What the runner's driver bot does, a frame at a time: it walks the figure, drives the truck and
// backs it under a trailer through the input map alone (the pad's throttle, steer and brake, as a
// game controller's stick and triggers would hold them), never by moving an object. So a level
// it finishes is a level a person can finish with the same controls.
//
// The road comes from the level: the target's Waypoints (points to pass, in order), then the
// target itself. Driving is pure pursuit of a point a few metres ahead on that road, slowed for
// the bends ahead and the turn it is making, and for the arrival; a truck that pushes and does
// not move backs off a little, wheels the other way, and tries again.
//
// Reach: a body has arrived when its position is inside the target's trigger collider (a zone),
// or within a few metres of a target without one (0.5 m walking, 2 m driving), or within the
// distance a command gives. Backing to a trailer ends when the truck has coupled it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Engine;
class Vehicle;
class WalkingCharacter;

namespace bot {

/// Where a body counts as arrived at `target`.
struct Reach {
    Handle<SceneObject> target;
    std::optional<float> within;  // metres; none: inside its trigger collider, else `near` of it
    float near = 2;

    bool Holds(Vec2 p) const;
    /// Metres from `p` to where it would hold (0 once it holds).
    float Gap(Vec2 p) const;
};

/// True when `p` lies inside an enabled trigger collider (box or circle) on `obj`.
bool InsideTrigger(const SceneObject& obj, Vec2 p);
/// The world positions of the points of the Waypoints on `target`, in order (none without one).
std::vector<Vec2> Via(const SceneObject& target);

class Task {
  public:
    enum class State { Going, Reached, Failed };
    virtual ~Task() = default;
    /// Sets the controls for the coming frame of `dt` seconds; once it is no longer Going, the
    /// controls are let go.
    virtual State Step(Engine& engine, double dt) = 0;
    /// What it came to, or (after a failure or a time-out) how far it got.
    virtual std::string Report() const = 0;
};

/// Walks the figure to `target` (through its waypoints).
std::unique_ptr<Task> Walk(WalkingCharacter& body, SceneObject& target, std::optional<float> within);
/// Drives the truck forward to `target` (through its waypoints) and stops there.
std::unique_ptr<Task> Drive(Vehicle& truck, SceneObject& target, std::optional<float> within);
/// Backs the truck to `target`. For a Trailer: lines up in front of it, backs the hitch under
/// its kingpin until they couple (or, with `within`, until the hitch is that close to it).
std::unique_ptr<Task> Reverse(Vehicle& truck, SceneObject& target, std::optional<float> within);

struct Outcome {
    enum Kind { Reached, Failed, TimedOut, Quit } kind = Failed;
    double seconds = 0;  // game time run, unscaled
    std::string report;
};
/// Runs `task` a frame of `dt` at a time until it ends, `timeout` seconds have run (the time a
/// paused game stands still counts too) or the game quits; the controls are let go at the end.
Outcome Run(Engine& engine, Task& task, double dt, double timeout);

}  // namespace bot
}  // namespace hr
