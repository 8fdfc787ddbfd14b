#pragma once
// A scene object: name, tag, active flag, transform, children and components. A scene owns its
// root objects; an object owns its children and components.
//
// An object knows its scene only through the link its scene keeps (which scene, whether it runs,
// and the engine that runs it), so that objects and components need nothing above them.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hr {

class Scene;
class FrameServices;

/// What the objects of a scene know of it. A scene owns one and keeps it current; its roots
/// point at it.
struct SceneLink {
    Scene* scene = nullptr;
    FrameServices* engine = nullptr;  // set when an engine makes the scene live
    bool live = false;
};

/// Local placement relative to the parent; world values follow the parent chain.
struct Transform {
    Vec2 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise
    Vec2 localScale{1, 1};
};

class SceneObject : public Trackable {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Shows or hides the object; components under it get OnEnable/OnDisable when the object is
    /// part of a running scene.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    SceneObject& AddChild(std::string childName) {
        return AddChild(std::make_unique<SceneObject>(std::move(childName)));
    }
    /// Finds a descendant by a relative path "A/B/C".
    SceneObject* Find(std::string_view relativePath) const;
    /// "/Root/Child": the path by which scene data and scripts name this object.
    std::string Path() const;
    Scene* GetScene() const;
    /// The engine that made this object's scene live; nullptr for an object in no scene, or in one
    /// no engine has run yet.
    FrameServices* Services() const;
    SceneObject& Root();

    Vec2 WorldPosition() const;
    float WorldRotation() const;
    Vec2 WorldScale() const;
    void SetWorldPosition(Vec2 p);
    void SetWorldRotation(float degrees);
    void SetWorldPositionAndRotation(Vec2 p, float degrees) {
        SetWorldPosition(p);
        SetWorldRotation(degrees);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component& AddComponent(std::unique_ptr<Component> c, std::string typeName = "");
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c), typeid(T).name());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class F>
    void ForEachDescendant(F&& f) {
        f(*this);
        for (auto& ch : children_) ch->ForEachDescendant(f);
    }

    /// True while the object belongs to a running scene (or survives scene changes).
    bool IsLive() const;
    /// Marks this object's root to survive scene changes: it moves to the persistent scene when
    /// its own scene is replaced.
    void MarkPersistent() { Root().persistent_ = true; }
    bool IsPersistent() const;

  private:
    friend class Scene;
    friend class Engine;
    void PropagateActivation(bool nowActive);

    bool activeSelf_ = true;
    bool persistent_ = false;  // meaningful on roots
    SceneObject* parent_ = nullptr;
    SceneLink* link_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace hr
