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

/// The part of a scene that one file put there: the scene file itself, an included file or a
/// prefab instance. A relative path written in the file ("./Markers/Start", ".") starts at its
/// root, so the file reads the same wherever it is placed, and never reaches outside it.
struct FileScope {
    std::string file;                // as errors name it
    SceneObject* root = nullptr;     // the one object the file holds; null for a list of objects
    std::vector<SceneObject*> tops;  // for a list: the objects at its top (its includes' too)
    bool instance = false;           // a prefab instance (else the scene file or an included one)
};

/// A value that an override of a prefab instance wrote: its paths were written in the file
/// holding the override, so they start at that file's root, not the prefab's.
struct WrittenIn {
    std::string field;  // the field path the override set: "onEnter", "onClick[0].arg"
    const FileScope* scope;
};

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
    /// The innermost file around the object whose data is read: "./Label" starts at its root.
    const FileScope* scope = nullptr;
    /// What overrides wrote into the data read, later ones last (null for none).
    const std::vector<WrittenIn>* writtenIn = nullptr;
    /// The scenes of the build, when known: a field naming a scene must name one of them.
    const std::vector<std::string>* buildScenes = nullptr;
    /// The object whose component holds what is read (the caller of an event list's calls).
    SceneObject* owner = nullptr;
    /// The content folder, when known: a field naming a picture must name a file under its
    /// pictures/ folder.
    std::string contentDir;

    /// Records an error at the current place; returns false so readers can `return ctx.Error(..)`.
    bool Error(std::string message);
    /// Resolves "/Root/Child" in the scene being loaded, or "./Child" and "." from the root of
    /// the file the path is written in; records an error when there is none, when the path names
    /// more than one object or when it climbs out of its file ("../"). `at` is where the path
    /// stands in the data when that is not `field` (a call's argument, read at the call).
    SceneObject* FindObject(std::string_view path, std::string_view at = {});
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
        const FileScope* scope;
        const std::vector<WrittenIn>* writtenIn;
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
