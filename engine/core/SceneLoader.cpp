#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <variant>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Registry.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Which override of a prefab instance wrote into a component's data, so that an error in what
// it wrote names the instance and the key as well as the prefab's file.
struct OverrideNote {
    std::string container;  // the field path up to the member it set: "onClick[0]", "text"
    std::string text;       // " (the instance /Canvas/Card3 in scenes/Menu.json overrides \"...\")"
};

struct PendingFields {
    Component* component;
    const ComponentType* ctype;
    const json* data;  // the component's JSON object (kept alive by the loader's documents)
    std::string file, object, type;
    const FileScope* scope = nullptr;  // the innermost file around the object
    json* owned = nullptr;             // a copy of `data` that overrides have written into
    std::vector<OverrideNote> notes{};
    std::vector<WrittenIn> writtenIn{};  // where each override's values were written
};

// Where an object is built: the file its data is in, its parent and the innermost file's part.
struct Place {
    std::string file;
    std::string parentPath;  // "" for scene roots
    SceneObject* parent = nullptr;
    FileScope* scope = nullptr;
    int depth = 0;  // how many objects lie above what is built here
};

// An override key "Label/Text#2.onClick[0].arg": object path in the instance, component type
// (the n-th of that type on the object), field and the steps into its value.
struct OverrideKey {
    std::string object, type, field, head;
    std::size_t ordinal = 0;  // 0: the only one of its type
    std::vector<std::variant<std::size_t, std::string>> steps;
};

bool ParseOverrideKey(const std::string& key, OverrideKey& k) {
    const auto slash = key.rfind('/');
    k.object = slash == std::string::npos ? "" : key.substr(0, slash);
    const std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
    const auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    k.type = rest.substr(0, dot);
    if (const auto hash = k.type.find('#'); hash != std::string::npos) {
        const std::string n = k.type.substr(hash + 1);
        if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos) return false;
        k.ordinal = std::stoul(n);
        if (k.ordinal == 0) return false;
        k.type.resize(hash);
    }
    k.field = rest.substr(dot + 1);
    const auto headEnd = k.field.find_first_of(".[");
    k.head = k.field.substr(0, headEnd);
    if (k.head.empty()) return false;
    for (std::size_t i = k.head.size(); i < k.field.size();) {
        if (k.field[i] == '[') {
            const auto close = k.field.find(']', i);
            const std::string n = close == std::string::npos ? "" : k.field.substr(i + 1, close - i - 1);
            if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
                return false;
            k.steps.emplace_back(static_cast<std::size_t>(std::stoul(n)));
            i = close + 1;
        } else if (k.field[i] == '.') {
            const auto next = k.field.find_first_of(".[", i + 1);
            const std::string m =
                k.field.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
            if (m.empty()) return false;
            k.steps.emplace_back(m);
            i = next == std::string::npos ? k.field.size() : next;
        } else {
            return false;
        }
    }
    return true;
}

std::string Mebibytes(std::uintmax_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

// Whether `path` lies inside `root` (both already free of symlinks and dots).
bool Inside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

class Builder {
  public:
    Builder(const Registry& r, std::vector<LoadError>& errors, const std::string& contentDir,
            const std::string& sharedDir, const std::vector<std::string>* buildScenes)
        : registry_(r),
          errors_(errors),
          ctx_(r, errors),
          contentDir_(contentDir),
          sharedDir_(sharedDir),
          buildScenes_(buildScenes) {
        ctx_.contentDir = contentDir;
        ctx_.buildScenes = buildScenes;
    }

    /// The folder every file the content names must resolve into: the content folder, or the
    /// scene file's own folder when none is set.
    void SetRoot(const std::string& sceneFile) {
        std::error_code ec;
        const fs::path dir = !contentDir_.empty()                        ? fs::path(contentDir_)
                             : fs::path(sceneFile).parent_path().empty() ? fs::path(".")
                                                                         : fs::path(sceneFile).parent_path();
        root_ = fs::canonical(dir, ec);
        rootShown_ = dir.string();
        if (!sharedDir_.empty()) shared_ = fs::canonical(sharedDir_, ec);
        // A scene file that a program opens by a path outside the content folder (a test's own
        // scene over the game's prefabs) is its own choice; what that file names is held to the
        // rule like any other. One that lies in the folder must really be there.
        const fs::path here = fs::absolute(sceneFile, ec).lexically_normal();
        const fs::path folder = fs::absolute(dir, ec).lexically_normal();
        sceneChosen_ = !contentDir_.empty() && !Inside(here, folder);
    }

    /// Reads the scene file itself: it too must be a regular file inside the root, unless the
    /// program chose it from elsewhere.
    bool ReadScene(const std::string& file, json& out) {
        std::string real;
        if (sceneChosen_) {
            std::error_code ec;
            real = fs::canonical(file, ec).string();
            if (ec) {
                errors_.push_back({file, "", "", "", "cannot open the file", 0, 0});
                return false;
            }
        } else if (!Resolve(file, file, file, "", "", real)) {
            return false;
        }
        return ReadFile(file, real, out);
    }

    bool Parse(std::string_view text, const std::string& file, json& out) {
        JsonProblem problem;
        if (ReadJson(text, out, problem)) return true;
        errors_.push_back({file, "", "", "", problem.message, problem.line, problem.column});
        return false;
    }

    /// True once the expansion hit one of its bounds: nothing more is built, and the scene fails.
    bool Stopped() const { return stopped_; }

    /// Builds the objects of a list (with includes spliced in) under `at.parent`, or as scene roots.
    void BuildList(const json& list, const Place& at, Scene& scene) {
        for (const json& o : list) BuildObject(o, at, scene);
    }

    /// Builds the list a file holds (the scene file, or an included list) and keeps its top
    /// objects, those spliced in by its includes among them, where "./Name" looks for them.
    void BuildListOf(const json& list, const Place& at, Scene& scene, FileScope& own) {
        auto tops = [&]() -> const std::vector<std::unique_ptr<SceneObject>>& {
            return at.parent ? at.parent->Children() : scene.Roots();
        };
        const std::size_t first = tops().size();
        BuildList(list, at, scene);
        for (std::size_t i = first; i < tops().size(); ++i) own.tops.push_back(tops()[i].get());
    }

    /// A new part of the scene for `file`: what a relative path written in it starts from.
    FileScope* NewScope(const std::string& file, bool instance) {
        return scopes_.emplace_back(std::make_unique<FileScope>(FileScope{file, nullptr, {}, instance}))
            .get();
    }

    /// Builds one OBJECT (or splices an include, or places an instance) and returns the object
    /// made, if any. `rename` gives a file's root the name it is placed under; `own` says the
    /// object is the root of that file's part (an included file's or a prefab instance's).
    SceneObject* BuildObject(const json& o, const Place& place, Scene& scene,
                             const std::string* rename = nullptr, FileScope* own = nullptr) {
        if (stopped_) return nullptr;
        if (!o.is_object()) {
            errors_.push_back({place.file, place.parentPath.empty() ? "/" : place.parentPath, "", "",
                               "expected an object, got " + JsonKind(o)});
            return nullptr;
        }
        if (o.contains("include")) {
            Include(o, place, scene);
            return nullptr;
        }
        if (o.contains("instance")) return Instance(o, place, scene);
        std::string name = "Object";
        const bool named = o.contains("name") && o["name"].is_string();
        const std::string at = place.parentPath + "/" +
                               (rename  ? *rename
                                : named ? o["name"].get<std::string>()
                                        : "?");
        auto err = [&](std::string field, std::string msg) {
            errors_.push_back({place.file, at, "", std::move(field), std::move(msg)});
        };
        if (rename)
            name = *rename;
        else if (!named || !ValidName(o["name"].get<std::string>()))
            err("name", "an object needs a non-empty name without '/'");
        else
            name = o["name"].get<std::string>();
        if (place.depth >= SceneLimits::kMaxObjectDepth)
            return Stop(place.file, at,
                        "objects nest deeper than " + std::to_string(SceneLimits::kMaxObjectDepth) +
                            " levels (counting those of included files and prefabs)");
        if (++objects_ > SceneLimits::kMaxObjects)
            return Stop(place.file, at,
                        "the scene has more than " + std::to_string(SceneLimits::kMaxObjects) +
                            " objects once its includes and prefabs are expanded");
        auto obj = std::make_unique<SceneObject>(name);
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            if (k == "name" || k == "components" || k == "children") continue;
            if (!ApplyObjectKey(*obj, k, it.value(), place, at, err))
                err(k,
                    "unknown key (expected name, tag, active, position, rotation, scale, persistent, "
                    "components, children)");
        }
        SceneObject* self =
            place.parent ? &place.parent->AddChild(std::move(obj)) : &scene.AddRoot(std::move(obj));
        if (own) own->root = self;
        FileScope* scope = own ? own : place.scope;
        if (o.contains("components")) {
            const json& comps = o["components"];
            if (!comps.is_array())
                err("components", "expected a list of components");
            else
                for (const json& c : comps) BuildComponent(c, place.file, at, *self, scope);
        }
        if (o.contains("children")) {
            const json& ch = o["children"];
            if (!ch.is_array())
                err("children", "expected a list of objects");
            else
                BuildList(ch, Place{place.file, at, self, scope, place.depth + 1}, scene);
        }
        return self;
    }

    void Include(const json& o, const Place& place, Scene& scene) {
        const std::string where = place.parentPath.empty() ? "/" : place.parentPath;
        const bool renamed = o.contains("name");
        if (!o["include"].is_string() || o.size() != (renamed ? 2u : 1u)) {
            errors_.push_back({place.file, where, "", "include",
                               "expected { \"include\": \"relative/path.json\" } and nothing else but a "
                               "\"name\" for its root"});
            return;
        }
        std::string name;
        if (renamed) {
            if (!o["name"].is_string() || !ValidName(o["name"].get<std::string>())) {
                errors_.push_back({place.file, where, "", "name",
                                   "an included file's name must be non-empty and without '/'"});
                return;
            }
            name = o["name"].get<std::string>();
        }
        const std::string named = o["include"].get<std::string>();
        const std::string t = (fs::path(place.file).parent_path() / named).lexically_normal().string();
        std::string real;
        if (!Enter(named, t, place.file, where, "include", real)) return;
        const json* doc = Document(t, real);
        if (!doc) return;
        const json& d = *doc;
        includeStack_.push_back(real);
        FileScope* own = NewScope(t, false);
        const Place inner{t, place.parentPath, place.parent, own, place.depth};
        const bool list = d.is_object() && d.contains("objects") && d.size() == 1;
        if (renamed && (list || (d.is_object() && (d.contains("include") || d.contains("instance"))))) {
            errors_.push_back({place.file, where, "", "name",
                               "'" + named +
                                   "' holds no object of its own (a list, an include or an instance): only a "
                                   "file of one object can be placed under another name"});
        } else if (list) {
            if (d["objects"].is_array())
                BuildListOf(d["objects"], inner, scene, *own);
            else
                errors_.push_back({t, "", "", "objects", "expected a list of objects"});
        } else {
            BuildObject(d, inner, scene, renamed ? &name : nullptr, own);
        }
        includeStack_.pop_back();
    }

    /// Places a prefab: its root takes the instance's name and placement, then the overrides of
    /// "set" are written into the data of the components they name, where they are checked
    /// like any field when the fields are applied.
    SceneObject* Instance(const json& o, const Place& place, Scene& scene) {
        const std::string where = place.parentPath.empty() ? "/" : place.parentPath;
        auto err = [&](std::string field, std::string msg) {
            errors_.push_back({place.file, where, "", std::move(field), std::move(msg)});
            return nullptr;
        };
        if (!o["instance"].is_string())
            return err("instance", "expected the prefab's file, relative to the content folder");
        const std::string rel = o["instance"].get<std::string>();
        if (contentDir_.empty())
            return err("instance", "no content folder is known to find '" + rel + "' in");
        bool keysOk = true;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != "set" && it.key() != "name" && !IsPlacementKey(it.key()) &&
                it.key() != "instance") {
                err(it.key(),
                    "unknown key in an instance (expected instance, name, tag, active, position, rotation, "
                    "scale, persistent, set)");
                keysOk = false;
            }
        std::string name;
        if (o.contains("name")) {
            if (!o["name"].is_string() || !ValidName(o["name"].get<std::string>()))
                return err("name", "an instance's name must be non-empty and without '/'");
            name = o["name"].get<std::string>();
        }
        const json* set = o.contains("set") ? &o["set"] : nullptr;
        if (set && !set->is_object())
            return err("set", "expected { \"Object/Path/Type.field\": value, ... }, got " + JsonKind(*set));
        const std::string t = (fs::path(contentDir_) / rel).lexically_normal().string();
        std::string real;
        if (!Enter(rel, t, place.file, where, "instance", real)) return nullptr;
        const json* doc = Document(t, real);
        if (!doc) return nullptr;
        if (!doc->is_object() || doc->contains("objects") || doc->contains("include") ||
            doc->contains("instance")) {
            errors_.push_back({t, "", "", "",
                               "a prefab file holds one object ({ \"name\": ..., \"components\": "
                               "[...], \"children\": [...] })"});
            return nullptr;
        }
        if (name.empty() && !(doc->contains("name") && (*doc)["name"].is_string()))
            return err("name", "the prefab's root has no name; give the instance one");
        if (name.empty()) name = (*doc)["name"].get<std::string>();
        const std::size_t firstPending = pending_.size();
        includeStack_.push_back(real);
        FileScope* own = NewScope(t, true);
        SceneObject* root = BuildObject(
            *doc, Place{t, place.parentPath, place.parent, place.scope, place.depth}, scene, &name, own);
        includeStack_.pop_back();
        if (!root || !keysOk) return root;
        const std::string at = place.parentPath + "/" + name;
        auto rootErr = [&](std::string field, std::string msg) {
            errors_.push_back({place.file, at, "", std::move(field), std::move(msg)});
        };
        for (auto it = o.begin(); it != o.end(); ++it)
            if (IsPlacementKey(it.key())) ApplyObjectKey(*root, it.key(), it.value(), place, at, rootErr);
        if (set)
            for (auto it = set->begin(); it != set->end(); ++it)
                Override(it.key(), it.value(), *own, at, place.file, *place.scope, firstPending);
        return root;
    }

    void BuildComponent(const json& c, const std::string& file, const std::string& at, SceneObject& obj,
                        const FileScope* scope) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors_.push_back({file, at, "", "components", "a component needs a \"type\" name"});
            return;
        }
        const std::string type = c["type"].get<std::string>();
        const ComponentType* t = registry_.Find(type);
        if (!t || !t->placeable) {
            errors_.push_back({file, at, type, "",
                               t ? "'" + type + "' is a base type; place a type that derives from it"
                                 : "unknown component type '" + type + "'"});
            return;
        }
        if (++components_ > SceneLimits::kMaxComponents) {
            Stop(file, at,
                 "the scene has more than " + std::to_string(SceneLimits::kMaxComponents) +
                     " components once its includes and prefabs are expanded");
            return;
        }
        std::unique_ptr<Component> comp = t->create();
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                if (!c["enabled"].get<bool>()) comp->SetEnabled(false);
            } else {
                errors_.push_back({file, at, type, "enabled", "expected true or false"});
            }
        }
        Component& ref = obj.AddComponent(std::move(comp), type);
        pending_.push_back({&ref, t, &c, file, at, type, scope});
    }

    void ApplyFields() {
        for (PendingFields& p : pending_) {
            const ComponentType* t = p.ctype;
            ctx_.file = p.file;
            ctx_.object = p.object;
            ctx_.component = p.type;
            ctx_.scope = p.scope;
            ctx_.writtenIn = p.writtenIn.empty() ? nullptr : &p.writtenIn;
            ctx_.owner = &p.component->Object();
            const std::size_t first = errors_.size();
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                ctx_.field = it.key();
                const std::size_t before = errors_.size();
                const FieldInfo* f = t->FindField(it.key());
                if (!f)
                    ctx_.Error("unknown field");
                else
                    SetField(*f, *p.component, it.value(), ctx_);
                if (!p.notes.empty()) NoteOverrides(p, before);
            }
            if (buildScenes_) CheckScenes(p, *t, first);
            DeferFieldChecks(p, *t);
            // What the component needs of its object is news whatever its fields held.
            for (const auto& check : t->objectChecks) {
                ctx_.field.clear();
                check(*p.component, ctx_);
            }
            if (errors_.size() != first) continue;
            for (const auto& check : t->checks) {
                ctx_.field.clear();
                check(*p.component, ctx_);
            }
        }
    }

    LoadContext& Context() { return ctx_; }
    std::vector<std::unique_ptr<json>> docs_;

  private:
    static bool ValidName(const std::string& n) { return !n.empty() && n.find('/') == std::string::npos; }
    static bool IsPlacementKey(const std::string& k) {
        return k == "tag" || k == "active" || k == "position" || k == "rotation" || k == "scale" ||
               k == "persistent";
    }

    /// Applies one of an object's own keys (tag, active, placement, persistent); false when `k`
    /// is none of them.
    template <class Err>
    bool ApplyObjectKey(SceneObject& obj, const std::string& k, const json& v, const Place& place,
                        const std::string& at, Err& err) {
        if (k == "tag") {
            if (v.is_string())
                obj.tag = v.get<std::string>();
            else
                err("tag", "expected a string");
        } else if (k == "active") {
            if (v.is_boolean())
                obj.SetActive(v.get<bool>());
            else
                err("active", "expected true or false");
        } else if (k == "position" || k == "scale") {
            Vec2 p;
            ctx_.file = place.file;
            ctx_.object = at;
            ctx_.component.clear();
            ctx_.field = k;
            if (FieldCodec<Vec2>::Read(v, p, ctx_))
                (k == "position" ? obj.transform.localPosition : obj.transform.localScale) = p;
        } else if (k == "rotation") {
            ctx_.file = place.file;
            ctx_.object = at;
            ctx_.component.clear();
            ctx_.field = k;
            if (!v.is_number())
                err("rotation", "expected a number of degrees");
            else
                ReadReal(v, obj.transform.localRotation, ctx_);
        } else if (k == "persistent") {
            if (!v.is_boolean())
                err("persistent", "expected true or false");
            else if (place.parent)
                err("persistent", "only a root object can survive scene changes");
            else if (v.get<bool>())
                obj.MarkPersistent();
        } else {
            return false;
        }
        return true;
    }

    /// Records the error of a bound reached and stops the expansion; nullptr for the caller.
    SceneObject* Stop(const std::string& file, const std::string& where, std::string message) {
        if (!stopped_) errors_.push_back({file, where, "", "", std::move(message)});
        stopped_ = true;
        return nullptr;
    }

    /// Resolves `shown` (the file the content names as `named`, joined to where it is named) to
    /// its real path, which must lie inside the root. `namedIn`, `where` and `key` say where the
    /// name is written.
    bool Resolve(const std::string& named, const std::string& shown, const std::string& namedIn,
                 const std::string& where, const std::string& key, std::string& real) {
        std::error_code ec;
        const fs::path path = fs::canonical(shown, ec);
        if (ec) {
            errors_.push_back({shown, "", "", "", "cannot open the file", 0, 0});
            return false;
        }
        const bool inShared = !shared_.empty() && Inside(path, shared_);
        if ((root_.empty() || !Inside(path, root_)) && !inShared) {
            errors_.push_back({namedIn, where, "", key,
                               "'" + named + "' is outside the content folder " + rootShown_ +
                                   (path.string() != named ? " (it leads to " + path.string() + ")" : "")});
            return false;
        }
        real = path.string();
        return true;
    }

    /// The checks before a file is spliced in by `key` (include or instance): a bound on how many
    /// and how deep, the file inside the root, and no cycle (by real path, so a symlink loop is
    /// one too).
    bool Enter(const std::string& named, const std::string& shown, const std::string& file,
               const std::string& where, const char* key, std::string& real) {
        if (stopped_) return false;
        if (++placements_ > SceneLimits::kMaxPlacements) {
            Stop(file, where,
                 "the scene expands more than " + std::to_string(SceneLimits::kMaxPlacements) +
                     " includes and prefab instances");
            return false;
        }
        if (includeStack_.size() >= static_cast<std::size_t>(SceneLimits::kMaxFileDepth)) {
            Stop(file, where,
                 "files include one another (or place prefabs) more than " +
                     std::to_string(SceneLimits::kMaxFileDepth) + " deep");
            return false;
        }
        if (fs::path(named).is_absolute()) {
            errors_.push_back({file, where, "", key,
                               "'" + named + "' is an absolute path; name a file inside the content folder"});
            return false;
        }
        if (!Resolve(named, shown, file, where, key, real)) return false;
        for (const std::string& open : includeStack_)
            if (open == real) {
                errors_.push_back(
                    {file, where, "", key, std::string(key) + " cycle: '" + shown + "' includes itself"});
                return false;
            }
        return true;
    }

    /// Reads a regular file of at most the bound's size and parses it.
    bool ReadFile(const std::string& shown, const std::string& real, json& out) {
        std::error_code ec;
        if (!fs::is_regular_file(real, ec)) {
            errors_.push_back(
                {shown, "", "", "", "not a regular file (a scene is read from plain files only)"});
            return false;
        }
        const std::uintmax_t size = fs::file_size(real, ec);
        if (ec || size > SceneLimits::kMaxFileBytes) {
            errors_.push_back(
                {shown, "", "", "",
                 ec ? "cannot read the file" : "larger than " + Mebibytes(SceneLimits::kMaxFileBytes)});
            return false;
        }
        bytes_ += size;
        if (bytes_ > SceneLimits::kMaxSceneBytes) {
            Stop(shown, "", "the scene's files come to more than " + Mebibytes(SceneLimits::kMaxSceneBytes));
            return false;
        }
        std::ifstream in(real, std::ios::binary);
        std::string text(static_cast<std::size_t>(size), '\0');
        // A file that grew since its size was read is cut at that size; it fails as malformed.
        if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
            errors_.push_back({shown, "", "", "", "cannot open the file", 0, 0});
            return false;
        }
        return Parse(text, shown, out);
    }

    /// A file's document, read once however often it is included or placed; nullptr when it
    /// cannot be read.
    const json* Document(const std::string& shown, const std::string& real) {
        if (auto it = documents_.find(real); it != documents_.end()) return it->second;
        auto doc = std::make_unique<json>();
        const json* d = ReadFile(shown, real, *doc) ? docs_.emplace_back(std::move(doc)).get() : nullptr;
        documents_[real] = d;
        return d;
    }

    /// Writes one override of an instance into the data of the component it names. `writtenIn` is
    /// the part of the file holding the override: the paths in its value start there.
    void Override(const std::string& key, const json& value, const FileScope& instance, const std::string& at,
                  const std::string& file, const FileScope& writtenIn, std::size_t firstPending) {
        const std::string note = " (the instance " + at + " in " + file + " overrides \"" + key + "\")";
        OverrideKey k;
        std::string object = at;
        auto fail = [&](std::string component, std::string field, std::string msg) {
            errors_.push_back({file, object, std::move(component), std::move(field), msg + note});
        };
        if (!ParseOverrideKey(key, k))
            return fail(
                "", "set",
                "expected \"Type.field\" or \"Object/Path/Type.field\" (Type#2 for the second of a type; "
                "field[0].member to reach inside)");
        SceneObject* target = instance.root;
        if (!k.object.empty()) {
            ctx_.file = file;
            ctx_.object = at;
            ctx_.component.clear();
            ctx_.field = "set";
            ctx_.scope = &instance;  // the key's object path runs inside the instance
            ctx_.writtenIn = nullptr;
            const std::size_t before = errors_.size();
            target = ctx_.FindObject("./" + k.object);
            for (std::size_t i = before; i < errors_.size(); ++i) errors_[i].message += note;
            if (!target) return;
            object = at + "/" + k.object;
        }
        const ComponentType* type = registry_.Find(k.type);
        if (!type) return fail(k.type, "", "unknown component type '" + k.type + "'");
        std::vector<Component*> found;
        for (const auto& c : target->Components())
            if (registry_.TypeOf(*c) == type) found.push_back(c.get());
        if (found.empty()) return fail(k.type, "", "the object has no " + k.type);
        if (k.ordinal == 0 && found.size() > 1)
            return fail(k.type, "",
                        "the object has " + std::to_string(found.size()) + " " + k.type +
                            " components: name one as " + k.type + "#1.." + k.type + "#" +
                            std::to_string(found.size()));
        if (k.ordinal > found.size())
            return fail(k.type, "", "the object has only " + std::to_string(found.size()) + " " + k.type);
        Component* comp = found[k.ordinal == 0 ? 0 : k.ordinal - 1];
        if (k.head == "enabled" && k.steps.empty()) {
            if (!value.is_boolean()) return fail(k.type, "enabled", "expected true or false");
            comp->SetEnabled(value.get<bool>());
            return;
        }
        const FieldInfo* f = type->FindField(k.head);
        if (!f) return fail(k.type, k.field, "unknown field");
        if (f->readOnly)
            return fail(k.type, k.field, "the field is read-only: the game sets it (dumps show it)");
        PendingFields* p = nullptr;
        for (std::size_t i = firstPending; i < pending_.size() && !p; ++i)
            if (pending_[i].component == comp) p = &pending_[i];
        if (!p) return;
        if (!p->owned) {
            p->owned = docs_.emplace_back(std::make_unique<json>(*p->data)).get();
            p->data = p->owned;
        }
        // Only the last step may add a member; every step before it must be in the prefab.
        json* node = p->owned;
        std::string reached;
        const std::size_t count = k.steps.size() + 1;
        for (std::size_t i = 0; i < count; ++i) {
            const bool last = i + 1 == count;
            const auto step = i == 0 ? std::variant<std::size_t, std::string>(k.head) : k.steps[i - 1];
            if (const auto* index = std::get_if<std::size_t>(&step)) {
                if (!node->is_array() || *index >= node->size())
                    return fail(k.type, k.field,
                                "no element [" + std::to_string(*index) + "]: the prefab's " + reached +
                                    (node->is_array() ? " has " + std::to_string(node->size())
                                                      : std::string(" is not a list")));
                node = &(*node)[*index];
                reached += "[" + std::to_string(*index) + "]";
                continue;
            }
            const std::string& member = std::get<std::string>(step);
            if (!node->is_object())
                return fail(k.type, k.field, "the prefab's " + reached + " is not a record or a call");
            if (!last && !node->contains(member))
                return fail(k.type, k.field,
                            "the prefab gives " + (reached.empty() ? member : reached + "." + member) +
                                " no value to reach into; override it whole");
            node = &(*node)[member];
            reached += (reached.empty() ? "" : ".") + member;
        }
        *node = value;
        const bool member = !k.steps.empty() && std::holds_alternative<std::string>(k.steps.back());
        p->notes.push_back({member ? k.field.substr(0, k.field.rfind('.')) : k.field, note});
        p->writtenIn.push_back({k.field, &writtenIn});
    }

    /// Adds the override's note to the errors (since `before`) in what an override of `p` wrote.
    static bool Within(const std::string& field, const std::string& container) {
        return field.starts_with(container) &&
               (field.size() == container.size() || field[container.size()] == '.' ||
                field[container.size()] == '[');
    }
    void NoteOverrides(const PendingFields& p, std::size_t before) {
        for (std::size_t i = before; i < errors_.size(); ++i)
            for (auto n = p.notes.rbegin(); n != p.notes.rend(); ++n)
                if (Within(errors_[i].field, n->container)) {
                    errors_[i].message += n->text;
                    break;
                }
    }

    /// Every field that names a scene must name one of the build, whether data set it or it kept
    /// its default: a screen pointing at a missing scene would wait for it for ever.
    void CheckScenes(const PendingFields& p, const ComponentType& t, std::size_t first) {
        for (const FieldInfo& f : t.fields) {
            if (!f.namesScene) continue;
            bool failed = false;
            for (std::size_t i = first; i < errors_.size(); ++i)
                failed = failed || Within(errors_[i].field, f.name);
            if (failed) continue;
            ctx_.field = f.name;
            const json v = FieldValue(f, *p.component, registry_);
            const bool given = p.data->contains(f.name);
            if (!v.is_array()) {
                CheckSceneInBuild(v, given, ctx_);
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                LoadContext::FieldScope scope(ctx_, "[" + std::to_string(i) + "]");
                CheckSceneInBuild(v[i], given, ctx_);
            }
        }
    }

    /// Keeps the checks of the fields that have one, or hold records that may, to run once the
    /// whole scene is set: they may look at other objects. A value with an error of its own is
    /// passed over then (each record of a list on its own).
    void DeferFieldChecks(const PendingFields& p, const ComponentType& t) {
        for (const FieldInfo& f : t.fields) {
            if (!f.check && !f.records) continue;
            ctx_.field = f.name;
            ctx_.Defer([field = &f, c = Handle<Component>(p.component)](LoadContext& x) {
                const Component* comp = c.Get();
                return !comp || CheckFieldInScene(*field, *comp, x);
            });
        }
    }

    const Registry& registry_;
    std::vector<LoadError>& errors_;
    LoadContext ctx_;
    const std::string& contentDir_;
    const std::string& sharedDir_;
    const std::vector<std::string>* buildScenes_;
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<FileScope>> scopes_;  // one for each file placed, the scene's first
    std::vector<std::string> includeStack_;           // real paths of the files being spliced in
    std::map<std::string, const json*> documents_;
    fs::path root_;
    fs::path shared_;  // the game's own content, which files may lie in too
    std::string rootShown_;
    bool sceneChosen_ = false;
    std::size_t objects_ = 0, components_ = 0, placements_ = 0;
    std::uintmax_t bytes_ = 0;
    bool stopped_ = false;
};

std::unique_ptr<Scene> Load(const Registry& registry, const std::string* text, const std::string& file,
                            const std::string& name, std::vector<LoadError>& errors, const Scene* persistent,
                            const std::string& contentDir, const std::string& sharedDir,
                            const std::vector<std::string>* buildScenes) {
    const std::size_t before = errors.size();
    Builder b(registry, errors, contentDir, sharedDir, buildScenes);
    b.SetRoot(file);
    auto doc = std::make_unique<json>();
    const bool parsed = text ? b.Parse(*text, file, *doc) : b.ReadScene(file, *doc);
    if (!parsed) return nullptr;
    const json& d = *b.docs_.emplace_back(std::move(doc));
    auto scene = std::make_unique<Scene>(name);
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array()) {
        errors.push_back({file, "", "", "objects", "a scene file is { \"objects\": [ ... ] }"});
        return nullptr;
    }
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "objects") errors.push_back({file, "", "", it.key(), "unknown key in a scene file"});
    FileScope* sceneFile = b.NewScope(file, false);
    b.BuildListOf(d["objects"], Place{file, "", nullptr, sceneFile, 0}, *scene, *sceneFile);
    if (b.Stopped()) return nullptr;
    b.Context().scene = scene.get();
    b.Context().persistent = persistent;
    b.ApplyFields();
    b.Context().RunDeferred();  // the checks that look across the scene, now that it is whole
    if (errors.size() != before) return nullptr;
    return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& file, const std::string& name,
                                             std::vector<LoadError>& errors, const Scene* persistent) const {
    return Load(registry_, nullptr, file, name, errors, persistent, contentDir_, sharedDir_,
                checkScenes_ ? &buildScenes_ : nullptr);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& file,
                                             const std::string& name, std::vector<LoadError>& errors,
                                             const Scene* persistent) const {
    return Load(registry_, &text, file, name, errors, persistent, contentDir_, sharedDir_,
                checkScenes_ ? &buildScenes_ : nullptr);
}

}  // namespace hr
