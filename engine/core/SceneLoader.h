#pragma once
// Reads scene files (JSON) into scenes. Everything is resolved here: component types, fields,
// object references, event-list targets, operations and argument kinds. Every error is collected
// with its file, object path, component and field; a scene with errors is not returned.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// OBJECT:         { "name": "Zone", "tag": "Untagged", "active": true, "position": [x, y],
//                   "rotation": deg, "scale": [x, y], "components": [ { "type": "T", ... } ],
//                   "children": [ OBJECT, ... ] }
//              or { "include": "../levels/level01.json", "name": "Level11" }  (a file holding one
//                   OBJECT, its root renamed if a name is given, or { "objects": [...] }, spliced in
//                   place; relative to the including file)
//              or { "instance": "prefabs/LevelCard.json", "name": "Card3", "position": [x, y],
//                   "set": { "Label/Text.text": "4", "Button.onClick[0].arg": 3 } }
//                   (a prefab: a file holding one OBJECT, relative to the content folder, placed
//                   with its root renamed and moved and chosen fields overridden)
//
// A relative path ("./Markers/Start", ".") starts at the root of the file it is written in (the
// scene file, an included file, a prefab instance) and never leaves it; the values of a "set"
// are written in the file that places the instance, so their paths start there.
//
// Every file the content names (the scene itself, includes, prefabs) must be a regular file
// inside the content folder once symlinks are followed, and what one scene expands to is
// bounded (SceneLimits), so that no content can make a load run without end or leave its folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"

namespace hr {

class Registry;

/// What one scene may expand to, counting every include and prefab instance. Each is far above
/// real content (a level nests a dozen objects deep, a scene has some thousands of objects); a
/// load that reaches one stops with one error naming it.
struct SceneLimits {
    static constexpr int kMaxObjectDepth = 100;                 // objects inside objects, across files
    static constexpr int kMaxFileDepth = 16;                    // files spliced into files
    static constexpr std::size_t kMaxObjects = 100'000;         // objects in the whole scene
    static constexpr std::size_t kMaxComponents = 200'000;      // components in the whole scene
    static constexpr std::size_t kMaxPlacements = 10'000;       // includes and instances expanded
    static constexpr std::uintmax_t kMaxFileBytes = 4 << 20;    // one file
    static constexpr std::uintmax_t kMaxSceneBytes = 64 << 20;  // every file of a scene together
};

class SceneLoader {
  public:
    explicit SceneLoader(const Registry& registry) : registry_(registry) {}

    /// The content folder, where prefab instances find their files ("prefabs/LevelCard.json").
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
    /// The game's own content folder, which files may also lie in: a small content folder (a
    /// test's fixture, say) may link to its prefabs, pictures and sounds. Anywhere else is refused.
    void SetSharedDir(std::string dir) { sharedDir_ = std::move(dir); }
    /// The scenes of the build: every field that names a scene must name one of them (its
    /// default included). Not checked when no list is given.
    void SetBuildScenes(std::vector<std::string> names) {
        buildScenes_ = std::move(names);
        checkScenes_ = true;
    }

    /// Loads `file` as scene `name`. On any error returns nullptr and appends every error found.
    /// `persistent` (may be null) holds objects that references may also name.
    std::unique_ptr<Scene> LoadFile(const std::string& file, const std::string& name,
                                    std::vector<LoadError>& errors, const Scene* persistent = nullptr) const;
    /// Same, from text already in memory (`file` names it in errors).
    std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& file, const std::string& name,
                                    std::vector<LoadError>& errors, const Scene* persistent = nullptr) const;

  private:
    const Registry& registry_;
    std::string contentDir_;
    std::string sharedDir_;
    std::vector<std::string> buildScenes_;
    bool checkScenes_ = false;
};

}  // namespace hr
