#pragma once
// The one place where names in scene data meet code. Each component type registers its name,
// its fields (name -> reader from a data value, and a writer for dumps) and its operations
// (name -> invoker taking at most one simple argument). Records (plain structs used as field
// values: a truck's specification, a level's entry) register their fields the same way, and
// each field, in a component or in a record, is one FieldInfo.
//
// Each field also says what it accepts, so bad data is refused at load rather than narrowed or
// ignored: its kind, the values of an enumeration, a range, read-only (set by the game, shown
// in dumps, refused in data), whether it names a scene of the build or a picture, and a check
// against the whole scene. A type may derive from another registered type and then inherits the
// base's fields and operations. Mistakes in registrations (a name taken twice) are kept in
// Errors(); the hosts refuse to start while there are any.
//
// The descriptors belong to the registry instance: a second registry (a test's, a fresh
// session's) starts empty, and registering in it changes nothing in the first.
//
// This header is what code that reads the registry needs. The builders that Register functions
// use (`r.Component<T>(...)`, `.Field`, `.Operation`, `r.Record<R>(...)`) are in
// engine/core/Registration.h; field codecs in engine/core/FieldCodec.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"

namespace hr {

using json = nlohmann::json;

class Component;
class LoadContext;
class Registry;
class SceneObject;
template <class T>
class ComponentBuilder;
template <class R>
class RecordBuilder;

/// The kinds of argument an operation can take from an event list or a script.
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* ArgKindName(ArgKind k);

using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Handle<SceneObject>>;
/// The object an Object argument names (nullptr for none or a destroyed one).
SceneObject* ArgObject(const ArgValue& v);

/// The closed range a number (or each number of a list or vector) must lie in; `hi` may be
/// infinite (a bound below only).
struct ValueRange {
    double lo = 0, hi = 0;
    bool Contains(double v) const { return v >= lo && v <= hi; }
};
/// "0..1", "1..300"; "0 or more" for a bound below only.
std::string RangeText(const ValueRange& r);
/// The shortest text that reads back as the same float ("0.05", not "0.05000000074505806").
std::string NumberText(double v);

/// Describes the kind of value a field holds, for the reference and error messages.
using KindText = std::string (*)(const Registry&);

struct OperationInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Trackable& target, const ArgValue& arg)> invoke;
    std::optional<ValueRange> range{};  // an int or float argument outside it is refused
    std::string declaredIn{};           // the type that registered it (a base, for inherited ones)
    std::vector<std::string> values{};  // an enumeration argument's names, also accepted for its numbers
    /// A check of the argument that needs the whole scene (another field of the target, where the
    /// call stands). It runs once every field of the scene is set; false after ctx.Error.
    std::function<bool(Trackable& target, const ArgValue& arg, LoadContext& ctx)> check{};
    std::string checkRule{};  // what the check asks, in a few words, for the reference
};

/// One field of a component type or of a record type. `owner` is the Component (as
/// `Component*`) for a component's field and the record itself for a record's.
struct FieldInfo {
    std::string name;
    /// Reads a data value into the field: the codec alone. SetField adds the field's own checks.
    std::function<bool(void* owner, const json&, LoadContext&)> read;
    /// Writes the field's value as data would give it, for dumps and the reference.
    std::function<void(const void* owner, json& out, const Registry&)> write;
    KindText kind = nullptr;
    std::vector<std::string> values{};  // an enumeration's names, in the order of their numbers
    std::optional<ValueRange> range{};
    bool numeric = false;       // a number, a vector or a list of them: may take a range
    bool readOnly = false;      // the game sets it; scene data and scripts may only read it
    bool namesScene = false;    // names a scene, which must be in the build's list
    bool namesPicture = false;  // names a picture, which must be under the content's pictures/
    std::string declaredIn{};
    /// A check of the value that needs the whole scene; it runs once every field of the scene is
    /// set, whether data gave the field or not. False after ctx.Error.
    std::function<bool(const void* owner, LoadContext& ctx)> check{};
    std::string checkRule{};  // what the check asks, in a few words, for the reference
    /// For a value that holds records (a record, a list of them): runs their fields' checks
    /// against the whole scene, each at its place ("[2].price"). Null for other values.
    std::function<bool(const void* owner, LoadContext& ctx)> records{};
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const ComponentType* base = nullptr;  // the registered type it derives from, if any
    bool placeable = true;                // false for a base that scene data cannot place itself
    /// Checks of the whole component, run by the loader once its fields are set without error
    /// (fields that must agree with each other). Each reports through the context.
    std::vector<std::function<void(const Component&, LoadContext&)>> checks;
    /// Checks of what the component needs of its object (a Button its RectTransform), run
    /// whatever its fields held.
    std::vector<std::function<void(const Component&, LoadContext&)>> objectChecks;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

/// A plain struct used as a field value, written in data as an object of its fields.
struct RecordType {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::shared_ptr<const void> defaults;  // a record as it is before data sets it

    const FieldInfo* FindField(std::string_view n) const;
};

/// Sets a component's field from scene data: refused when read-only, then read by its codec and
/// checked against its range (and a picture's file). Every error goes to `ctx`.
bool SetField(const FieldInfo& f, Component& c, const json& j, LoadContext& ctx);
/// A component's field as data would give it (`dump`, `expect field`).
json FieldValue(const FieldInfo& f, const Component& c, const Registry& r);
/// Runs the deferred checks of what a component's field holds: its own scene check and those
/// of the records in it. False after an error.
bool CheckFieldInScene(const FieldInfo& f, const Component& c, LoadContext& ctx);
/// Whether `name` (a scene name as data gives it) is one of the build's scenes; otherwise an
/// error that lists them. `given`: the data set it (else the message says the default stands).
bool CheckSceneInBuild(const json& name, bool given, LoadContext& ctx);
/// Where picture `name` is: contentDir/pictures/name, or with .svg or .png added; empty when
/// there is no such file or the name reaches outside the folder (`why` says which).
std::string FindPicture(const std::string& contentDir, const std::string& name, std::string& why);
/// The registered name of `t`, or its C++ name when it is not registered.
std::string RegisteredTypeName(const Registry& r, std::type_index t);

/// A record field's value through the registry's descriptor of type `t` (the codec of records).
bool ReadRecord(std::type_index t, void* record, const json& j, LoadContext& ctx);
void WriteRecord(const Registry& r, std::type_index t, const void* record, json& out);
std::string RecordKind(const Registry& r, std::type_index t);
/// The scene checks of one record's fields (and of the records inside it).
bool CheckRecordInScene(std::type_index t, const void* record, LoadContext& ctx);

class Registry {
  public:
    Registry();

    // The builders are defined in engine/core/Registration.h, which Register functions include.

    /// Registers a component type placed in scenes by `name`. With `Base` (a type registered
    /// before it) it inherits the base's fields and operations.
    template <class T, class Base = void>
    ComponentBuilder<T> Component(std::string name);
    /// Registers a type that others derive from and that scene data does not place itself.
    template <class T, class Base = void>
    ComponentBuilder<T> BaseType(std::string name);
    /// Registers a record type: a plain struct that fields hold, one data object per value.
    template <class R>
    RecordBuilder<R> Record(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* TypeOf(const hr::Component& c) const;
    const ComponentType* TypeOf(std::type_index t) const;
    std::string NameOf(const hr::Component& c) const;
    /// Operations every scene object has (SetActive).
    const std::vector<OperationInfo>& ObjectOperations() const { return objectOps_; }
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }
    const std::vector<std::unique_ptr<RecordType>>& Records() const { return records_; }
    const RecordType* FindRecord(std::type_index t) const;

    /// Creates a component of a registered, placeable type; nullptr otherwise.
    std::unique_ptr<hr::Component> Create(std::string_view name) const;

    /// What went wrong in registrations, one line each ("component type 'Text' is registered
    /// twice"). A host must not start while this is not empty.
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    template <class T, class Base>
    ComponentBuilder<T> Define(std::string name, bool placeable);
    void Inherit(ComponentType& t, std::type_index base);
    /// Keeps `t`; a refused one (its name or C++ type already taken) is kept aside, so that the
    /// builder still writes into a live type, and the mistake is recorded.
    ComponentType& Add(std::unique_ptr<ComponentType> t);
    RecordType& AddRecord(std::unique_ptr<RecordType> t);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::vector<std::unique_ptr<ComponentType>> refused_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<OperationInfo> objectOps_;
    std::vector<std::unique_ptr<RecordType>> records_;
    std::vector<std::unique_ptr<RecordType>> refusedRecords_;
    std::unordered_map<std::type_index, RecordType*> recordsByType_;
    std::vector<std::string> errors_;
};

}  // namespace hr
