#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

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
    SceneObject* instanceRoot = nullptr;  // the innermost prefab instance around the object
    json* owned = nullptr;                // a copy of `data` that overrides have written into
    std::vector<OverrideNote> notes{};
};

// Where an object is built: the file its data is in, its parent and the innermost instance.
struct Place {
    std::string file;
    std::string parentPath;  // "" for scene roots
    SceneObject* parent = nullptr;
    SceneObject* instanceRoot = nullptr;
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

class Builder {
  public:
    Builder(const Registry& r, std::vector<LoadError>& errors, const std::string& contentDir,
            const std::vector<std::string>* buildScenes)
        : registry_(r), errors_(errors), ctx_(r, errors), contentDir_(contentDir), buildScenes_(buildScenes) {
        ctx_.contentDir = contentDir;
    }

    bool ReadFile(const std::string& file, json& out) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors_.push_back({file, "", "", "", "cannot open the file", 0, 0});
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        return Parse(ss.str(), file, out);
    }

    bool Parse(const std::string& text, const std::string& file, json& out) {
        try {
            out = json::parse(text);
            return true;
        } catch (const json::parse_error& e) {
            // Turn the byte offset into line:column, the way an editor shows it.
            int line = 1, col = 1;
            const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
            for (std::size_t i = 0; i < end; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    col = 1;
                } else {
                    ++col;
                }
            }
            std::string msg = e.what();
            if (auto p = msg.find("parse error"); p != std::string::npos) msg = msg.substr(p);
            errors_.push_back({file, "", "", "", "malformed JSON: " + msg, line, col});
            return false;
        }
    }

    /// Builds the objects of a list (with includes spliced in) under `at.parent`, or as scene roots.
    void BuildList(const json& list, const Place& at, Scene& scene) {
        for (const json& o : list) BuildObject(o, at, scene);
    }

    /// Builds one OBJECT (or splices an include, or places an instance) and returns the object
    /// made, if any. `rename` gives an instance root its instance's name; `instanceRoot` says the
    /// object is the root of a prefab instance.
    SceneObject* BuildObject(const json& o, const Place& place, Scene& scene,
                             const std::string* rename = nullptr, bool instanceRoot = false) {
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
        SceneObject* root = instanceRoot ? self : place.instanceRoot;
        if (o.contains("components")) {
            const json& comps = o["components"];
            if (!comps.is_array())
                err("components", "expected a list of components");
            else
                for (const json& c : comps) BuildComponent(c, place.file, at, *self, root);
        }
        if (o.contains("children")) {
            const json& ch = o["children"];
            if (!ch.is_array())
                err("children", "expected a list of objects");
            else
                BuildList(ch, Place{place.file, at, self, root}, scene);
        }
        return self;
    }

    void Include(const json& o, const Place& place, Scene& scene) {
        const std::string where = place.parentPath.empty() ? "/" : place.parentPath;
        if (!o["include"].is_string() || o.size() != 1) {
            errors_.push_back({place.file, where, "", "include",
                               "expected { \"include\": \"relative/path.json\" } and nothing else"});
            return;
        }
        const fs::path target =
            (fs::path(place.file).parent_path() / o["include"].get<std::string>()).lexically_normal();
        const std::string t = target.string();
        if (InCycle(t, place.file, where, "include")) return;
        auto doc = std::make_unique<json>();
        if (!ReadFile(t, *doc)) return;
        const json& d = *docs_.emplace_back(std::move(doc));
        includeStack_.push_back(t);
        const Place inner{t, place.parentPath, place.parent, place.instanceRoot};
        if (d.is_object() && d.contains("objects") && d.size() == 1) {
            if (d["objects"].is_array())
                BuildList(d["objects"], inner, scene);
            else
                errors_.push_back({t, "", "", "objects", "expected a list of objects"});
        } else {
            BuildObject(d, inner, scene);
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
        if (InCycle(t, place.file, where, "instance")) return nullptr;
        const json* doc = Prefab(t);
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
        includeStack_.push_back(t);
        SceneObject* root = BuildObject(*doc, Place{t, place.parentPath, place.parent, place.instanceRoot},
                                        scene, &name, true);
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
                Override(it.key(), it.value(), *root, at, place.file, firstPending);
        return root;
    }

    void BuildComponent(const json& c, const std::string& file, const std::string& at, SceneObject& obj,
                        SceneObject* instanceRoot) {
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
        std::unique_ptr<Component> comp = t->create();
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                if (!c["enabled"].get<bool>()) comp->SetEnabled(false);
            } else {
                errors_.push_back({file, at, type, "enabled", "expected true or false"});
            }
        }
        Component& ref = obj.AddComponent(std::move(comp), type);
        pending_.push_back({&ref, t, &c, file, at, type, instanceRoot});
    }

    void ApplyFields() {
        for (PendingFields& p : pending_) {
            const ComponentType* t = p.ctype;
            ctx_.file = p.file;
            ctx_.object = p.object;
            ctx_.component = p.type;
            ctx_.instanceRoot = p.instanceRoot;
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
            DeferFieldChecks(p, *t, first);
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
            if (v.is_number())
                obj.transform.localRotation = v.get<float>();
            else
                err("rotation", "expected a number of degrees");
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

    bool InCycle(const std::string& target, const std::string& file, const std::string& where,
                 const char* key) {
        for (const std::string& open : includeStack_)
            if (open == target) {
                errors_.push_back(
                    {file, where, "", key, std::string(key) + " cycle: '" + target + "' includes itself"});
                return true;
            }
        return false;
    }

    /// A prefab's document, read once however often it is placed; nullptr when it cannot be read.
    const json* Prefab(const std::string& file) {
        if (auto it = prefabs_.find(file); it != prefabs_.end()) return it->second;
        auto doc = std::make_unique<json>();
        const json* d = ReadFile(file, *doc) ? docs_.emplace_back(std::move(doc)).get() : nullptr;
        prefabs_[file] = d;
        return d;
    }

    /// Writes one override of an instance into the data of the component it names.
    void Override(const std::string& key, const json& value, SceneObject& root, const std::string& at,
                  const std::string& file, std::size_t firstPending) {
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
        SceneObject* target = &root;
        if (!k.object.empty()) {
            ctx_.file = file;
            ctx_.object = at;
            ctx_.component.clear();
            ctx_.field = "set";
            ctx_.instanceRoot = &root;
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
            const json v = f.get(*p.component);
            const bool given = p.data->contains(f.name);
            auto check = [&](const json& e) {
                const std::string name = e.is_string() ? e.get<std::string>() : e.dump();
                if (std::find(buildScenes_->begin(), buildScenes_->end(), name) != buildScenes_->end())
                    return;
                std::string all;
                for (const std::string& s : *buildScenes_) all += (all.empty() ? "" : ", ") + s;
                ctx_.Error(
                    "scene '" + name + "' is not in the build (build.json lists " + all + ")" +
                    (given ? "" : "; the field is left at its default, so set it to a scene of the build"));
            };
            if (!v.is_array()) {
                check(v);
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                LoadContext::FieldScope scope(ctx_, "[" + std::to_string(i) + "]");
                check(v[i]);
            }
        }
    }

    /// Keeps the checks of the fields that have one (and no error of their own yet), to run once
    /// the whole scene is set: they may look at other objects.
    void DeferFieldChecks(const PendingFields& p, const ComponentType& t, std::size_t first) {
        for (const FieldInfo& f : t.fields) {
            if (!f.check) continue;
            bool failed = false;
            for (std::size_t i = first; i < errors_.size(); ++i)
                failed = failed || Within(errors_[i].field, f.name);
            if (failed) continue;
            ctx_.field = f.name;
            ctx_.Defer([check = f.check, c = Handle<Component>(p.component)](LoadContext& x) {
                const Component* comp = c.Get();
                return !comp || check(*comp, x);
            });
        }
    }

    const Registry& registry_;
    std::vector<LoadError>& errors_;
    LoadContext ctx_;
    const std::string& contentDir_;
    const std::vector<std::string>* buildScenes_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> includeStack_;
    std::map<std::string, const json*> prefabs_;
};

std::unique_ptr<Scene> Load(const Registry& registry, const std::string* text, const std::string& file,
                            const std::string& name, std::vector<LoadError>& errors, const Scene* persistent,
                            const std::string& contentDir, const std::vector<std::string>* buildScenes) {
    const std::size_t before = errors.size();
    Builder b(registry, errors, contentDir, buildScenes);
    auto doc = std::make_unique<json>();
    const bool parsed = text ? b.Parse(*text, file, *doc) : b.ReadFile(file, *doc);
    if (!parsed) return nullptr;
    const json& d = *b.docs_.emplace_back(std::move(doc));
    auto scene = std::make_unique<Scene>(name);
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array()) {
        errors.push_back({file, "", "", "objects", "a scene file is { \"objects\": [ ... ] }"});
        return nullptr;
    }
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "objects") errors.push_back({file, "", "", it.key(), "unknown key in a scene file"});
    b.BuildList(d["objects"], Place{file, "", nullptr, nullptr}, *scene);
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
    return Load(registry_, nullptr, file, name, errors, persistent, contentDir_,
                checkScenes_ ? &buildScenes_ : nullptr);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& file,
                                             const std::string& name, std::vector<LoadError>& errors,
                                             const Scene* persistent) const {
    return Load(registry_, &text, file, name, errors, persistent, contentDir_,
                checkScenes_ ? &buildScenes_ : nullptr);
}

}  // namespace hr
