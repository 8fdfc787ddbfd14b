#pragma once
// Where a scene load is: which file, object, component and field is being read, and the list of
// errors found so far. Errors name all four, like a compiler's.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"

namespace hr {

class Component;
class Registry;

struct LoadError {
    std::string file;
    std::string object;     // "/Root/Child", empty for file-level errors
    std::string component;  // type name, empty for object-level errors
    std::string field;      // "onEnter[0].target", empty when not about a field
    std::string message;
    int line = 0, column = 0;  // for malformed JSON
    std::string ToString() const;
};

std::string JsonKind(const nlohmann::json& j);

class LoadContext {
  public:
    LoadContext(const Registry& registry, std::vector<LoadError>& errors)
        : registry_(registry), errors_(errors) {}

    std::string file;
    std::string object;
    std::string component;
    std::string field;
    Scene* scene = nullptr;             // the scene being loaded, for references
    const Scene* persistent = nullptr;  // objects that survive scene changes, also referable
    /// The root of the innermost prefab instance around what is read: "./Label" starts there.
    SceneObject* instanceRoot = nullptr;
    /// The scenes of the build, when known: a field naming a scene must name one of them.
    const std::vector<std::string>* buildScenes = nullptr;
    /// The object whose component holds what is read (the caller of an event list's calls).
    SceneObject* owner = nullptr;
    /// The content folder, when known: a field naming a picture must name a file under its
    /// pictures/ folder.
    std::string contentDir;

    /// Records an error at the current place; returns false so readers can `return ctx.Error(..)`.
    bool Error(std::string message);
    /// Resolves "/Root/Child" in the scene being loaded (or "./Child", "." from the instance
    /// root); records an error when there is none or when the path names more than one object.
    SceneObject* FindObject(std::string_view path);
    std::string TypeNameOf(std::type_index t) const;
    /// Keeps `check` to run once the whole scene is loaded (every field set), at the place it
    /// was asked for: its errors name the same file, object, component and field.
    void Defer(std::function<bool(LoadContext&)> check);
    /// Runs the kept checks in order (those they keep too) and forgets them.
    void RunDeferred();
    const Registry& GetRegistry() const { return registry_; }
    std::size_t ErrorCount() const { return errors_.size(); }
    /// Whether Error has recorded an error at the current place (file, object, component,
    /// field) or inside it ("rewards[2].sprite" is inside "rewards"): checks of the whole scene
    /// pass over a value that could not be read.
    bool HasErrorWithin() const;
    /// The first T in the scene being loaded (null for none), looked up once per load: checks
    /// across the scene ask for the same one (the level controller) for every piece of a level,
    /// and a scan each time would make a big scene's load quadratic. Ask once its objects exist.
    template <class T>
    const T* FindInScene() {
        if (!scene) return nullptr;
        const auto [it, fresh] = foundInScene_.try_emplace(std::type_index(typeid(T)), nullptr);
        if (fresh) it->second = scene->FindComponent<T>();
        return static_cast<const T*>(it->second);
    }

    /// Appends to the field path for the scope's life ("[2]", ".target").
    class FieldScope {
      public:
        FieldScope(LoadContext& ctx, const std::string& part) : ctx_(ctx), saved_(ctx.field.size()) {
            ctx.field += part;
        }
        ~FieldScope() { ctx_.field.resize(saved_); }
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

      private:
        LoadContext& ctx_;
        std::size_t saved_;
    };

  private:
    struct Deferred {
        std::string file, object, component, field;
        SceneObject* instanceRoot;
        SceneObject* owner;
        std::function<bool(LoadContext&)> check;
    };
    const Registry& registry_;
    std::vector<LoadError>& errors_;
    std::vector<Deferred> deferred_;
    std::unordered_map<std::type_index, const Component*> foundInScene_;
    // How many errors lie at or inside each place (file, object, component and a field or the
    // start of one), for HasErrorWithin without a scan of every error.
    std::unordered_map<std::string, int> errorsAt_;
};

}  // namespace hr
