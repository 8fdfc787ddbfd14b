#include "app/runner/BotDriving.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "game/level/Waypoints.h"
#include "packages/character/WalkingCharacter.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"

namespace hr::bot {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;

// How the bot drives: a careful driver who knows the truck, not a racer.
constexpr float kCruise = 12;             // m/s on an open road
constexpr float kCruiseWithTrailer = 8;   // m/s with a trailer behind
constexpr float kLateral = 3.5f;          // m/s^2 it lets the tyres take in a bend
constexpr float kBraking = 3;             // m/s^2 it plans to slow down with
constexpr float kArrival = 2;             // m/s as it comes into the target
constexpr float kStuckAfter = 1.0f;       // s pushing without moving
constexpr float kBackOff = 1.6f;          // s of backing off when stuck, at most
constexpr float kBackOffDistance = 2.5f;  // m of backing off, at most

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 Unit(Vec2 v) {
    const float l = v.Length();
    return l > 1e-6f ? v * (1 / l) : Vec2{0, 1};
}
// The angle from `from` to `to`, counter-clockwise positive, radians.
float AngleTo(Vec2 from, Vec2 to) {
    return std::atan2(Cross(from, to), Dot(from, to));
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

struct Controls {
    float throttle = 0, steer = 0, brake = 0;
};

void Apply(Engine& e, const Controls& c) {
    e.input.SetPadAxis(Control::Throttle, c.throttle);
    e.input.SetPadAxis(Control::Steer, c.steer);
    e.input.SetPadAxis(Control::Brake, c.brake);
}

const Collider* FirstTrigger(const SceneObject& obj) {
    for (const auto& c : obj.Components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->trigger && col->Enabled())
            return col;
    return nullptr;
}

// Where to head for: the middle of the target's zone, or the target itself.
Vec2 AimPoint(const SceneObject& obj) {
    const Collider* zone = FirstTrigger(obj);
    if (!zone) return obj.WorldPosition();
    const Vec2 s = obj.WorldScale();
    return obj.WorldPosition() + Rotate({zone->offset.x * s.x, zone->offset.y * s.y}, obj.WorldRotation());
}

// The road: a line through points, followed from its start; the end may move (a trailer).
class Road {
  public:
    struct Bend {
        float distance;  // metres along the road to it
        float angle;     // radians the road turns there
    };

    void Reset(std::vector<Vec2> points) {
        pts_.clear();
        for (const Vec2& p : points)
            if (pts_.empty() || (p - pts_.back()).Length() > 0.5f) pts_.push_back(p);
        if (pts_.size() == 1) pts_.push_back(pts_.back());
        seg_ = 0;
        t_ = 0;
    }
    void SetEnd(Vec2 end) { pts_.back() = end; }
    /// Goes from `from` by `via` before going on along the road.
    void Detour(Vec2 from, Vec2 via) {
        pts_.insert(pts_.begin() + static_cast<std::ptrdiff_t>(seg_) + 1, {from, via});
        ++seg_;
        t_ = 0;
    }

    Vec2 End() const { return pts_.back(); }

    /// Moves the progress to the point of the road nearest `p` (never back).
    void Follow(Vec2 p) {
        float best = 1e30f;
        std::size_t bestSeg = seg_;
        float bestT = t_;
        for (std::size_t k = seg_; k + 1 < pts_.size() && k <= seg_ + 2; ++k) {
            const Vec2 a = pts_[k], ab = pts_[k + 1] - a;
            const float len2 = std::max(Dot(ab, ab), 1e-6f);
            const float t = std::clamp(Dot(p - a, ab) / len2, k == seg_ ? t_ : 0.0f, 1.0f);
            const float d = (a + ab * t - p).Length();
            if (d <= best) {
                best = d;
                bestSeg = k;
                bestT = t;
            }
        }
        seg_ = bestSeg;
        t_ = bestT;
        // Past the end of a segment: on to the next.
        while (t_ >= 1 && seg_ + 2 < pts_.size()) {
            ++seg_;
            t_ = 0;
        }
    }
    /// The point `ahead` metres beyond the progress (the end at most).
    Vec2 Ahead(float ahead) const {
        std::size_t k = seg_;
        float t = t_;
        while (k + 1 < pts_.size()) {
            const Vec2 a = pts_[k], ab = pts_[k + 1] - a;
            const float len = ab.Length();
            const float left = (1 - t) * len;
            if (ahead <= left && len > 0) return a + ab * (t + ahead / len);
            ahead -= left;
            ++k;
            t = 0;
        }
        return pts_.back();
    }
    /// Metres along the road from the progress to the end.
    float Remaining() const {
        float r = (1 - t_) * (pts_[seg_ + 1] - pts_[seg_]).Length();
        for (std::size_t k = seg_ + 1; k + 1 < pts_.size(); ++k) r += (pts_[k + 1] - pts_[k]).Length();
        return r;
    }
    std::vector<Bend> Bends() const {
        std::vector<Bend> out;
        float d = (1 - t_) * (pts_[seg_ + 1] - pts_[seg_]).Length();
        for (std::size_t v = seg_ + 1; v + 1 < pts_.size(); ++v) {
            const float angle = std::fabs(AngleTo(pts_[v] - pts_[v - 1], pts_[v + 1] - pts_[v]));
            out.push_back({d, angle});
            d += (pts_[v + 1] - pts_[v]).Length();
        }
        return out;
    }

  private:
    std::vector<Vec2> pts_{{0, 0}, {0, 0}};
    std::size_t seg_ = 0;
    float t_ = 0;
};

// The steering limit the truck itself applies at `speed` (degrees): less the faster it goes.
float SteerLimit(const Vehicle& v, float speed) {
    float limit = v.maxSteerAngle;
    const float wheelbase = std::max(v.frontAxle - v.rearAxle, 0.1f);
    if (std::fabs(speed) > 0.1f)
        limit = std::min(limit, std::atan(wheelbase * v.grip * 0.85f / (speed * speed)) * kRadToDeg);
    return std::max(limit, 1.0f);
}

// Pure pursuit: the steering that puts the rear axle on an arc through `point`, going forward or
// backward. `curvature` gets the arc's (1/m), `angle` the bearing of the point (radians).
float SteerToward(const Vehicle& v, Vec2 point, bool reverse, float& curvature, float& angle) {
    const Rigidbody* rb = v.Body();
    const Vec2 fwd = rb->WorldVector({0, 1});
    const Vec2 heading = reverse ? fwd * -1 : fwd;
    const Vec2 d = point - rb->WorldPoint({0, v.rearAxle});
    angle = AngleTo(heading, d);
    const float dist = std::max(d.Length(), 1.0f);
    curvature = 2 * std::sin(angle) / dist;
    const float wheelbase = std::max(v.frontAxle - v.rearAxle, 0.1f);
    float wheel = std::atan(wheelbase * curvature) * kRadToDeg;        // left positive
    if (std::fabs(angle) > 1.75f) wheel = angle > 0 ? 90.0f : -90.0f;  // behind: full lock its way
    // Backing, the wheels turn the other way for the same side.
    const float steer = (reverse ? wheel : -wheel) / SteerLimit(v, v.ForwardSpeed());
    return std::clamp(steer, -1.0f, 1.0f);
}

// Throttle and brake that bring the forward speed to `target` (negative: backward).
Controls Hold(float speed, float target) {
    Controls c;
    const float err = target - speed;
    if (target >= 0) {
        if (speed < -0.3f) {
            c.brake = 1;  // still rolling back
        } else if (err > 0) {
            c.throttle = std::clamp(0.15f + 0.6f * err, 0.0f, 1.0f);
        } else if (err < -0.8f) {
            c.brake = std::clamp(-0.35f * err, 0.0f, 1.0f);
        } else {
            c.throttle = 0.05f;
        }
    } else {
        if (speed > 0.3f) {
            c.brake = 1;  // still rolling forward
        } else if (err < 0) {
            c.throttle = std::clamp(-0.2f + 0.6f * err, -1.0f, 0.0f);
        } else if (err > 0.6f) {
            c.brake = std::clamp(0.4f * err, 0.0f, 1.0f);
        } else {
            c.throttle = -0.05f;
        }
    }
    return c;
}

// Follows a road forward or backward, slowing for bends, turns and the arrival, and backs off
// (or pulls forward) with the wheels the other way when it pushes and does not move.
class Pilot {
  public:
    void Start(std::vector<Vec2> road, bool reverse) {
        road_.Reset(std::move(road));
        reverse_ = reverse;
        recovering_ = false;
        stuck_ = 0;
        blocks_ = 0;
    }
    Road& GetRoad() { return road_; }
    int Recoveries() const { return recoveries_; }

    /// The controls for this frame; `cap` bounds the speed (m/s, either way).
    Controls Step(const Vehicle& v, float dt, float cap) {
        const Rigidbody* rb = v.Body();
        const Vec2 rear = rb->WorldPoint({0, v.rearAxle});
        const float speed = v.ForwardSpeed();
        const float moving = reverse_ ? -speed : speed;  // along the way it goes
        if (recovering_) return Recover(v, rear, dt);

        road_.Follow(rear);
        const float lookahead = std::clamp((reverse_ ? 2.5f : 4.0f) + 0.5f * std::fabs(speed), 3.0f, 12.0f);
        float curvature = 0, angle = 0;
        Controls c;
        c.steer = SteerToward(v, road_.Ahead(lookahead), reverse_, curvature, angle);
        lastSteer_ = c.steer;

        float target = std::min(cap, v.CoupledTrailer() ? kCruiseWithTrailer : kCruise);
        if (std::fabs(curvature) > 1e-3f)
            target = std::min(target, std::sqrt(kLateral / std::fabs(curvature)));
        if (std::fabs(angle) > 0.8f) target = std::min(target, 3.0f);
        for (const Road::Bend& b : road_.Bends()) {
            const float radius = std::max(4.5f, 6.0f / (2 * std::max(std::sin(b.angle / 2), 0.05f)));
            const float corner = std::max(2.5f, std::sqrt(kLateral * radius));
            target = std::min(target, std::sqrt(corner * corner + 2 * kBraking * b.distance));
        }
        target = std::min(target, std::sqrt(kArrival * kArrival + 2 * kBraking * road_.Remaining()));
        target = std::max(target, 0.8f);
        const Controls speedControl = Hold(speed, reverse_ ? -target : target);
        c.throttle = speedControl.throttle;
        c.brake = speedControl.brake;

        // Near the end with the target off to the side, closer than the truck can turn: back
        // off and come at it again. Pushing without moving: back off, then go round to one
        // side, the target's first, then the other, further out each time.
        const bool pushing = std::fabs(c.throttle) > 0.3f && std::fabs(moving) < 0.4f;
        stuck_ = pushing ? stuck_ + dt : 0;
        const bool tooTight = !reverse_ && road_.Remaining() < 7 && std::fabs(angle) > 1.2f;
        if (stuck_ > kStuckAfter || tooTight) {
            recovering_ = true;
            blocked_ = !tooTight;
            if (blocked_ && ++blocks_ == 1) side_ = angle >= 0 ? 1.0f : -1.0f;
            recoverTime_ = 0;
            recoverFrom_ = rear;
            ++recoveries_;
            return Recover(v, rear, dt);
        }
        return c;
    }

  private:
    Controls Recover(const Vehicle& v, Vec2 rear, float dt) {
        recoverTime_ += dt;
        if (recoverTime_ > kBackOff || (rear - recoverFrom_).Length() > kBackOffDistance) {
            recovering_ = false;
            stuck_ = 0;
            if (blocked_) {
                const Vec2 fwd = v.Body()->WorldVector({0, 1});
                const Vec2 way = reverse_ ? fwd * -1 : fwd;
                const Vec2 left{-way.y, way.x};
                const float out = 5.0f + 3.0f * static_cast<float>((blocks_ - 1) / 2);
                road_.Detour(rear, rear + way * 7 + left * (side_ * out));
                side_ = -side_;
            }
        }
        Controls c;
        c.throttle = reverse_ ? 1.0f : -1.0f;
        // The wheels the other way round, so the nose swings towards where it wanted to go.
        c.steer = std::fabs(lastSteer_) < 0.2f ? 0.0f : (lastSteer_ > 0 ? -1.0f : 1.0f);
        return c;
    }

    Road road_;
    bool reverse_ = false;
    bool recovering_ = false;
    bool blocked_ = false;  // the recovery is from pushing against something
    int blocks_ = 0;
    float side_ = 1;  // the side of the next detour: 1 left, -1 right
    float stuck_ = 0;
    float recoverTime_ = 0;
    Vec2 recoverFrom_;
    float lastSteer_ = 0;
    int recoveries_ = 0;
};

std::string Recoveries(int n) {
    if (n == 0) return "";
    return ", backed off " + std::to_string(n) + (n == 1 ? " time" : " times");
}

std::string ViaText(std::size_t n) {
    if (n == 0) return "";
    return " via " + std::to_string(n) + (n == 1 ? " waypoint" : " waypoints");
}

// Common to the tasks: the time run, the distance covered, the failure's report.
class Timed : public Task {
  public:
    std::string Report() const override { return report_; }

  protected:
    // Called at the start of each step: `dt` is the frame run since the step before.
    void Tick(Vec2 p, double dt) {
        if (started_) time_ += dt;
        if (!started_) last_ = p;
        started_ = true;
        covered_ += (p - last_).Length();
        last_ = p;
    }
    // A zone that was never active on the way saw nothing: say so beside the arrival.
    void See(const SceneObject& target) { sawActive_ = sawActive_ || target.ActiveInHierarchy(); }
    std::string NotActive() const { return sawActive_ ? "" : " (it was not active)"; }
    State Fail(std::string why) {
        report_ = std::move(why);
        return State::Failed;
    }
    std::string report_;
    double time_ = 0;
    float covered_ = 0;
    bool started_ = false;
    bool sawActive_ = false;
    Vec2 last_;
};

class WalkTask : public Timed {
  public:
    WalkTask(WalkingCharacter& body, SceneObject& target, std::optional<float> within)
        : body_(&body), reach_{&target, within, 0.5f} {}

    State Step(Engine& e, double dt) override {
        WalkingCharacter* w = body_.Get();
        SceneObject* t = reach_.target.Get();
        if (!w || !w->IsLive()) return Fail("the walking figure is gone (or not active)");
        if (!t) return Fail("the target is gone");
        const Vec2 p = w->Object().WorldPosition();
        if (!started_) {
            points_ = Via(*t);
            waypoints_ = points_.size();
            points_.push_back(AimPoint(*t));
        }
        Tick(p, dt);
        See(*t);
        points_.back() = AimPoint(*t);
        const std::string gap =
            Fixed(reach_.Gap(p)) + " m from " + t->Path() + " after walking " + Fixed(covered_) + " m";
        report_ = gap;
        if (reach_.Holds(p)) {
            report_ =
                "reached " + t->Path() + NotActive() + ViaText(waypoints_) + " in " + Fixed(time_) + " s";
            return State::Reached;
        }
        while (next_ + 1 < points_.size() && (points_[next_] - p).Length() < 0.6f) ++next_;
        Vec2 dir = Unit(points_[next_] - p);

        // Held up (by a wall, say): step aside for a moment, one side and then the other.
        if ((p - checkFrom_).Length() > 0.3f) {
            checkFrom_ = p;
            checkTime_ = 0;
        }
        checkTime_ += static_cast<float>(e.clock.deltaTime);
        if (sidestep_ > 0) {
            sidestep_ -= static_cast<float>(e.clock.deltaTime);
            dir = Unit(Vec2{-dir.y, dir.x} * side_ + dir * 0.3f);
        } else if (checkTime_ > 0.6f) {
            sidestep_ = 0.5f + 0.25f * static_cast<float>(sidesteps_ % 4);
            side_ = -side_;
            ++sidesteps_;
            checkTime_ = 0;
        }
        Apply(e, {dir.y, dir.x, 0});
        return State::Going;
    }

  private:
    Handle<WalkingCharacter> body_;
    Reach reach_;
    std::vector<Vec2> points_;
    std::size_t next_ = 0, waypoints_ = 0;
    Vec2 checkFrom_;
    float checkTime_ = 0, sidestep_ = 0, side_ = 1;
    int sidesteps_ = 0;
};

// The truck, checked each frame.
const char* TruckProblem(const Vehicle* v) {
    if (!v || !v->IsLive()) return "the truck is gone (or not active)";
    const Rigidbody* rb = v->Body();
    if (!rb || !rb->HasBody()) return "the truck has no body in the physics world";
    return nullptr;
}

class DriveTask : public Timed {
  public:
    DriveTask(Vehicle& truck, SceneObject& target, std::optional<float> within, bool reverse)
        : truck_(&truck), reach_{&target, within, 2.0f}, reverse_(reverse) {}

    State Step(Engine& e, double dt) override {
        Vehicle* v = truck_.Get();
        SceneObject* t = reach_.target.Get();
        if (const char* why = TruckProblem(v)) return Fail(why);
        if (!t) return Fail("the target is gone");
        const Vec2 p = v->Object().WorldPosition();
        if (!started_) {
            std::vector<Vec2> road{v->Body()->WorldPoint({0, v->rearAxle})};
            const std::vector<Vec2> via = Via(*t);
            waypoints_ = via.size();
            road.insert(road.end(), via.begin(), via.end());
            road.push_back(AimPoint(*t));
            pilot_.Start(std::move(road), reverse_);
        }
        Tick(p, dt);
        See(*t);
        pilot_.GetRoad().SetEnd(AimPoint(*t));
        report_ = Fixed(reach_.Gap(p)) + " m from " + t->Path() + " after " + Fixed(covered_) + " m" +
                  Recoveries(pilot_.Recoveries());
        if (!halting_ && reach_.Holds(p)) halting_ = true;
        if (halting_) {
            Apply(e, {0, 0, 1});
            if (std::fabs(v->ForwardSpeed()) > 0.2f) return State::Going;
            report_ = "reached " + t->Path() + NotActive() + ViaText(waypoints_) + " in " + Fixed(time_) +
                      " s" + Recoveries(pilot_.Recoveries());
            return State::Reached;
        }
        Apply(e, pilot_.Step(*v, static_cast<float>(e.clock.deltaTime), reverse_ ? 3.0f : 1e9f));
        return State::Going;
    }

  private:
    Handle<Vehicle> truck_;
    Reach reach_;
    bool reverse_;
    Pilot pilot_;
    std::size_t waypoints_ = 0;
    bool halting_ = false;
};

// Backs the hitch under a trailer's kingpin: drives to a point in front of the trailer, facing
// the way it faces, stops, and backs straight along its axis until the coupling takes it.
class CoupleTask : public Timed {
  public:
    CoupleTask(Vehicle& truck, Trailer& trailer, std::optional<float> within)
        : truck_(&truck), trailer_(&trailer), within_(within) {}

    State Step(Engine& e, double dt) override {
        Vehicle* v = truck_.Get();
        Trailer* tr = trailer_.Get();
        if (const char* why = TruckProblem(v)) return Fail(why);
        if (!tr || !tr->IsLive()) return Fail("the trailer is gone (or not active)");
        const std::string name = tr->Object().Path();
        const Vec2 p = v->Object().WorldPosition();
        Tick(p, dt);
        const Vec2 pin = tr->KingpinPosition();
        const Vec2 axis = Unit(Rotate({0, 1}, tr->Object().WorldRotation()));  // the way it faces
        const Vec2 hitch = v->HitchPosition();
        const float gap = (hitch - pin).Length();
        report_ = "the hitch " + Fixed(gap) + " m from the kingpin of " + name + " after " + Fixed(covered_) +
                  " m, " + std::to_string(attempts_) + (attempts_ == 1 ? " try" : " tries") +
                  Recoveries(pilot_.Recoveries());
        const bool done = within_ ? gap <= *within_ : v->CoupledTrailer() == tr;
        if (done) phase_ = Phase::Halt;
        const float ahead = -v->hitchOffset.y;  // the truck's middle, ahead of its hitch
        const float dtGame = static_cast<float>(e.clock.deltaTime);
        switch (phase_) {
            case Phase::Halt:
                Apply(e, {0, 0, 1});
                if (!done || std::fabs(v->ForwardSpeed()) > 0.2f) return State::Going;
                report_ = (within_ ? "backed to " : "coupled ") + name + " in " + Fixed(time_) + " s" +
                          (attempts_ > 1 ? " at the " + Ordinal(attempts_) + " try" : "") +
                          Recoveries(pilot_.Recoveries());
                return State::Reached;
            case Phase::Start:
                ++attempts_;
                if (Lined(*v, pin, axis)) {
                    phase_ = Phase::Stop;
                } else {
                    // In front of the trailer, on its axis, then far enough on to straighten out.
                    std::vector<Vec2> road{v->Body()->WorldPoint({0, v->rearAxle})};
                    const std::vector<Vec2> via = Via(tr->Object());
                    road.insert(road.end(), via.begin(), via.end());
                    // Unless it is in front already and going the trailer's way, it passes just
                    // in front of the kingpin first.
                    const float s = Dot(p - pin, axis);
                    const bool along = Dot(v->Body()->WorldVector({0, 1}), axis) > 0.5f;
                    if (s < ahead + 4 || std::fabs(Cross(axis, p - pin)) > 2 || !along)
                        road.push_back(pin + axis * (ahead + 3));
                    stage_ = pin + axis * (ahead + stageLength_);
                    road.push_back(stage_);
                    pilot_.Start(std::move(road), false);
                    phase_ = Phase::Stage;
                }
                return Step(e, 0);
            case Phase::Stage:
                // There, or past it going the trailer's way.
                if ((p - stage_).Length() < 1.5f ||
                    (Dot(p - stage_, axis) > 0 && Dot(v->Body()->WorldVector({0, 1}), axis) > 0.8f)) {
                    phase_ = Phase::Stop;
                    return Step(e, 0);
                }
                Apply(e, pilot_.Step(*v, dtGame, 1e9f));
                return State::Going;
            case Phase::Stop:
                Apply(e, {0, 0, 1});
                if (std::fabs(v->ForwardSpeed()) > 0.15f) return State::Going;
                if (!Lined(*v, pin, axis)) {
                    // Not straight enough to back in: go round again, further out.
                    stageLength_ += 6;
                    phase_ = Phase::Start;
                    return State::Going;
                }
                // Backing along the axis, past the kingpin.
                pilot_.Start({hitch, pin - axis * 6}, true);
                phase_ = Phase::Back;
                return State::Going;
            case Phase::Back: {
                const float along = Dot(hitch - pin, axis);
                if (along < -1.0f || std::fabs(Cross(axis, hitch - pin)) > 2.5f) {
                    phase_ = Phase::Start;  // missed it: line up again
                    stageLength_ += 4;
                    return State::Going;
                }
                Apply(e, pilot_.Step(*v, dtGame, 0.6f + 0.35f * std::max(along, 0.0f)));
                return State::Going;
            }
        }
        return State::Going;
    }

  private:
    enum class Phase { Start, Stage, Stop, Back, Halt };

    static std::string Ordinal(int n) {
        return n == 2 ? "second" : n == 3 ? "third" : std::to_string(n) + "th";
    }
    // In front of the kingpin, facing the way the trailer faces, near its axis.
    bool Lined(const Vehicle& v, Vec2 pin, Vec2 axis) const {
        const Vec2 hitch = v.HitchPosition();
        const Vec2 fwd = v.Body()->WorldVector({0, 1});
        const float along = Dot(hitch - pin, axis);
        return along > 0.3f && along < stageLength_ + 8 && std::fabs(Cross(axis, hitch - pin)) < 1.2f &&
               std::fabs(AngleTo(axis, fwd)) < 0.35f;
    }

    Handle<Vehicle> truck_;
    Handle<Trailer> trailer_;
    std::optional<float> within_;
    Pilot pilot_;
    Phase phase_ = Phase::Start;
    Vec2 stage_;
    float stageLength_ = 12;
    int attempts_ = 0;
};

}  // namespace

bool InsideTrigger(const SceneObject& obj, Vec2 p) {
    const Vec2 s = obj.WorldScale();
    const Vec2 local = Rotate(p - obj.WorldPosition(), -obj.WorldRotation());
    for (const auto& c : obj.Components()) {
        const auto* col = dynamic_cast<const Collider*>(c.get());
        if (!col || !col->trigger || !col->Enabled()) continue;
        const Vec2 centre{col->offset.x * s.x, col->offset.y * s.y};
        const Vec2 d = local - centre;
        if (const auto* box = dynamic_cast<const BoxCollider*>(col)) {
            if (std::fabs(d.x) <= std::fabs(box->size.x * s.x) / 2 &&
                std::fabs(d.y) <= std::fabs(box->size.y * s.y) / 2)
                return true;
        } else if (const auto* circle = dynamic_cast<const CircleCollider*>(col)) {
            if (d.Length() <= std::fabs(circle->radius) * std::max(std::fabs(s.x), std::fabs(s.y)))
                return true;
        }
    }
    return false;
}

bool Reach::Holds(Vec2 p) const {
    const SceneObject* t = target.Get();
    if (!t) return false;
    if (within) return (p - t->WorldPosition()).Length() <= *within;
    if (FirstTrigger(*t)) return InsideTrigger(*t, p);
    return (p - t->WorldPosition()).Length() <= near;
}

float Reach::Gap(Vec2 p) const {
    const SceneObject* t = target.Get();
    if (!t || Holds(p)) return 0;
    const float d = (p - AimPoint(*t)).Length();
    return std::max(0.0f, d - (within ? *within : FirstTrigger(*t) ? 0 : near));
}

std::vector<Vec2> Via(const SceneObject& target) {
    std::vector<Vec2> out;
    if (const auto* w = target.GetComponent<Waypoints>())
        for (const Handle<SceneObject>& h : w->points)
            if (const SceneObject* o = h.Get()) out.push_back(o->WorldPosition());
    return out;
}

std::unique_ptr<Task> Walk(WalkingCharacter& body, SceneObject& target, std::optional<float> within) {
    return std::make_unique<WalkTask>(body, target, within);
}

std::unique_ptr<Task> Drive(Vehicle& truck, SceneObject& target, std::optional<float> within) {
    return std::make_unique<DriveTask>(truck, target, within, false);
}

std::unique_ptr<Task> Reverse(Vehicle& truck, SceneObject& target, std::optional<float> within) {
    if (auto* trailer = target.GetComponent<Trailer>())
        return std::make_unique<CoupleTask>(truck, *trailer, within);
    return std::make_unique<DriveTask>(truck, target, within, true);
}

Outcome Run(Engine& engine, Task& task, double dt, double timeout) {
    Outcome out;
    const double start = engine.clock.unscaledTime;
    auto finish = [&](Outcome::Kind kind) {
        Apply(engine, {});
        out.kind = kind;
        out.seconds = engine.clock.unscaledTime - start;
        out.report = task.Report();
        return out;
    };
    while (true) {
        if (Platform::Current().QuitRequested()) return finish(Outcome::Quit);
        switch (task.Step(engine, dt)) {
            case Task::State::Reached:
                return finish(Outcome::Reached);
            case Task::State::Failed:
                return finish(Outcome::Failed);
            case Task::State::Going:
                break;
        }
        if (engine.clock.unscaledTime - start >= timeout - 1e-9) return finish(Outcome::TimedOut);
        engine.Frame(dt);
    }
}

}  // namespace hr::bot
