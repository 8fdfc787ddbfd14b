#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Registry.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

struct PendingFields {
    Component* component;
    const json* data;  // the component's JSON object (kept alive by the loader's documents)
    std::string file, object, type;
};

class Builder {
  public:
    Builder(const Registry& r, std::vector<LoadError>& errors)
        : registry_(r), errors_(errors), ctx_(r, errors) {}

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

    /// Builds the objects of a list (with includes spliced in) under `parent`, or as scene roots.
    void BuildList(const json& list, const std::string& file, const std::string& parentPath,
                   SceneObject* parent, Scene& scene) {
        for (const json& o : list) BuildObject(o, file, parentPath, parent, scene);
    }

    void BuildObject(const json& o, const std::string& file, const std::string& parentPath,
                     SceneObject* parent, Scene& scene) {
        if (!o.is_object()) {
            errors_.push_back({file, parentPath.empty() ? "/" : parentPath, "", "",
                               "expected an object, got " + JsonKind(o)});
            return;
        }
        if (o.contains("include")) {
            Include(o, file, parentPath, parent, scene);
            return;
        }
        std::string name = "Object";
        const std::string at =
            parentPath + "/" +
            (o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?");
        auto err = [&](std::string field, std::string msg) {
            errors_.push_back({file, at, "", std::move(field), std::move(msg)});
        };
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty() ||
            o["name"].get<std::string>().find('/') != std::string::npos)
            err("name", "an object needs a non-empty name without '/'");
        else
            name = o["name"].get<std::string>();
        auto obj = std::make_unique<SceneObject>(name);
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            if (k == "name" || k == "components" || k == "children") continue;
            if (k == "tag") {
                if (v.is_string())
                    obj->tag = v.get<std::string>();
                else
                    err("tag", "expected a string");
            } else if (k == "active") {
                if (v.is_boolean())
                    obj->SetActive(v.get<bool>());
                else
                    err("active", "expected true or false");
            } else if (k == "position" || k == "scale") {
                Vec2 p;
                ctx_.file = file;
                ctx_.object = at;
                ctx_.component.clear();
                ctx_.field = k;
                if (FieldCodec<Vec2>::Read(v, p, ctx_))
                    (k == "position" ? obj->transform.localPosition : obj->transform.localScale) = p;
            } else if (k == "rotation") {
                if (v.is_number())
                    obj->transform.localRotation = v.get<float>();
                else
                    err("rotation", "expected a number of degrees");
            } else if (k == "persistent") {
                if (!v.is_boolean())
                    err("persistent", "expected true or false");
                else if (parent)
                    err("persistent", "only a root object can survive scene changes");
                else if (v.get<bool>())
                    obj->MarkPersistent();
            } else {
                err(k,
                    "unknown key (expected name, tag, active, position, rotation, scale, persistent, "
                    "components, children)");
            }
        }
        SceneObject* self = parent ? &parent->AddChild(std::move(obj)) : &scene.AddRoot(std::move(obj));
        if (o.contains("components")) {
            const json& comps = o["components"];
            if (!comps.is_array())
                err("components", "expected a list of components");
            else
                for (const json& c : comps) BuildComponent(c, file, at, *self);
        }
        if (o.contains("children")) {
            const json& ch = o["children"];
            if (!ch.is_array())
                err("children", "expected a list of objects");
            else
                BuildList(ch, file, at, self, scene);
        }
    }

    void Include(const json& o, const std::string& file, const std::string& parentPath, SceneObject* parent,
                 Scene& scene) {
        const std::string where = parentPath.empty() ? "/" : parentPath;
        if (!o["include"].is_string() || o.size() != 1) {
            errors_.push_back({file, where, "", "include",
                               "expected { \"include\": \"relative/path.json\" } and nothing else"});
            return;
        }
        const fs::path target =
            (fs::path(file).parent_path() / o["include"].get<std::string>()).lexically_normal();
        const std::string t = target.string();
        for (const std::string& open : includeStack_)
            if (open == t) {
                errors_.push_back({file, where, "", "include", "include cycle: '" + t + "' includes itself"});
                return;
            }
        auto doc = std::make_unique<json>();
        if (!ReadFile(t, *doc)) return;
        const json& d = *docs_.emplace_back(std::move(doc));
        includeStack_.push_back(t);
        if (d.is_object() && d.contains("objects") && d.size() == 1) {
            if (d["objects"].is_array())
                BuildList(d["objects"], t, parentPath, parent, scene);
            else
                errors_.push_back({t, "", "", "objects", "expected a list of objects"});
        } else {
            BuildObject(d, t, parentPath, parent, scene);
        }
        includeStack_.pop_back();
    }

    void BuildComponent(const json& c, const std::string& file, const std::string& at, SceneObject& obj) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors_.push_back({file, at, "", "components", "a component needs a \"type\" name"});
            return;
        }
        const std::string type = c["type"].get<std::string>();
        std::unique_ptr<Component> comp = registry_.Create(type);
        if (!comp) {
            const ComponentType* t = registry_.Find(type);
            errors_.push_back({file, at, type, "",
                               t ? "'" + type + "' is a base type; place a type that derives from it"
                                 : "unknown component type '" + type + "'"});
            return;
        }
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                if (!c["enabled"].get<bool>()) comp->SetEnabled(false);
            } else {
                errors_.push_back({file, at, type, "enabled", "expected true or false"});
            }
        }
        Component& ref = obj.AddComponent(std::move(comp), type);
        pending_.push_back({&ref, &c, file, at, type});
    }

    void ApplyFields() {
        for (const PendingFields& p : pending_) {
            const ComponentType* t = registry_.Find(p.type);
            ctx_.file = p.file;
            ctx_.object = p.object;
            ctx_.component = p.type;
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                ctx_.field = it.key();
                const FieldInfo* f = t->FindField(it.key());
                if (!f) {
                    ctx_.Error("unknown field");
                    continue;
                }
                SetField(*f, *p.component, it.value(), ctx_);
            }
        }
    }

    LoadContext& Context() { return ctx_; }
    std::vector<std::unique_ptr<json>> docs_;

  private:
    const Registry& registry_;
    std::vector<LoadError>& errors_;
    LoadContext ctx_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> includeStack_;
};

std::unique_ptr<Scene> Load(const Registry& registry, const std::string* text, const std::string& file,
                            const std::string& name, std::vector<LoadError>& errors,
                            const Scene* persistent) {
    const std::size_t before = errors.size();
    Builder b(registry, errors);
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
    b.BuildList(d["objects"], file, "", nullptr, *scene);
    b.Context().scene = scene.get();
    b.Context().persistent = persistent;
    b.ApplyFields();
    if (errors.size() != before) return nullptr;
    return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& file, const std::string& name,
                                             std::vector<LoadError>& errors, const Scene* persistent) const {
    return Load(registry_, nullptr, file, name, errors, persistent);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& file,
                                             const std::string& name, std::vector<LoadError>& errors,
                                             const Scene* persistent) const {
    return Load(registry_, &text, file, name, errors, persistent);
}

}  // namespace hr
