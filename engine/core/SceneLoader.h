#pragma once
// Reads scene files (JSON) into scenes. Everything is resolved here: component types, fields,
// object references, event-list targets, operations and argument kinds. Every error is collected
// with its file, object path, component and field; a scene with errors is not returned.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// OBJECT:         { "name": "Zone", "tag": "Untagged", "active": true, "position": [x, y],
//                   "rotation": deg, "scale": [x, y], "components": [ { "type": "T", ... } ],
//                   "children": [ OBJECT, ... ] }
//              or { "include": "../levels/level01.json" }  (a file holding one OBJECT or
//                   { "objects": [...] }, spliced in place; relative to the including file)
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"

namespace hr {

class Registry;

class SceneLoader {
  public:
    explicit SceneLoader(const Registry& registry) : registry_(registry) {}

    /// Loads `file` as scene `name`. On any error returns nullptr and appends every error found.
    /// `persistent` (may be null) holds objects that references may also name.
    std::unique_ptr<Scene> LoadFile(const std::string& file, const std::string& name,
                                    std::vector<LoadError>& errors, const Scene* persistent = nullptr) const;
    /// Same, from text already in memory (`file` names it in errors).
    std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& file, const std::string& name,
                                    std::vector<LoadError>& errors, const Scene* persistent = nullptr) const;

  private:
    const Registry& registry_;
};

}  // namespace hr
