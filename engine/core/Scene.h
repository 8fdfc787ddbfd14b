#pragma once
// A loaded scene: its name and root objects. It is live once the engine has activated it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace hr {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLive() const { return live_; }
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

    /// Makes the scene live: every active object's components are created and enabled.
    void Activate();
    /// Disables and destroys every object (called before the scene is deleted).
    void Shutdown();

  private:
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace hr
