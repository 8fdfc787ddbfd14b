#include "engine/core/Registry.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Scene.h"

namespace hr {

std::string NumberText(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    const float f = static_cast<float>(v);
    char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
#else
    // A standard library without floating-point to_chars (the WebAssembly build's): the fewest
    // significant digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
#endif
}

namespace {

// Every number in `j` (a number, or a list of them at any depth) must lie in `r`.
bool CheckRange(const json& j, const ValueRange& r, LoadContext& ctx) {
    if (j.is_number()) {
        if (r.Contains(j.get<double>())) return true;
        return ctx.Error("the number " + j.dump() + " is outside the range " + RangeText(r));
    }
    if (!j.is_array()) return true;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        ok = CheckRange(j[i], r, ctx) && ok;
    }
    return ok;
}

}  // namespace

std::string RangeText(const ValueRange& r) {
    return NumberText(r.lo) + ".." + NumberText(r.hi);
}

std::string FindPicture(const std::string& contentDir, const std::string& name, std::string& why) {
    namespace fs = std::filesystem;
    if (name.find("..") != std::string::npos || fs::path(name).is_absolute()) {
        why = "a picture is named from inside the pictures folder, without '..' or a leading '/'";
        return {};
    }
    const fs::path base = fs::path(contentDir) / "pictures" / name;
    std::error_code ec;
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base.string();
    for (const char* ext : {".svg", ".png"})
        if (fs::is_regular_file(fs::path(base).concat(ext), ec)) return fs::path(base).concat(ext).string();
    why = "no picture '" + name + "' in " + (fs::path(contentDir) / "pictures").string() +
          (base.has_extension() ? "" : " (looked for " + name + ".svg and " + name + ".png)");
    return {};
}

bool SetField(const FieldInfo& f, Component& c, const json& j, LoadContext& ctx) {
    if (f.readOnly) return ctx.Error("the field is read-only: the game sets it (dumps show it)");
    if (!f.set(c, j, ctx)) return false;
    if (f.namesPicture && !ctx.contentDir.empty() && j.is_string() && !j.get<std::string>().empty()) {
        std::string why;
        if (FindPicture(ctx.contentDir, j.get<std::string>(), why).empty()) return ctx.Error(why);
    }
    return !f.range || CheckRange(j, *f.range, ctx);
}

std::string RegisteredTypeName(const Registry& r, std::type_index t) {
    if (const ComponentType* ct = r.TypeOf(t)) return ct->name;
    return t.name();
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

bool FieldCodec<Color>::Read(const json& j, Color& v, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& e : j)
            if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1)
                return ctx.Error("expected [r, g, b] or [r, g, b, a] numbers 0..1, got " + j.dump());
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
             j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](int i) {
                return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
            };
            v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
            return true;
        }
    }
    return ctx.Error("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + j.dump());
}

Registry::Registry() {
    objectOps_.push_back({"SetActive", ArgKind::Bool, [](Trackable& t, const ArgValue& v) {
                              static_cast<SceneObject&>(t).SetActive(std::get<bool>(v));
                          }});
}

void Registry::Inherit(ComponentType& t, std::type_index base) {
    const ComponentType* b = TypeOf(base);
    if (!b) {
        errors_.push_back("component type '" + t.name + "' derives from " + base.name() +
                          ", which is not registered (register the base type first)");
        return;
    }
    t.base = b;
    t.fields = b->fields;
    t.operations = b->operations;
    t.checks = b->checks;
    t.objectChecks = b->objectChecks;
}

ComponentType& Registry::Add(std::unique_ptr<ComponentType> t) {
    std::string taken;
    if (auto it = byName_.find(t->name); it != byName_.end())
        taken = "component type '" + t->name + "' is registered twice";
    else if (auto ty = byType_.find(t->type); ty != byType_.end())
        taken = "component type '" + t->name + "' is the C++ type already registered as '" +
                ty->second->name + "'";
    if (!taken.empty()) {
        errors_.push_back(taken + "; the first registration stands");
        return *refused_.emplace_back(std::move(t));
    }
    byName_[t->name] = t.get();
    byType_[t->type] = t.get();
    return *types_.emplace_back(std::move(t));
}

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::TypeOf(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* Registry::TypeOf(const hr::Component& c) const {
    return TypeOf(typeid(c));
}

std::string Registry::NameOf(const hr::Component& c) const {
    if (const ComponentType* t = TypeOf(c)) return t->name;
    return c.TypeName().empty() ? typeid(c).name() : c.TypeName();
}

std::unique_ptr<hr::Component> Registry::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    return t && t->placeable ? t->create() : nullptr;
}

// ---------------------------------------------------------------------------------------------

std::string LoadError::ToString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ": error: ";
    if (!object.empty()) s += object + ": ";
    if (!component.empty()) s += component + (field.empty() ? ": " : ".");
    if (!field.empty()) s += field + ": ";
    return s + message;
}

std::string JsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "the number " + j.dump();
        case json::value_t::string:
            return "the string " + j.dump();
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a value of unknown kind";
    }
}

bool LoadContext::Error(std::string message) {
    errors_.push_back({file, object, component, field, std::move(message), 0, 0});
    return false;
}

void LoadContext::Defer(std::function<bool(LoadContext&)> check) {
    deferred_.push_back({file, object, component, field, instanceRoot, owner, std::move(check)});
}

void LoadContext::RunDeferred() {
    // By index: a check may keep another, which then runs in this pass too.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = std::move(deferred_[i]);
        file = std::move(d.file);
        object = std::move(d.object);
        component = std::move(d.component);
        field = std::move(d.field);
        instanceRoot = d.instanceRoot;
        owner = d.owner;
        d.check(*this);
    }
    deferred_.clear();
}

std::string LoadContext::TypeNameOf(std::type_index t) const {
    if (const ComponentType* ct = registry_.TypeOf(t)) return ct->name;
    return t.name();
}

namespace {

// Walks "A/B/C" down from `level`, one name a segment. Siblings sharing a name on the way make
// the path ambiguous; nullptr when a segment has no match.
SceneObject* Walk(std::vector<SceneObject*> level, std::string_view rest, bool& ambiguous) {
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        SceneObject* match = nullptr;
        int count = 0;
        for (SceneObject* o : level)
            if (o->name == seg) {
                if (!match) match = o;
                ++count;
            }
        if (count > 1) ambiguous = true;
        if (!match || slash == std::string_view::npos) return match;
        rest = rest.substr(slash + 1);
        level.clear();
        for (const auto& ch : match->Children()) level.push_back(ch.get());
    }
}

}  // namespace

SceneObject* LoadContext::FindObject(std::string_view path) {
    const bool relative = path == "." || path.starts_with("./");
    if (relative && !instanceRoot) {
        Error("relative path '" + std::string(path) +
              "' outside a prefab instance ('./' starts at the instance's root; elsewhere paths run from the "
              "scene root, '/...')");
        return nullptr;
    }
    if (!relative && (path.empty() || path[0] != '/')) {
        Error("object path '" + std::string(path) +
              "' must start with '/' (from the scene root) or './' (from the prefab instance's root)");
        return nullptr;
    }
    if (path == ".") return instanceRoot;
    std::vector<std::vector<SceneObject*>> starts;
    if (relative) {
        starts.emplace_back();
        for (const auto& ch : instanceRoot->Children()) starts.back().push_back(ch.get());
    } else {
        for (const Scene* s : {static_cast<const Scene*>(scene), persistent}) {
            if (!s) continue;
            starts.emplace_back();
            for (const auto& r : s->Roots()) starts.back().push_back(r.get());
        }
    }
    for (auto& level : starts) {
        bool ambiguous = false;
        SceneObject* found = Walk(std::move(level), path.substr(relative ? 2 : 1), ambiguous);
        if (!found) continue;
        if (ambiguous) {
            Error("object path '" + std::string(path) + "' is ambiguous: siblings share a name");
            return nullptr;
        }
        return found;
    }
    if (relative)
        Error("no object at '" + std::string(path) + "' in the prefab instance " + instanceRoot->Path());
    else
        Error("no object at '" + std::string(path) + "'");
    return nullptr;
}

}  // namespace hr
