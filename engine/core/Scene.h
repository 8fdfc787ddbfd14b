#pragma once
// A loaded scene: its name and root objects. It is live once an engine has activated it, and it
// knows that engine from then on (its objects reach it through the scene's link).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace hr {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) { link_.scene = this; }
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLive() const { return link_.live; }
    /// The engine that made this scene live; nullptr before.
    FrameServices* Engine() const { return link_.engine; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject& AddRoot(std::unique_ptr<SceneObject> obj);
    SceneObject& AddRoot(std::string name) { return AddRoot(std::make_unique<SceneObject>(std::move(name))); }
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& obj);
    /// Finds an object by its path "/Root/Child"; nullptr when there is none.
    SceneObject* Find(std::string_view path) const;

    template <class T>
    T* FindComponent() const {
        for (const auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    /// Makes the scene live under `engine`: every active object's components are created and
    /// enabled.
    void Activate(FrameServices& engine);
    /// Disables and destroys every object (called before the scene is deleted).
    void Shutdown();

  private:
    std::string name_;
    SceneLink link_;  // before the roots: they read it until the last of them is gone
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace hr
