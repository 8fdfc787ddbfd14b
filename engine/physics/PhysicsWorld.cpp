/*
 * Keeps a Box2D world and the scene objects in agreement and turns shape overlaps into enter and
 * exit calls. Advance cuts game time into equal steps; StepOnce copies object transforms into
 * bodies, steps Box2D, writes results back, then handles queued joints and triggers. Components
 * come in through the enable, disable and destroy calls, which keep body records, fixtures and the
 * components' own pointers in line. Game callbacks can call back into this class, so lists are
 * swapped out or looked up again around them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Box2dMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

using physics::FromB2;
using physics::kDegToRad;
using physics::kRadToDeg;
using physics::ToB2;

namespace {

// A kinematic body further than this from its object jumps there instead of sweeping through
// everything in between at the speed that would take.
constexpr float kTeleportDistance = 2.0f;

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Gathers the fixtures whose broad-phase boxes meet the queried box. Those boxes are padded, so a
// fixture found here may not touch; callers test the real shapes afterwards.
class CollectFixtures : public b2QueryCallback {
  public:
    explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

  private:
    std::vector<b2Fixture*>& out_;
};

Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// The Rigidbody a collider belongs to: on its object or the nearest ancestor, running.
Rigidbody* FindRigidbody(Collider& c) {
    // A Rigidbody that is not running is passed over and the search goes on upward, so switching
    // one off hands its colliders to the next one above.
    for (SceneObject* o = &c.Object(); o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>())
            if (rb->IsLive()) return rb;
    return nullptr;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* w = engine.services.Find<PhysicsWorld>()) return *w;
    return engine.services.Provide(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(engine)));
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    return engine.services.Find<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    hook_ = engine.AddFixedHook([this](double scaledDt) { Advance(scaledDt); });
}

// Clearing the pointers makes a collider that outlives the world skip it later instead of calling
// into freed memory. The engine must still exist, since the hook is removed through it.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : known_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* rb : knownBodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    engine_->RemoveHook(hook_);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Advance(double scaledDt) {
    // Time left over stays in accumulator_ for the next call: 0.04 s runs two steps and keeps
    // about 0.0067 s. Zero or negative time does nothing.
    if (scaledDt <= 0) return;
    accumulator_ += scaledDt;
    int steps = 0;
    // A little slack so that frames of exactly 1/60 s never skip a step to rounding.
    while (accumulator_ + 1e-9 >= kStepSeconds) {
        // Reached only when a ninth step is due: a 0.5 s frame is worth 30 steps, runs 8 and loses
        // the other 22.
        if (steps == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= kStepSeconds;
        StepOnce();
        ++steps;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

// Both passes go by index, because a listener may add others and make the vector reallocate. The
// size is taken afresh for AfterStep, so one added in BeforeStep already hears that.
void PhysicsWorld::StepOnce() {
    // Listeners added during a pass wait for the next one.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (listeners_[i]) listeners_[i]->BeforeStep(kStep);
    SyncBeforeStep();
    world_->Step(kStep, 8, 3);
    ++steps_;
    WriteAfterStep();
    const std::size_t m = listeners_.size();
    for (std::size_t i = 0; i < m; ++i)
        if (listeners_[i]) listeners_[i]->AfterStep(kStep);
    CreateQueuedJoints();
    UpdateTriggers();
    // Emptied slots are squeezed out only here, after both passes and the trigger callbacks, since
    // closing a gap earlier would shift entries under a running loop.
    if (listenersDirty_) {
        std::erase(listeners_, nullptr);
        listenersDirty_ = false;
    }
}

void PhysicsWorld::AddStepListener(StepListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void PhysicsWorld::RemoveStepListener(StepListener& l) {
    // Only cleared here: a step may be walking the list.
    for (auto& p : listeners_)
        if (p == &l) {
            p = nullptr;
            listenersDirty_ = true;
        }
}

void PhysicsWorld::SyncBeforeStep() {
    for (const auto& rec : bodies_) {
        SceneObject& o = *rec->object;
        const Vec2 p = o.WorldPosition();
        const float r = o.WorldRotation();
        const bool moved = p != rec->seenPosition || r != rec->seenRotation;
        b2Body* b = rec->body;
        switch (b->GetType()) {
            case b2_dynamicBody:
                // Game code placed the object (a spawn point, say): the body goes with it.
                if (moved) {
                    b->SetTransform(ToB2(p), r * kDegToRad);
                    b->SetAwake(true);
                }
                break;
            case b2_staticBody:
                if (moved) b->SetTransform(ToB2(p), r * kDegToRad);
                break;
            // Steered by velocity, so that Box2D sees the body moving and pushes what it meets. A
            // body 0.1 m behind its object gets 0.1 * 60 = 6 m/s and arrives in one step; with no
            // distance left the velocity becomes 0.
            case b2_kinematicBody: {
                const b2Vec2 d = ToB2(p) - b->GetPosition();
                if (d.LengthSquared() > kTeleportDistance * kTeleportDistance) {
                    b->SetTransform(ToB2(p), r * kDegToRad);
                    b->SetLinearVelocity(b2Vec2(0, 0));
                    b->SetAngularVelocity(0);
                } else {
                    // The shortest way round, so that 359 -> 1 degrees is a small turn.
                    const float turn = std::remainder(r * kDegToRad - b->GetAngle(), 2 * b2_pi);
                    b->SetLinearVelocity((1 / kStep) * d);
                    b->SetAngularVelocity(turn / kStep);
                }
                break;
            }
        }
        rec->seenPosition = p;
        rec->seenRotation = r;
    }
}

void PhysicsWorld::WriteAfterStep() {
    for (const auto& rec : bodies_) {
        b2Body* b = rec->body;
        if (b->GetType() != b2_dynamicBody || !b->IsAwake()) continue;
        SceneObject& o = *rec->object;
        o.SetWorldPositionAndRotation(FromB2(b->GetPosition()), b->GetAngle() * kRadToDeg);
        // Read back, so that rounding through a parent's transform is not taken for a move.
        rec->seenPosition = o.WorldPosition();
        rec->seenRotation = o.WorldRotation();
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies and colliders

PhysicsWorld::Body* PhysicsWorld::CreateBody(SceneObject& object, Rigidbody* rb) {
    // Records are held by unique_ptr so that their addresses stay fixed while bodies_ grows;
    // colliders, joints and Rigidbodies keep raw pointers to them.
    auto rec = std::make_unique<Body>();
    rec->rigidbody = rb;
    rec->object = &object;
    rec->seenPosition = object.WorldPosition();
    rec->seenRotation = object.WorldRotation();
    b2BodyDef d;
    d.type = rb ? ToB2(rb->EffectiveType()) : b2_staticBody;
    d.position = ToB2(rec->seenPosition);
    d.angle = rec->seenRotation * kDegToRad;
    if (rb) {
        d.linearDamping = std::max(rb->linearDamping, 0.0f);
        d.angularDamping = std::max(rb->angularDamping, 0.0f);
        d.fixedRotation = rb->fixedRotation;
    }
    d.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&d);
    bodies_.push_back(std::move(rec));
    return bodies_.back().get();
}

void PhysicsWorld::DestroyBody(Body* rec) {
    // Box2D destroys a body's joints along with the body, so the joint records must go first;
    // otherwise joints_ would keep pointers to freed joints.
    for (auto it = joints_.begin(); it != joints_.end();) {
        if (it->a == rec || it->b == rec) {
            world_->DestroyJoint(it->joint);
            it = joints_.erase(it);
        } else {
            ++it;
        }
    }
    world_->DestroyBody(rec->body);
    std::erase_if(bodies_, [rec](const auto& b) { return b.get() == rec; });
}

// Also called from AttachCollider, so a collider enabled before its Rigidbody still gets the right
// body. world_ is set once and outlives the body, which keeps rb from entering knownBodies_ twice.
void PhysicsWorld::EnsureBody(Rigidbody& rb) {
    if (rb.body_) return;
    if (!rb.world_) {
        rb.world_ = this;
        knownBodies_.push_back(&rb);
    }
    rb.body_ = CreateBody(rb.Object(), &rb);
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody& rb) {
    EnsureBody(rb);
    // Colliders below that were static, or on an ancestor's body, now move with this one.
    std::vector<Collider*> move;
    rb.Object().ForEachDescendant([&](SceneObject& o) {
        for (const auto& comp : o.Components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()))
                if (c->fixture_ && c->body_ != rb.body_ && FindRigidbody(*c) == &rb) move.push_back(c);
    });
    for (Collider* c : move) {
        DetachCollider(*c);
        AttachCollider(*c);
    }
    UpdateMass(rb);
}

// The list is filled before anything is detached, because DetachCollider removes entries from
// colliders_. Detaching has to come before DestroyBody, since it still uses the body record.
// Putting the returned colliders elsewhere is left to the caller.
std::vector<Collider*> PhysicsWorld::DestroyBodyOf(Rigidbody& rb) {
    std::vector<Collider*> on;
    if (!rb.body_) return on;
    for (Collider* c : colliders_)
        if (c->body_ == rb.body_) on.push_back(c);
    for (Collider* c : on) DetachCollider(*c);
    DestroyBody(rb.body_);
    rb.body_ = nullptr;
    return on;
}

// rb must no longer count as live at this point: AttachCollider would otherwise find it again and,
// through EnsureBody, make it a new body.
void PhysicsWorld::RigidbodyDisabled(Rigidbody& rb) {
    if (!rb.body_) return;
    const std::vector<Collider*> on = DestroyBodyOf(rb);
    // Colliders that stay on become static (or join an ancestor's body).
    for (Collider* c : on)
        if (c->IsLive()) AttachCollider(*c);
}

// Needs rb to have a body. Changing the type makes Box2D work out the mass anew from the fixtures,
// so the wanted mass has to be set again.
void PhysicsWorld::ApplyBodyType(Rigidbody& rb) {
    b2Body* b = rb.body_->body;
    const b2BodyType t = ToB2(rb.EffectiveType());
    if (b->GetType() == t) return;
    b->SetType(t);
    UpdateMass(rb);
}

// Box2D gets mass from area times density, while a Rigidbody states its total. Mass and inertia
// are therefore scaled by one factor: shapes of 2 kg on a body of mass 10 have their inertia
// multiplied by 5. A mass of 0 or less counts as 1.
void PhysicsWorld::UpdateMass(Rigidbody& rb) {
    b2Body* b = rb.body_->body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float target = rb.mass > 0 ? rb.mass : 1.0f;
    if (md.mass > 0) {
        md.I *= target / md.mass;
        md.mass = target;
    }
    b->SetMassData(&md);
}

void PhysicsWorld::ApplyCollisionGroup(Rigidbody& rb) {
    for (b2Fixture* f = rb.body_->body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = rb.collisionGroup;
        f->SetFilterData(filter);
    }
}

// Does nothing for a collider that already has a fixture, so moving one to another body takes
// DetachCollider first.
void PhysicsWorld::AttachCollider(Collider& c) {
    if (c.fixture_) return;
    Rigidbody* rb = FindRigidbody(c);
    Body* rec = nullptr;
    if (rb) {
        EnsureBody(*rb);
        rec = rb->body_;
    } else {
        rec = CreateBody(c.Object(), nullptr);
    }
    // Where the collider's object sits in the body's frame.
    const SceneObject& bo = *rec->object;
    const SceneObject& co = c.Object();
    Vec2 relPos;
    float relRot = 0;
    if (&bo != &co) {
        // The world difference is turned back by the body's rotation. With the body at (10, 0)
        // turned 180 degrees and the collider's object at (12, 0) unturned, relPos is (-2, 0) and
        // relRot -180. An offset of (1, 0) at scale (2, 1) then adds (-2, 0), for a centre of (-4,
        // 0).
        relPos = Rotate(co.WorldPosition() - bo.WorldPosition(), -bo.WorldRotation());
        relRot = co.WorldRotation() - bo.WorldRotation();
    }
    const Vec2 scale = co.WorldScale();
    const Vec2 centre = relPos + Rotate({c.offset.x * scale.x, c.offset.y * scale.y}, relRot);
    std::unique_ptr<b2Shape> shape = c.MakeShape(centre, relRot * kDegToRad, scale);

    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.isSensor = c.trigger;
    // Density 1 only sets how weight is spread over the shapes, by area; UpdateMass brings the
    // total to the Rigidbody's mass.
    fd.density = c.trigger ? 0.0f : 1.0f;  // a trigger adds no weight
    fd.friction = 0.3f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    fd.filter.groupIndex = rb ? rb->collisionGroup : std::int16_t{0};
    c.fixture_ = rec->body->CreateFixture(&fd);
    c.body_ = rec;
    colliders_.push_back(&c);
    if (rb) UpdateMass(*rb);
}

// A lone collider's static body goes with its only shape, while a Rigidbody's body stays. Overlaps
// are left alone, so a collider moved between bodies keeps each pair that the next step still
// finds.
void PhysicsWorld::DetachCollider(Collider& c) {
    if (!c.fixture_) return;
    Body* rec = c.body_;
    rec->body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    c.body_ = nullptr;
    EraseValue(colliders_, &c);
    if (!rec->rigidbody)
        DestroyBody(rec);
    else
        UpdateMass(*rec->rigidbody);
}

void PhysicsWorld::ColliderEnabled(Collider& c) {
    if (!c.world_) {
        c.world_ = this;
        known_.push_back(&c);
    }
    AttachCollider(c);
}

// Moves the pairs out without telling anyone; each caller decides whether their exits are queued,
// delivered or dropped.
void PhysicsWorld::EndOverlapsOf(const Collider& c, std::vector<Overlap>& out) {
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->first.first == c.serial_ || it->first.second == c.serial_) {
            out.push_back(std::move(it->second));
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
}

// Taking the pairs out of overlaps_ keeps UpdateTriggers from ending them a second time. A
// collider switched off and on between two steps gives the queued exit first, then a new enter if
// it still overlaps.
void PhysicsWorld::ColliderDisabled(Collider& c) {
    EndOverlapsOf(c, pendingExits_);
    DetachCollider(c);
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    // Its exits cannot wait: after this the collider is gone.
    std::vector<Overlap> now;
    EndOverlapsOf(c, now);
    for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
        if (it->key.first == c.serial_ || it->key.second == c.serial_) {
            now.push_back(std::move(*it));
            it = pendingExits_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Overlap& o : now) DeliverExit(o);
}

// Runs from the collider's destructor, so exits are dropped, not delivered: a callback would get
// an object that is half gone.
void PhysicsWorld::Forget(Collider& c) {
    DetachCollider(c);
    std::vector<Overlap> dropped;
    EndOverlapsOf(c, dropped);
    std::erase_if(pendingExits_,
                  [&c](const Overlap& o) { return o.key.first == c.serial_ || o.key.second == c.serial_; });
    EraseValue(known_, &c);
    c.world_ = nullptr;
}

void PhysicsWorld::Forget(Rigidbody& rb) {
    DestroyBodyOf(rb);
    EraseValue(knownBodies_, &rb);
    rb.world_ = nullptr;
}

Vec2 PhysicsWorld::SlideCircle(Vec2 from, Vec2 to, float radius, const Rigidbody* ignore) {
    // Works back from the target, pushing the circle out of each solid fixture it enters. The push
    // takes the shortest way out, so movement along a wall is kept.
    if (radius <= 0) return to;
    const b2Body* skip = ignore && ignore->body_ ? ignore->body_->body : nullptr;
    b2CircleShape circle;
    circle.m_radius = radius;
    // Distance from the circle's centre to a fixture's core shape, and the way out of it.
    auto probe = [&](b2Fixture* f, b2Vec2 centre, b2Vec2& away) {
        b2DistanceInput in;
        in.proxyA.Set(&circle, 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA.Set(centre, 0);
        in.transformB = f->GetBody()->GetTransform();
        // With radii off the circle is just its centre point, and the fixture is measured without
        // its m_radius, which the caller adds back as skin.
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        away = out.pointA - out.pointB;
        return out.distance;
    };
    b2Vec2 target = ToB2(to);
    const b2Vec2 start = ToB2(from);
    // Leaving one shape can lead into another, as in a corner, so the box is queried again around
    // the new target, up to four times.
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        scratchFixtures_.clear();
        CollectFixtures collect(scratchFixtures_);
        const float reach = radius + 2 * b2_polygonRadius;
        b2AABB box;
        box.lowerBound = target - b2Vec2(reach, reach);
        box.upperBound = target + b2Vec2(reach, reach);
        world_->QueryAABB(&collect, box);
        const std::vector<b2Fixture*> found = scratchFixtures_;
        for (b2Fixture* f : found) {
            if (f->IsSensor() || f->GetBody() == skip) continue;
            const float skin = f->GetShape()->m_radius;
            b2Vec2 away;
            const float d = probe(f, target, away);
            if (d >= radius + skin) continue;
            if (d < 1e-4f) {
                // The centre went into the shape: stay put, unless it started there too.
                b2Vec2 ignored;
                if (probe(f, start, ignored) < 1e-4f) continue;
                return from;
            }
            // away has length d, so this moves the circle by exactly the missing depth: radius 0.5
            // against a round fixture of radius 1 at d = 1.2 moves 0.3, to a distance of 1.5.
            target += ((radius + skin - d) / d) * away;
            pushed = true;
        }
        if (!pushed) break;
    }
    return FromB2(target);
}

std::size_t PhysicsWorld::BodyCount() const {
    return bodies_.size();
}

// ---------------------------------------------------------------------------------------------
// Joints

JointId PhysicsWorld::QueueRevoluteJoint(RevoluteJointDef def) {
    const JointId id = nextJoint_++;
    pendingJoints_.push_back({id, std::move(def)});
    return id;
}

bool PhysicsWorld::JointExists(JointId id) const {
    return std::any_of(joints_.begin(), joints_.end(), [id](const Joint& j) { return j.id == id; });
}

bool PhysicsWorld::JointPending(JointId id) const {
    return std::any_of(pendingJoints_.begin(), pendingJoints_.end(),
                       [id](const PendingJoint& j) { return j.id == id; });
}

void PhysicsWorld::DestroyJoint(JointId id) {
    std::erase_if(pendingJoints_, [id](const PendingJoint& j) { return j.id == id; });
    for (auto it = joints_.begin(); it != joints_.end(); ++it)
        if (it->id == id) {
            world_->DestroyJoint(it->joint);
            joints_.erase(it);
            return;
        }
}

float PhysicsWorld::JointAngle(JointId id) const {
    for (const Joint& j : joints_)
        if (j.id == id) return static_cast<b2RevoluteJoint*>(j.joint)->GetJointAngle() * kRadToDeg;
    return 0;
}

void PhysicsWorld::CreateQueuedJoints() {
    if (pendingJoints_.empty()) return;
    std::vector<PendingJoint> batch;
    // Swapped out first, so joints queued by an onCreated callback wait for the next step.
    batch.swap(pendingJoints_);
    std::vector<std::pair<JointId, std::function<void(JointId)>>> made;
    for (PendingJoint& pj : batch) {
        Rigidbody* a = pj.def.bodyA.Get();
        Rigidbody* b = pj.def.bodyB.Get();
        // Requests whose bodies are gone, or share one body, are dropped for good, not queued
        // again: JointPending and JointExists are both false afterwards.
        if (!a || !b || !a->body_ || !b->body_ || a->body_ == b->body_) continue;
        b2RevoluteJointDef d;
        d.bodyA = a->body_->body;
        d.bodyB = b->body_->body;
        d.localAnchorA = ToB2(pj.def.localAnchorA);
        d.localAnchorB = ToB2(pj.def.localAnchorB);
        d.referenceAngle = pj.def.referenceAngle * kDegToRad;
        d.enableLimit = pj.def.enableLimit;
        d.lowerAngle = std::min(pj.def.lowerAngle, pj.def.upperAngle) * kDegToRad;
        d.upperAngle = std::max(pj.def.lowerAngle, pj.def.upperAngle) * kDegToRad;
        d.collideConnected = pj.def.collideConnected;
        joints_.push_back({pj.id, world_->CreateJoint(&d), a->body_, b->body_});
        if (pj.def.onCreated) made.emplace_back(pj.id, std::move(pj.def.onCreated));
    }
    // Told once every joint of the batch is in place; a creator may undo its own.
    for (auto& [id, fn] : made)
        if (JointExists(id)) fn(id);
}

// ---------------------------------------------------------------------------------------------
// Triggers

void PhysicsWorld::FindOverlaps(std::vector<Found>& out) {
    out.clear();
    CollectFixtures collect(scratchFixtures_);
    for (Collider* t : colliders_) {
        if (!t->trigger || !t->fixture_) continue;
        b2Fixture* tf = t->fixture_;
        const b2Body* tb = tf->GetBody();
        scratchFixtures_.clear();
        // Boxes and circles have a single child shape, hence index 0. The stored box is padded, so
        // b2TestOverlap decides below.
        world_->QueryAABB(&collect, tf->GetAABB(0));
        for (b2Fixture* f : scratchFixtures_) {
            if (f->GetBody() == tb) continue;
            Collider* o = ColliderOf(f);
            if (!o || !o->body_) continue;
            // Two triggers meet from both sides; count the pair from the older one only.
            if (o->trigger && o->serial_ < t->serial_) continue;
            if (!t->body_->rigidbody && !o->body_->rigidbody) continue;
            if (!b2TestOverlap(tf->GetShape(), 0, f->GetShape(), 0, tb->GetTransform(),
                               f->GetBody()->GetTransform()))
                continue;
            if (t->serial_ < o->serial_)
                out.push_back({{t->serial_, o->serial_}, t, o});
            else
                out.push_back({{o->serial_, t->serial_}, o, t});
        }
    }
    // UpdateTriggers walks this list next to the ordered overlaps_ map, so the keys must rise with
    // no repeats.
    std::sort(out.begin(), out.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
        out.end());
}

// Merges the old pairs with the ones found now. With (1, 2) and (1, 5) known and (1, 2) and (2, 3)
// found, (1, 2) stays, (1, 5) exits and (2, 3) enters. overlaps_ is fully up to date before the
// first callback runs.
void PhysicsWorld::UpdateTriggers() {
    FindOverlaps(scratchFound_);
    // Exits that happened before this step (disabled colliders) go first.
    std::vector<Overlap> exits;
    exits.swap(pendingExits_);
    std::vector<PairKey> enters;
    auto it = overlaps_.begin();
    for (const Found& f : scratchFound_) {
        while (it != overlaps_.end() && it->first < f.key) {
            exits.push_back(std::move(it->second));
            it = overlaps_.erase(it);
        }
        if (it != overlaps_.end() && it->first == f.key) {
            ++it;
            continue;
        }
        Overlap o;
        o.key = f.key;
        o.a = f.a;
        o.b = f.b;
        it = std::next(overlaps_.emplace_hint(it, f.key, std::move(o)));
        enters.push_back(f.key);
    }
    while (it != overlaps_.end()) {
        exits.push_back(std::move(it->second));
        it = overlaps_.erase(it);
    }
    for (const Overlap& o : exits) DeliverExit(o);
    // Enters go by key, since an earlier callback may have removed the entry.
    for (const PairKey& k : enters) DeliverEnter(k);
    DrainPendingExits();
}

void PhysicsWorld::DrainPendingExits() {
    // Colliders switched off by the callbacks above; a few rounds, in case those callbacks
    // switch off more. Anything left waits for the next step.
    for (int round = 0; round < 4 && !pendingExits_.empty(); ++round) {
        std::vector<Overlap> batch;
        batch.swap(pendingExits_);
        for (const Overlap& o : batch) DeliverExit(o);
    }
}

// Goes through the components recorded by DeliverEnter, in the same order; one on b's object is
// given a. Callbacks can change the member lists, so callers pass overlaps from local vectors.
void PhysicsWorld::DeliverExit(const Overlap& o) {
    for (const auto& [onB, h] : o.heard) {
        Component* c = h.Get();
        Collider* other = onB ? o.a.Get() : o.b.Get();
        if (!c || !other || !c->IsLive()) continue;
        c->OnTriggerExit(*other);
    }
}

void PhysicsWorld::DeliverEnter(const PairKey& key) {
    auto found = overlaps_.find(key);
    if (found == overlaps_.end()) return;
    Collider* a = found->second.a.Get();
    Collider* b = found->second.b.Get();
    if (!a || !b) return;
    // Handles are taken before the first callback, as components may come and go during the loop.
    // Added ones do not hear this enter, and a destroyed one gives null and is skipped.
    std::vector<Handle<Component>> receivers[2];
    for (const auto& c : a->Object().Components()) receivers[0].emplace_back(c.get());
    for (const auto& c : b->Object().Components()) receivers[1].emplace_back(c.get());
    const Handle<Collider> colliders[2] = {a, b};
    for (int side = 0; side < 2; ++side) {
        for (const Handle<Component>& h : receivers[side]) {
            // A callback may have ended the pair or switched things off: look again each time.
            auto o = overlaps_.find(key);
            if (o == overlaps_.end()) return;
            Collider* other = colliders[1 - side].Get();
            Component* c = h.Get();
            if (!other || !colliders[side].Get()) return;
            if (!c || !c->IsLive()) continue;
            // Recorded before the call: if the callback disables or destroys a collider, the ended
            // pair already lists this component, so its exit can still reach it.
            o->second.heard.emplace_back(side == 1, h);
            c->OnTriggerEnter(*other);
        }
    }
}

}  // namespace hr
