#pragma once
// An engine with the physics components registered, its world installed and an empty live
// scene. Objects are built inactive, filled in, then switched on, the way a scene load does it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

/// Writes "<object> enter|exit <other object>" for every trigger callback it hears.
class TriggerLog : public Component {
  public:
    std::vector<std::string>* lines = nullptr;
    std::function<void(Collider&)> onEnter;  // runs after the line is written
    void OnTriggerEnter(Collider& other) override {
        lines->push_back(Object().name + " enter " + other.Object().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        lines->push_back(Object().name + " exit " + other.Object().name);
    }
};

class PhysicsScene {
  public:
    PhysicsScene() {
        RegisterPhysicsComponents(engine.registry);
        world = &PhysicsWorld::Install(engine);
        engine.scenes.Replace(std::make_unique<Scene>("Test"));
    }

    Scene& Live() { return *engine.scenes.Active(); }

    /// A new root object at `pos`, inactive until `build` has filled it in.
    SceneObject& Make(const std::string& name, Vec2 pos,
                      const std::function<void(SceneObject&)>& build = {}) {
        auto obj = std::make_unique<SceneObject>(name);
        obj->transform.localPosition = pos;
        obj->SetActive(false);
        SceneObject& o = Live().AddRoot(std::move(obj));
        if (build) build(o);
        o.SetActive(true);
        return o;
    }
    /// A static trigger box with a TriggerLog.
    SceneObject& Zone(const std::string& name, Vec2 pos, Vec2 size = {2, 2}) {
        return Make(name, pos, [&](SceneObject& o) {
            auto& box = o.AddComponent<BoxCollider>();
            box.size = size;
            box.trigger = true;
            o.AddComponent<TriggerLog>().lines = &lines;
        });
    }
    /// A kinematic circle with a TriggerLog, moved by setting its object's position.
    SceneObject& Mover(const std::string& name, Vec2 pos) {
        return Make(name, pos, [&](SceneObject& o) {
            o.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
            o.AddComponent<CircleCollider>().radius = 0.5f;
            o.AddComponent<TriggerLog>().lines = &lines;
        });
    }
    SceneObject& DynamicBox(const std::string& name, Vec2 pos, float mass = 1) {
        return Make(name, pos, [&](SceneObject& o) {
            o.AddComponent<Rigidbody>().mass = mass;
            o.AddComponent<BoxCollider>();
        });
    }

    LogCapture log;
    std::vector<std::string> lines;  // before the engine, which may still call into it as it goes
    Engine engine;
    PhysicsWorld* world = nullptr;
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

}  // namespace hr
