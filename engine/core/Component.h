#pragma once
// Base of every behaviour placed on a scene object. The engine calls the virtual callbacks;
// components set their fields from scene data through the registry. A component reaches its
// engine (the clock, the timed sequences, input, the main-thread queue, the session's services)
// through its object: Engine(). Its life follows its object's, so the members that read the
// object are defined with the object's, in SceneObject.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace hr {

class SceneObject;
class Engine;
class FrameServices;
class Collider;  // engine/physics; only passed by reference here

class Component : public Trackable {
  public:
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    const std::string& TypeName() const { return typeName_; }

    /// The engine that runs this component's scene. Asking from an object in no scene that an
    /// engine runs (never added to one, or a scene still loading) is a mistake: the program
    /// stops with a message naming the object. Include engine/core/Engine.h to use it.
    hr::Engine& Engine() const;
    /// The same, or nullptr outside a running scene (a component that may outlive its engine).
    hr::Engine* FindEngine() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables this component alone; runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    /// True between OnEnable and OnDisable: the component is running and hears callbacks. Unlike
    /// IsActiveAndEnabled, false while its object is being destroyed or its scene shut down.
    bool IsLive() const { return live_; }
    /// True once OnCreate has run (the object was active in a live scene at least once).
    bool Created() const { return created_; }

    template <class T>
    T* GetComponent() const;

    /// Adopts a started sequence; it is destroyed when this component's object is deactivated.
    void StartSequence(Sequence seq);
    void StopAllSequences();
    std::size_t RunningSequences() const;
    /// Calls `fn` after `seconds` of game time (0: next frame), as a sequence of this component.
    void Invoke(std::function<void()> fn, double seconds);

    // Callbacks, in the order the engine runs them over a component's life.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

  private:
    friend class SceneObject;
    friend class hr::Engine;
    void Activate();    // object became active in hierarchy
    void Deactivate();  // object became inactive in hierarchy
    void GoLive(FrameServices& frame);
    void LeaveLive();

    SceneObject* object_ = nullptr;
    FrameServices* frame_ = nullptr;  // whose update list and scheduler hold this component's entries
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // in the engine's update list
    std::uint32_t updateSlot_ = 0;
    std::vector<std::uint64_t> sequences_;
};

}  // namespace hr
