/*
 * Applies scene data to component and record fields through registered descriptors, and gathers
 * each mistake in a LoadContext as an error with its place. SetField and ReadRecord share one
 * path: read-only test, codec, picture lookup, then range. Checks that need the whole scene come
 * later through CheckFieldInScene and CheckRecordInScene, which use the error counts kept by
 * LoadContext::Error to pass over fields that already failed. The Registry owns the descriptors
 * and indexes them by name and C++ type; a base type must be registered before the types that
 * inherit from it.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"

namespace hr {

std::string NumberText(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Whole numbers skip the float step, which would turn 16777217 into 16777216. The 1e15 limit
    // keeps the cast within long long.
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
        // 0.05 stops at one digit, since "0.05" reads back as the same float. Nine significant
        // digits are enough for any finite float, so the loop needs no fallback.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
#endif
}

std::string RangeText(const ValueRange& r) {
    // Only an infinite upper bound gets the short form; the lower bound is printed as it stands.
    if (std::isinf(r.hi)) return NumberText(r.lo) + " or more";
    return NumberText(r.lo) + ".." + NumberText(r.hi);
}

namespace {

// Every number in `j` (a number, or a list of them at any depth) must lie in `r`.
bool CheckRange(const json& j, const ValueRange& r, LoadContext& ctx) {
    if (j.is_number()) {
        if (r.Contains(j.get<double>())) return true;
        // With no upper bound, a number that fails can only be too low, so the message names just
        // the lower bound.
        if (std::isinf(r.hi))
            return ctx.Error("the number " + j.dump() + " is below " + NumberText(r.lo) +
                             ", the least it may be");
        return ctx.Error("the number " + j.dump() + " is outside the range " + RangeText(r));
    }
    // Strings, objects and other kinds pass: their form is the codec's concern, and objects are
    // not searched for numbers.
    if (!j.is_array()) return true;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        // The call stands left of && so that a failure doesn't stop the rest: [0.5, 2, 3] against
        // 0..1 reports both [1] and [2].
        ok = CheckRange(j[i], r, ctx) && ok;
    }
    return ok;
}

// Sets the field of `owner` (a component or a record, as FieldInfo says) from data, with the
// field's own checks: read-only, then its codec, then a picture's file and its range.
bool SetValue(const FieldInfo& f, void* owner, const json& j, LoadContext& ctx) {
    if (f.readOnly) return ctx.Error("the field is read-only: the game sets it (dumps show it)");
    // The codec writes into the owner here, before the picture and range checks. A false result
    // from those therefore doesn't mean that the field kept its old value.
    if (!f.read(owner, j, ctx)) return false;
    // An empty name is accepted as no picture, and without a content directory the lookup is
    // skipped.
    if (f.namesPicture && !ctx.contentDir.empty() && j.is_string() && !j.get<std::string>().empty()) {
        std::string why;
        if (FindPicture(ctx.contentDir, j.get<std::string>(), why).empty()) return ctx.Error(why);
    }
    // The range is tested on the data's own numbers, not on what the codec stored.
    return !f.range || CheckRange(j, *f.range, ctx);
}

// The checks against the whole scene of one field of `owner` (ctx.field is its place): the
// scenes it names (a record's: a component's are checked by the loader as soon as its fields are
// set) and its own scene check, unless reading it failed; then those of the records inside it,
// each of which is passed over in the same way.
bool CheckValueInScene(const FieldInfo& f, const void* owner, bool namesScenes, LoadContext& ctx) {
    // Taken before the inner records are checked: their errors also count against this field, and
    // would wrongly suppress its own check if this were read afterwards.
    const bool failed = ctx.HasErrorWithin();
    bool ok = !f.records || f.records(owner, ctx);
    if (failed) return ok;
    if (namesScenes && f.namesScene && ctx.buildScenes) {
        json v;
        // The value is written back to JSON so that a single scene name and a list of them can be
        // handled alike, whatever C++ type holds them.
        f.write(owner, v, ctx.GetRegistry());
        if (!v.is_array()) {
            ok = CheckSceneInBuild(v, true, ctx);
        } else {
            for (std::size_t i = 0; i < v.size(); ++i) {
                LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
                ok = CheckSceneInBuild(v[i], true, ctx) && ok;
            }
        }
    }
    // Runs even when an earlier check failed, so one load reports as much as possible.
    if (f.check) ok = f.check(owner, ctx) && ok;
    return ok;
}

// Starting from a Component reference fixes the address to the Component part, as FieldInfo
// expects. A pointer to a derived class turned straight into void* could differ.
const void* OwnerOf(const Component& c) {
    return static_cast<const void*>(&c);
}

}  // namespace

std::string FindPicture(const std::string& contentDir, const std::string& name, std::string& why) {
    namespace fs = std::filesystem;
    // The test is on the text, so ".." is refused anywhere in the name, even in "a..b".
    if (name.find("..") != std::string::npos || fs::path(name).is_absolute()) {
        why = "a picture is named from inside the pictures folder, without '..' or a leading '/'";
        return {};
    }
    const fs::path base = fs::path(contentDir) / "pictures" / name;
    std::error_code ec;
    // The error_code overload makes a failed file query count as "no such file" instead of
    // throwing.
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base.string();
    // "star" finds star.svg before star.png. The ending is appended, not replaced, so "icon.v2"
    // becomes icon.v2.svg.
    for (const char* ext : {".svg", ".png"})
        if (fs::is_regular_file(fs::path(base).concat(ext), ec)) return fs::path(base).concat(ext).string();
    why = "no picture '" + name + "' in " + (fs::path(contentDir) / "pictures").string() +
          (base.has_extension() ? "" : " (looked for " + name + ".svg and " + name + ".png)");
    return {};
}

bool SetField(const FieldInfo& f, Component& c, const json& j, LoadContext& ctx) {
    return SetValue(f, static_cast<void*>(&c), j, ctx);
}

json FieldValue(const FieldInfo& f, const Component& c, const Registry& r) {
    json out;
    f.write(OwnerOf(c), out, r);
    return out;
}

bool CheckFieldInScene(const FieldInfo& f, const Component& c, LoadContext& ctx) {
    return CheckValueInScene(f, OwnerOf(c), false, ctx);
}

bool CheckSceneInBuild(const json& name, bool given, LoadContext& ctx) {
    // buildScenes must not be null here; CheckValueInScene tests it before calling.
    const std::vector<std::string>& scenes = *ctx.buildScenes;
    // A value that isn't a string is looked up and reported by its JSON text, so null shows as
    // 'null'.
    const std::string n = name.is_string() ? name.get<std::string>() : name.dump();
    if (std::find(scenes.begin(), scenes.end(), n) != scenes.end()) return true;
    std::string all;
    for (const std::string& s : scenes) all += (all.empty() ? "" : ", ") + s;
    return ctx.Error("scene '" + n + "' is not in the build (build.json lists " + all + ")" +
                     (given ? "" : "; the field is left at its default, so set it to a scene of the build"));
}

bool ReadRecord(std::type_index t, void* record, const json& j, LoadContext& ctx) {
    const RecordType* rt = ctx.GetRegistry().FindRecord(t);
    if (!rt) return ctx.Error("field type is not registered");
    if (!j.is_object()) return ctx.Error("expected a " + rt->name + " object, got " + JsonKind(j));
    bool ok = true;
    // Only the keys present are visited; a field the data leaves out keeps what the record already
    // held, without an error.
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::FieldScope scope(ctx, "." + it.key());
        const FieldInfo* f = rt->FindField(it.key());
        if (!f) {
            // Error returns false, which marks the record as failed, while the loop goes on to
            // report the remaining keys.
            ok = ctx.Error("unknown field of " + rt->name) && ok;
            continue;
        }
        ok = SetValue(*f, record, it.value(), ctx) && ok;
    }
    return ok;
}

void WriteRecord(const Registry& r, std::type_index t, const void* record, json& out) {
    // An unregistered type leaves an empty object. For a registered one every field is written,
    // read-only ones included.
    out = json::object();
    if (const RecordType* rt = r.FindRecord(t))
        for (const FieldInfo& f : rt->fields) f.write(record, out[f.name], r);
}

std::string RecordKind(const Registry& r, std::type_index t) {
    const RecordType* rt = r.FindRecord(t);
    return rt ? rt->name + " record" : "record of an unregistered type";
}

bool CheckRecordInScene(std::type_index t, const void* record, LoadContext& ctx) {
    const RecordType* rt = ctx.GetRegistry().FindRecord(t);
    if (!rt) return true;  // reading it has said so
    bool ok = true;
    for (const FieldInfo& f : rt->fields) {
        // Fields with nothing to check against the scene are passed over before a scope is built
        // for them.
        if (!f.check && !f.records && !f.namesScene) continue;
        LoadContext::FieldScope scope(ctx, "." + f.name);
        ok = CheckValueInScene(f, record, true, ctx) && ok;
    }
    return ok;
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
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "?";
}

SceneObject* ArgObject(const ArgValue& v) {
    // std::get throws when the variant holds another kind, so call this only for an Object
    // argument.
    return std::get<Handle<SceneObject>>(v).Get();
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    // The result points into the vector, so adding a field to the type can invalidate it.
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const FieldInfo* RecordType::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

Registry::Registry() {
    objectOps_.push_back({"SetActive", ArgKind::Bool, [](Trackable& t, const ArgValue& v) {
                              // The cast is unchecked: object operations must be invoked on a
                              // SceneObject, with a bool argument.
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
    // These are copies that replace the type's lists. Inherit must therefore run before the type's
    // own fields and operations are added, and anything added to the base afterwards doesn't reach
    // the derived type.
    t.fields = b->fields;
    t.operations = b->operations;
    t.checks = b->checks;
    t.objectChecks = b->objectChecks;
}

ComponentType& Registry::Add(std::unique_ptr<ComponentType> t) {
    std::string taken;
    // The name is tested first, so registering the same name and C++ type again gives one error,
    // not two.
    if (auto it = byName_.find(t->name); it != byName_.end())
        taken = "component type '" + t->name + "' is registered twice";
    else if (auto ty = byType_.find(t->type); ty != byType_.end())
        taken = "component type '" + t->name + "' is the C++ type already registered as '" +
                ty->second->name + "'";
    if (!taken.empty()) {
        errors_.push_back(taken + "; the first registration stands");
        // A refused type enters neither map nor types_, so lookups never see it. The reference
        // stays valid as the vector grows, because each descriptor has its own heap allocation.
        return *refused_.emplace_back(std::move(t));
    }
    // The maps hold plain pointers and must be filled before the move below, which leaves t null.
    byName_[t->name] = t.get();
    byType_[t->type] = t.get();
    return *types_.emplace_back(std::move(t));
}

RecordType& Registry::AddRecord(std::unique_ptr<RecordType> t) {
    std::string taken;
    if (auto ty = recordsByType_.find(t->type); ty != recordsByType_.end())
        taken = ty->second->name == t->name
                    ? "record type '" + t->name + "' is registered twice"
                    : "record type '" + t->name + "' is the C++ type already registered as '" +
                          ty->second->name + "'";
    // Records have no index by name, so the list is searched; the taken.empty() test keeps the
    // first message found.
    for (const auto& r : records_)
        if (taken.empty() && r->name == t->name) taken = "record type '" + t->name + "' is registered twice";
    if (!taken.empty()) {
        errors_.push_back(taken + "; the first registration stands");
        return *refusedRecords_.emplace_back(std::move(t));
    }
    recordsByType_[t->type] = t.get();
    return *records_.emplace_back(std::move(t));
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
    // The match is on the exact class: an unregistered class derived from a registered one is not
    // found under its base.
    return TypeOf(typeid(c));
}

const RecordType* Registry::FindRecord(std::type_index t) const {
    auto it = recordsByType_.find(t);
    return it == recordsByType_.end() ? nullptr : it->second;
}

std::string Registry::NameOf(const hr::Component& c) const {
    // The registered name comes first, then the component's own TypeName, and the C++ name only
    // when that is empty.
    if (const ComponentType* t = TypeOf(c)) return t->name;
    return c.TypeName().empty() ? typeid(c).name() : c.TypeName();
}

std::unique_ptr<hr::Component> Registry::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    return t && t->placeable ? t->create() : nullptr;
}

// ---------------------------------------------------------------------------------------------

std::string LoadError::ToString() const {
    // Gives, for example, "a.json:12:5: error: Truck: Motor.speed: message". A line of 0 drops the
    // position, and empty parts drop out with their separators.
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

namespace {

std::string PlaceKey(const std::string& file, const std::string& object, const std::string& component) {
    // The line breaks keep the parts apart: without them "ab" + "c" and "a" + "bc" would share a
    // key.
    return file + '\n' + object + '\n' + component + '\n';
}

}  // namespace

bool LoadContext::Error(std::string message) {
    // Line and column start at 0, meaning that no position is known yet. The result is false in
    // every case, so callers can write "return ctx.Error(...)".
    errors_.push_back({file, object, component, field, std::move(message), 0, 0});
    // The field and every place it lies inside: "rewards[2].sprite" is in "rewards[2]" and "rewards".
    const std::string key = PlaceKey(file, object, component);
    ++errorsAt_[key + field];
    // Starts at 1 so that a field beginning with "." or "[" doesn't count an empty place as
    // enclosing it.
    for (std::size_t i = 1; i < field.size(); ++i)
        if (field[i] == '.' || field[i] == '[') ++errorsAt_[key + field.substr(0, i)];
    return false;
}

bool LoadContext::HasErrorWithin() const {
    // One exact lookup is enough, because Error has already counted each enclosing place. It works
    // inwards only: an error at "rewards[2]" shows at "rewards", but one at "rewards" doesn't show
    // at "rewards[2]".
    return errorsAt_.count(PlaceKey(file, object, component) + field) > 0;
}

void LoadContext::Defer(std::function<bool(LoadContext&)> check) {
    // The current place is saved with the check, since the context will have moved on by the time
    // it runs.
    deferred_.push_back({file, object, component, field, scope, writtenIn, owner, std::move(check)});
}

void LoadContext::RunDeferred() {
    // By index: a check may keep another, which then runs in this pass too.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it runs: a check that calls Defer may reallocate the vector, and a
        // reference into it would dangle.
        Deferred d = std::move(deferred_[i]);
        // Errors from the check, and its HasErrorWithin calls, then refer to the place where it
        // was deferred. The context is not put back afterwards and keeps the last check's place.
        file = std::move(d.file);
        object = std::move(d.object);
        component = std::move(d.component);
        field = std::move(d.field);
        scope = d.scope;
        writtenIn = d.writtenIn;
        owner = d.owner;
        d.check(*this);
    }
    deferred_.clear();
}

std::string LoadContext::TypeNameOf(std::type_index t) const {
    if (const ComponentType* ct = registry_.TypeOf(t)) return ct->name;
    return t.name();
}

}  // namespace hr
