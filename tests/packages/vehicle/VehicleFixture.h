#pragma once
// A flat yard with a truck (and trailers on demand), driven through the engine's input map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehiclePackage.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

class VehicleYard {
  public:
    // The test's fresh session context has no active vehicle, no hook and arrow buttons.
    VehicleYard() {
        RegisterPhysicsComponents(engine.registry);
        RegisterVehicleComponents(engine.registry);
        world = &PhysicsWorld::Install(engine);
        engine.scenes.Replace(std::make_unique<Scene>("Yard"));
    }

    SceneObject& Inactive(const std::string& name, Vec2 pos, float rotation = 0) {
        auto obj = std::make_unique<SceneObject>(name);
        obj->transform.localPosition = pos;
        obj->transform.localRotation = rotation;
        obj->SetActive(false);
        return engine.scenes.Active()->AddRoot(std::move(obj));
    }
    /// A 6-tonne tractor unit, 2.5 by 6 metres, facing +y, switched on.
    Vehicle& Truck(const std::string& name = "Truck", Vec2 pos = {0, 0}, float rotation = 0) {
        SceneObject& o = Inactive(name, pos, rotation);
        o.AddComponent<Rigidbody>().mass = 6000;
        o.AddComponent<BoxCollider>().size = {2.5f, 6};
        Vehicle& v = o.AddComponent<Vehicle>();
        o.SetActive(true);
        return v;
    }
    /// An 8-tonne trailer, 2.5 by 9 metres; its kingpin 3 m ahead of its origin.
    Trailer& MakeTrailer(const std::string& name, Vec2 pos, float rotation = 0, bool active = true) {
        SceneObject& o = Inactive(name, pos, rotation);
        o.AddComponent<Rigidbody>().mass = 8000;
        o.AddComponent<BoxCollider>().size = {2.5f, 9};
        Trailer& t = o.AddComponent<Trailer>();
        o.SetActive(active);
        return t;
    }
    void Hold(Key k, double seconds) {
        engine.input.SetKey(k, true);
        engine.Frames(static_cast<int>(seconds * 60));
        engine.input.SetKey(k, false);
    }

    LogCapture log;
    Engine engine;
    PhysicsWorld* world = nullptr;
};

class VehicleTest : public ::testing::Test, public VehicleYard {};

}  // namespace hr
