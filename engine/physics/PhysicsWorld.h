#pragma once
// The 2-D physics world of one engine, on Box2D: a service of that engine (engine.services), made
// and hooked into the engine's fixed step when the first body or collider is enabled, and ended
// with the engine, after its scenes. The world is seen from above, so there is no
// gravity. It steps at a fixed 1/60 s of accumulated game time (a time scale of 0 stops it),
// keeps bodies and scene objects in step, creates queued joints and delivers trigger enter/exit,
// always between Box2D steps: no game code runs inside a Box2D callback.
//
// One step, in order:
//   1. step listeners' BeforeStep (vehicles apply their forces, the walker moves);
//   2. kinematic and static bodies take their object's world transform; a dynamic body whose
//      object was moved by game code since the last step is moved there too;
//   3. the Box2D step;
//   4. dynamic bodies write their object's world transform;
//   5. step listeners' AfterStep;
//   6. queued joints are created and their creators told;
//   7. trigger exits, then enters, each list in a stable order (by the order in which the
//      colliders were made).
//
// Triggers. A trigger collider and another collider make a pair while their shapes overlap and at
// least one of the two is on a Rigidbody (of any kind: the walker's kinematic body and a static
// zone do pair). Enter and exit go to every running component (see Component::IsLive) on both
// objects, each given the other collider; for a pair, the components of the older collider's
// object hear it first. Each component that heard a pair's enter hears its exit once, and only
// those do.
//   - A collider disabled (or its object deactivated) while overlapping ends its pairs: the
//     exits are delivered after the next step (or at once, if it is destroyed first), to the
//     listeners that are still running.
//   - A collider destroyed while overlapping ends its pairs at once, while it still exists, so
//     nothing is ever handed a destroyed collider.
//   - A collider enabled inside another hears its enter after the next step.
// Overlaps are found after each step from the broad-phase, not from Box2D's contact callbacks:
// Box2D makes no contact between a kinematic and a static body, and a zone must see the walker.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace hr {

class Engine;
class SceneObject;
class Component;
class Collider;
class Rigidbody;

/// Something that runs once per physics step, outside the Box2D step. Register while enabled.
class StepListener {
  public:
    virtual ~StepListener() = default;
    /// Before the step: apply forces, move kinematic objects.
    virtual void BeforeStep(float /*dt*/) {}
    /// After the step, once dynamic objects have their new transforms.
    virtual void AfterStep(float /*dt*/) {}
};

/// Names a queued or created joint; 0 is none. Ids are never reused.
using JointId = std::uint64_t;

/// A hinge between two Rigidbodies at one point, with optional angle limits.
struct RevoluteJointDef {
    Handle<Rigidbody> bodyA, bodyB;
    Vec2 localAnchorA, localAnchorB;  // metres, in each body's own frame
    float referenceAngle = 0;         // degrees: angle of B minus angle of A that counts as 0
    bool enableLimit = false;
    float lowerAngle = 0, upperAngle = 0;  // degrees, relative to the reference angle
    bool collideConnected = false;
    /// Called right after the joint is made (between steps). Not called when it cannot be made.
    std::function<void(JointId)> onCreated;
};

class PhysicsWorld {
  public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr float kStep = static_cast<float>(kStepSeconds);
    /// A long frame runs at most this many steps; the rest of its time is dropped, so one slow
    /// frame cannot start a spiral of ever longer frames.
    static constexpr int kMaxStepsPerFrame = 8;

    /// The world of `engine`, made and hooked into its frame on first use.
    static PhysicsWorld& Install(Engine& engine);
    /// The world of `engine`; nullptr when it has none yet.
    static PhysicsWorld* Find(const Engine& engine);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds `scaledDt` of game time and runs the steps it completes (the engine calls this).
    void Advance(double scaledDt);
    /// Runs exactly one step now (tools and tests).
    void StepOnce();
    std::uint64_t StepCount() const { return steps_; }

    void AddStepListener(StepListener& l);
    void RemoveStepListener(StepListener& l);

    /// Queues a joint; it is made after the next step, if both bodies still exist then.
    JointId QueueRevoluteJoint(RevoluteJointDef def);
    /// True once the joint is made and until it or either body is destroyed.
    bool JointExists(JointId id) const;
    bool JointPending(JointId id) const;
    /// Removes a queued or made joint; unknown ids are ignored.
    void DestroyJoint(JointId id);
    /// Angle of B relative to A minus the reference angle, degrees; 0 for no joint.
    float JointAngle(JointId id) const;
    std::size_t JointCount() const { return joints_.size(); }

    /// Where a circle of `radius` moving from `from` to `to` ends up when solid colliders stop
    /// it; it slides along them. Triggers and the colliders on `ignore` are passed through. A
    /// circle that starts deep inside something is let out.
    Vec2 SlideCircle(Vec2 from, Vec2 to, float radius, const Rigidbody* ignore = nullptr);

    std::size_t BodyCount() const;
    /// Pairs overlapping now (after the last step).
    std::size_t OverlapCount() const { return overlaps_.size(); }

  private:
    friend class Rigidbody;
    friend class Collider;

    struct Body {
        b2Body* body = nullptr;
        Rigidbody* rigidbody = nullptr;  // null: the static body of a lone collider
        SceneObject* object = nullptr;   // whose transform the body follows or writes
        Vec2 seenPosition;               // the object's transform as last read or written
        float seenRotation = 0;
    };
    struct Joint {
        JointId id = 0;
        b2Joint* joint = nullptr;
        Body* a = nullptr;
        Body* b = nullptr;
    };
    struct PendingJoint {
        JointId id = 0;
        RevoluteJointDef def;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider serials, older first
    struct Overlap {
        PairKey key;
        Handle<Collider> a, b;  // a is the older collider
        // Components that heard enter, in order; false: on a's object, true: on b's.
        std::vector<std::pair<bool, Handle<Component>>> heard;
    };

    struct Found {
        PairKey key;
        Collider* a;
        Collider* b;
    };

    explicit PhysicsWorld(Engine& engine);

    // Bodies and fixtures; called by the components.
    Body* CreateBody(SceneObject& object, Rigidbody* rigidbody);
    void DestroyBody(Body* body);
    /// Destroys the body of `rb` and returns the colliders that were on it, now detached.
    std::vector<Collider*> DestroyBodyOf(Rigidbody& rb);
    void EnsureBody(Rigidbody& rb);
    void RigidbodyEnabled(Rigidbody& rb);
    void RigidbodyDisabled(Rigidbody& rb);
    void ApplyBodyType(Rigidbody& rb);
    void UpdateMass(Rigidbody& rb);
    void ApplyCollisionGroup(Rigidbody& rb);
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderDestroyed(Collider& c);
    void EndOverlapsOf(const Collider& c, std::vector<Overlap>& out);
    void Forget(Collider& c);
    void Forget(Rigidbody& rb);

    void SyncBeforeStep();
    void WriteAfterStep();
    void CreateQueuedJoints();
    void FindOverlaps(std::vector<Found>& out);
    void UpdateTriggers();
    void DeliverExit(const Overlap& o);
    void DeliverEnter(const PairKey& key);
    void DrainPendingExits();

    Engine* engine_;
    std::uint64_t hook_ = 0;  // the engine's fixed-step hook that advances this world
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Collider*> colliders_;  // those with a shape in the world
    std::vector<Collider*> known_;      // every collider that points at this world
    std::vector<Rigidbody*> knownBodies_;
    std::vector<StepListener*> listeners_;
    bool listenersDirty_ = false;
    std::vector<Joint> joints_;
    std::vector<PendingJoint> pendingJoints_;
    JointId nextJoint_ = 1;
    std::map<PairKey, Overlap> overlaps_;
    std::vector<Overlap> pendingExits_;
    std::vector<Found> scratchFound_;
    std::vector<b2Fixture*> scratchFixtures_;
    double accumulator_ = 0;
    std::uint64_t steps_ = 0;
};

}  // namespace hr
