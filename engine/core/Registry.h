#pragma once
// The one place where names in scene data meet code. Each component type registers its name,
// its fields (name -> setter from a data value, and a getter for dumps) and its operations
// (name -> invoker taking at most one simple argument). Records (plain structs used in fields)
// register their fields the same way.
//
// Each field also says what it accepts, so bad data is refused at load rather than narrowed or
// ignored: its kind, the values of an enumeration, a range (`.Range(lo, hi)`), read-only (set
// by the game, shown in dumps, refused in data) and whether it names a scene of the build. A
// type may derive from another registered type (`r.Component<Derived, Base>(...)`) and then
// inherits the base's fields and operations. Mistakes in registrations (a name taken twice)
// are kept in Errors(); the hosts refuse to start while there are any.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SceneObject.h"

namespace hr {

using json = nlohmann::json;

/// The kinds of argument an operation can take from an event list or a script.
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* ArgKindName(ArgKind k);

using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Handle<SceneObject>>;

class Registry;

/// The closed range a number (or each number of a list or vector) must lie in.
struct ValueRange {
    double lo = 0, hi = 0;
    bool Contains(double v) const { return v >= lo && v <= hi; }
};
/// "0..1", "1..300".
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

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const json&, LoadContext&)> set;
    std::function<json(const Component&)> get;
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
    std::function<bool(const Component& c, LoadContext& ctx)> check{};
    std::string checkRule{};  // what the check asks, in a few words, for the reference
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

/// Sets a field from scene data: refused when read-only, then read by its codec and checked
/// against its range (and a picture's file). Every error goes to `ctx`.
bool SetField(const FieldInfo& f, Component& c, const json& j, LoadContext& ctx);
/// Where picture `name` is: contentDir/pictures/name, or with .svg or .png added; empty when
/// there is no such file or the name reaches outside the folder (`why` says which).
std::string FindPicture(const std::string& contentDir, const std::string& name, std::string& why);
/// The registered name of `t`, or its C++ name when it is not registered.
std::string RegisteredTypeName(const Registry& r, std::type_index t);

// ---------------------------------------------------------------------------------------------
// Field codecs: how a field of type V is read from scene data and written back for dumps.

// Specialise with `static constexpr std::array<std::string_view, N> names`, the name of each
// value in the order of their numbers (0, 1, ...); add `static constexpr bool namesScenes = true`
// when the values are names of scenes, so that data naming one outside the build is refused.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

template <class E>
concept SceneEnum = NamedEnum<E> && requires {
    requires EnumNames<E>::namesScenes;
};

/// Fields of a plain struct used as a field type (for example a level record).
template <class R>
struct RecordFields {
    struct Entry {
        std::string name;
        std::function<bool(R&, const json&, LoadContext&)> set;
        std::function<json(const R&)> get;
        KindText kind = nullptr;
    };
    static std::vector<Entry>& List() {
        static std::vector<Entry> list;
        return list;
    }
    static std::string& Name() {
        static std::string name;
        return name;
    }
};

template <class V, class Enable = void>
struct FieldCodec;  // primary: records (below)

template <>
struct FieldCodec<bool> {
    static bool Read(const json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected true or false, got " + JsonKind(j));
        v = j.get<bool>();
        return true;
    }
    static json Write(bool v) { return v; }
    static std::string Kind(const Registry&) { return "bool"; }
};

/// "int", "int16", "uint8": how the reference and errors name an integer type.
template <class I>
std::string IntegerName() {
    std::string n = std::is_signed_v<I> ? "int" : "uint";
    return sizeof(I) == 4 && std::is_signed_v<I> ? n : n + std::to_string(8 * sizeof(I));
}

/// A whole number from data that fits `I`; an error (never a wrapped or cut value) otherwise.
template <class I>
bool ReadWhole(const json& j, I& v, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected a whole number, got " + JsonKind(j));
    // The parser keeps positive numbers unsigned and negative ones signed, both 64-bit.
    const bool fits = j.is_number_unsigned() ? std::in_range<I>(j.get<std::uint64_t>())
                                             : std::in_range<I>(j.get<std::int64_t>());
    if (!fits)
        return ctx.Error("the number " + j.dump() + " does not fit an " + IntegerName<I>() + " (" +
                         std::to_string(std::numeric_limits<I>::min()) + ".." +
                         std::to_string(std::numeric_limits<I>::max()) + ")");
    v = j.get<I>();
    return true;
}

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(const json& j, I& v, LoadContext& ctx) { return ReadWhole(j, v, ctx); }
    static json Write(I v) { return v; }
    static std::string Kind(const Registry&) { return IntegerName<I>(); }
};

/// A number from data that `F` can hold (a float overflows to infinity past about 3.4e38).
template <class F>
bool ReadReal(const json& j, F& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, got " + JsonKind(j));
    const F f = static_cast<F>(j.get<double>());
    if (!std::isfinite(f)) return ctx.Error("the number " + j.dump() + " is too large for a float");
    v = f;
    return true;
}

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(const json& j, F& v, LoadContext& ctx) { return ReadReal(j, v, ctx); }
    static json Write(F v) { return v; }
    static std::string Kind(const Registry&) { return "float"; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string, got " + JsonKind(j));
        v = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
    static std::string Kind(const Registry&) { return "string"; }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const json& j, Vec2& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return ctx.Error("expected [x, y], got " + JsonKind(j));
        return ReadReal(j[0], v.x, ctx) && ReadReal(j[1], v.y, ctx);
    }
    static json Write(Vec2 v) { return json::array({v.x, v.y}); }
    static std::string Kind(const Registry&) { return "[x, y]"; }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const json& j, Color& v, LoadContext& ctx);
    static json Write(Color v) { return json::array({v.r, v.g, v.b, v.a}); }
    static std::string Kind(const Registry&) { return "colour [r, g, b(, a)] 0..1 or \"#rrggbb(aa)\""; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        // By number: only the numbers of its values (the parser keeps non-negative ones unsigned).
        if (j.is_number_unsigned() && j.get<std::uint64_t>() < names.size()) {
            v = static_cast<E>(j.get<std::uint64_t>());
            return true;
        }
        if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return true;
                }
        }
        std::string all;
        for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return ctx.Error("expected one of " + all + " (or their numbers 0.." +
                         std::to_string(names.size() - 1) + "), got " + j.dump());
    }
    static json Write(E v) {
        const auto i = static_cast<std::size_t>(v);
        const auto& names = EnumNames<E>::names;
        if (i < names.size()) return std::string(names[i]);
        return static_cast<int>(v);
    }
    static std::string Kind(const Registry&) { return SceneEnum<E> ? "scene of the build" : "enumeration"; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const json& j, std::vector<V>& v, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list, got " + JsonKind(j));
        v.clear();
        v.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            ok = FieldCodec<V>::Read(j[i], v[i], ctx) && ok;
        }
        return ok;
    }
    static json Write(const std::vector<V>& v) {
        json a = json::array();
        for (const V& e : v) a.push_back(FieldCodec<V>::Write(e));
        return a;
    }
    static std::string Kind(const Registry& r);
};

/// An object reference: its path in the scene, or null for none.
template <>
struct FieldCodec<Handle<SceneObject>> {
    static bool Read(const json& j, Handle<SceneObject>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_string()) return ctx.Error("expected an object path or null, got " + JsonKind(j));
        SceneObject* o = ctx.FindObject(j.get<std::string>());
        if (!o) return false;
        v = o;
        return true;
    }
    static json Write(const Handle<SceneObject>& v) {
        if (SceneObject* o = v.Get()) return o->Path();
        return nullptr;
    }
    static std::string Kind(const Registry&) { return "object path"; }
};

/// A component reference: the path of the object that carries it (the first of that type).
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const json& j, Handle<C>& v, LoadContext& ctx) {
        Handle<SceneObject> o;
        if (!FieldCodec<Handle<SceneObject>>::Read(j, o, ctx)) return false;
        if (!o) {
            v = {};
            return true;
        }
        C* c = o->GetComponent<C>();
        if (!c) return ctx.Error("object '" + j.get<std::string>() + "' has no " + ctx.TypeNameOf(typeid(C)));
        v = c;
        return true;
    }
    static json Write(const Handle<C>& v) {
        if (C* c = v.Get()) return c->Object().Path();
        return nullptr;
    }
    static std::string Kind(const Registry& r) {
        return "object path (its " + RegisteredTypeName(r, typeid(C)) + ")";
    }
};

/// Records: a JSON object whose keys are the record's registered fields.
template <class R, class Enable>
struct FieldCodec {
    static bool Read(const json& j, R& v, LoadContext& ctx) {
        auto& fields = RecordFields<R>::List();
        if (fields.empty()) return ctx.Error("field type is not registered");
        if (!j.is_object())
            return ctx.Error("expected a " + RecordFields<R>::Name() + " object, got " + JsonKind(j));
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::FieldScope scope(ctx, "." + it.key());
            auto f =
                std::find_if(fields.begin(), fields.end(), [&](const auto& e) { return e.name == it.key(); });
            if (f == fields.end()) {
                ok = ctx.Error("unknown field of " + RecordFields<R>::Name()) && ok;
                continue;
            }
            ok = f->set(v, it.value(), ctx) && ok;
        }
        return ok;
    }
    static json Write(const R& v) {
        json o = json::object();
        for (const auto& f : RecordFields<R>::List()) o[f.name] = f.get(v);
        return o;
    }
    static std::string Kind(const Registry&) { return RecordFields<R>::Name() + " record"; }
};

/// What the reference says a field of type V holds ("list of Level record", "float").
template <class V>
std::string KindOf(const Registry& r) {
    if constexpr (requires(const Registry& x) { FieldCodec<V>::Kind(x); })
        return FieldCodec<V>::Kind(r);
    else
        return "value";
}

template <class V>
std::string FieldCodec<std::vector<V>>::Kind(const Registry& r) {
    return "list of " + KindOf<V>(r);
}

/// Facts about a field type V, for FieldInfo.
template <class V>
struct FieldTraits {
    static constexpr bool numeric = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    static constexpr bool namesScene = SceneEnum<V>;
    static std::vector<std::string> Values() {
        if constexpr (NamedEnum<V>)
            return {EnumNames<V>::names.begin(), EnumNames<V>::names.end()};
        else
            return {};
    }
};
template <>
struct FieldTraits<Vec2> : FieldTraits<float> {};
template <class V>
struct FieldTraits<std::vector<V>> : FieldTraits<V> {};

template <class V>
void DescribeField(FieldInfo& f) {
    f.kind = &KindOf<V>;
    f.values = FieldTraits<V>::Values();
    f.numeric = FieldTraits<V>::numeric;
    f.namesScene = FieldTraits<V>::namesScene;
}

// ---------------------------------------------------------------------------------------------
// Operation arguments: which C++ parameter types map to which argument kind.

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const ArgValue& v) { return std::get<bool>(v); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const ArgValue& v) { return std::get<int>(v); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const ArgValue& v) { return std::get<float>(v); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& From(const ArgValue& v) { return std::get<std::string>(v); }
};
template <>
struct ArgTraits<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static SceneObject* From(const ArgValue& v) { return std::get<Handle<SceneObject>>(v).Get(); }
};
template <class E>
requires std::is_enum_v<E>
struct ArgTraits<E> {
    static constexpr ArgKind kind = ArgKind::Int;
    static E From(const ArgValue& v) { return static_cast<E>(std::get<int>(v)); }
};

/// The range an argument of type A has of itself: an enumeration's numbers.
template <class A>
std::optional<ValueRange> ArgRangeOf() {
    if constexpr (NamedEnum<A>)
        return ValueRange{0, static_cast<double>(EnumNames<A>::names.size() - 1)};
    else
        return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

template <class T>
class ComponentBuilder {
  public:
    ComponentBuilder(ComponentType& t, std::vector<std::string>& errors) : type_(t), errors_(errors) {}

    template <class C, class M>
    ComponentBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f{
            std::move(name),
            [member](Component& c, const json& j, LoadContext& ctx) {
                return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); }};
        DescribeField<M>(f);
        return AddField(std::move(f));
    }

    /// A field read and written through accessors, for values the component keeps in range.
    template <class C, class V, class S>
    ComponentBuilder& Property(std::string name, V (C::*get)() const, void (S::*set)(V)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<S, T>);
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f{std::move(name),
                    [set](Component& c, const json& j, LoadContext& ctx) {
                        Plain v{};
                        if (!FieldCodec<Plain>::Read(j, v, ctx)) return false;
                        (static_cast<T&>(c).*set)(v);
                        return true;
                    },
                    [get](const Component& c) {
                        return FieldCodec<Plain>::Write((static_cast<const T&>(c).*get)());
                    }};
        DescribeField<Plain>(f);
        return AddField(std::move(f));
    }

    template <class C, class R>
    ComponentBuilder& Operation(std::string name, R (C::*fn)()) {
        return AddOperation({std::move(name), ArgKind::None,
                             [fn](Trackable& t, const ArgValue&) { (static_cast<T&>(t).*fn)(); }});
    }

    template <class C, class R, class A>
    ComponentBuilder& Operation(std::string name, R (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        return AddOperation(
            {std::move(name), ArgTraits<Plain>::kind,
             [fn](Trackable& t, const ArgValue& v) { (static_cast<T&>(t).*fn)(ArgTraits<Plain>::From(v)); },
             ArgRangeOf<Plain>(), "", FieldTraits<Plain>::Values()});
    }

    /// The field or operation just added accepts only numbers within [lo, hi] (for a vector or
    /// a list, each of its numbers).
    ComponentBuilder& Range(double lo, double hi) {
        if (lo > hi) return Mistake("Range(" + NumberText(lo) + ", " + NumberText(hi) + ") is empty");
        if (last_ == Last::Field && type_.fields.back().numeric)
            type_.fields.back().range = ValueRange{lo, hi};
        else if (last_ == Last::Operation && (type_.operations.back().kind == ArgKind::Int ||
                                              type_.operations.back().kind == ArgKind::Float))
            type_.operations.back().range = ValueRange{lo, hi};
        else
            return Mistake("Range() must follow a field or an operation that takes numbers");
        return *this;
    }

    /// The operation just added has its argument checked against the loaded scene, wherever an
    /// event list calls it: `fn(target, arg, ctx)` reports with `ctx.Error` and returns false.
    /// `rule` says what it asks, for the reference. A script's `call` is not checked so: it may
    /// try what content must not do.
    ComponentBuilder& CheckInScene(bool (*fn)(const T& target, const ArgValue& arg, LoadContext& ctx),
                                   std::string rule) {
        if (last_ != Last::Operation || type_.operations.back().kind == ArgKind::None)
            return Mistake("CheckInScene(target, arg, ctx) must follow an operation that takes an argument");
        type_.operations.back().check = [fn](Trackable& t, const ArgValue& v, LoadContext& ctx) {
            return fn(static_cast<const T&>(t), v, ctx);
        };
        type_.operations.back().checkRule = std::move(rule);
        return *this;
    }
    /// The field just added is checked against the loaded scene: `fn(component, ctx)`.
    ComponentBuilder& CheckInScene(bool (*fn)(const T& component, LoadContext& ctx), std::string rule) {
        if (last_ != Last::Field) return Mistake("CheckInScene(component, ctx) must follow a field");
        type_.fields.back().check = [fn](const Component& c, LoadContext& ctx) {
            return fn(static_cast<const T&>(c), ctx);
        };
        type_.fields.back().checkRule = std::move(rule);
        return *this;
    }
    /// The field just added (a string) names a picture: data must name one that is there.
    ComponentBuilder& Picture() {
        if (last_ != Last::Field) return Mistake("Picture() must follow a field");
        type_.fields.back().namesPicture = true;
        return *this;
    }

    /// The field just added is set by the game: dumps and `expect field` show it, scene data and
    /// scripts cannot set it.
    ComponentBuilder& ReadOnly() {
        if (last_ != Last::Field) return Mistake("ReadOnly() must follow a field");
        type_.fields.back().readOnly = true;
        return *this;
    }

    /// A check of the whole component once the loader has set its fields without error, for
    /// what no single field can say (parallel lists of one length). It reports with
    /// `ctx.Error(...)`, setting `ctx.field` to the field it is about. Derived types inherit it.
    ComponentBuilder& Check(void (*check)(const T&, LoadContext&)) {
        type_.checks.push_back(
            [check](const hr::Component& c, LoadContext& ctx) { check(static_cast<const T&>(c), ctx); });
        return *this;
    }
    /// A check of what the component needs of its object (other components there), run even
    /// when its own fields were in error. Derived types inherit it.
    ComponentBuilder& CheckObject(void (*check)(const T&, LoadContext&)) {
        type_.objectChecks.push_back(
            [check](const hr::Component& c, LoadContext& ctx) { check(static_cast<const T&>(c), ctx); });
        return *this;
    }

    ComponentType& Type() { return type_; }

  private:
    enum class Last { None, Field, Operation };

    ComponentBuilder& AddField(FieldInfo f) { return Add(type_.fields, std::move(f), Last::Field, "field"); }
    ComponentBuilder& AddOperation(OperationInfo o) {
        return Add(type_.operations, std::move(o), Last::Operation, "operation");
    }
    template <class Info>
    ComponentBuilder& Add(std::vector<Info>& list, Info info, Last kind, const std::string& what) {
        for (const Info& e : list)
            if (e.name == info.name) {
                last_ = Last::None;
                return Mistake(what + " '" + info.name + "' is registered twice" +
                               (type_.base ? " (a derived type inherits its base's " + what + "s)" : ""));
            }
        info.declaredIn = type_.name;
        list.push_back(std::move(info));
        last_ = kind;
        return *this;
    }
    ComponentBuilder& Mistake(const std::string& what) {
        errors_.push_back("component type '" + type_.name + "': " + what);
        return *this;
    }

    ComponentType& type_;
    std::vector<std::string>& errors_;
    Last last_ = Last::None;
};

template <class R>
class RecordBuilder {
  public:
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        RecordFields<R>::List().push_back({std::move(name),
                                           [member](R& r, const json& j, LoadContext& ctx) {
                                               return FieldCodec<M>::Read(j, r.*member, ctx);
                                           },
                                           [member](const R& r) { return FieldCodec<M>::Write(r.*member); },
                                           &KindOf<M>});
        return *this;
    }
};

/// A record type as the reference lists it: each field's name, kind and default.
struct RecordType {
    struct FieldSummary {
        std::string name;
        std::string kind;
        json defaultValue;
    };
    std::string name;
    std::function<std::vector<FieldSummary>(const Registry&)> describe;
};

class Registry {
  public:
    Registry();

    /// Registers a component type placed in scenes by `name`. With `Base` (a type registered
    /// before it) it inherits the base's fields and operations.
    template <class T, class Base = void>
    ComponentBuilder<T> Component(std::string name) {
        return Define<T, Base>(std::move(name), true);
    }
    /// Registers a type that others derive from and that scene data does not place itself.
    template <class T, class Base = void>
    ComponentBuilder<T> BaseType(std::string name) {
        return Define<T, Base>(std::move(name), false);
    }

    template <class R>
    RecordBuilder<R> Record(std::string name) {
        RecordFields<R>::List().clear();  // registering again (a new registry) starts afresh
        RecordFields<R>::Name() = name;
        records_.push_back({std::move(name), [](const Registry& r) {
                                std::vector<RecordType::FieldSummary> out;
                                const R defaults{};
                                for (const auto& f : RecordFields<R>::List())
                                    out.push_back({f.name, f.kind ? f.kind(r) : "value", f.get(defaults)});
                                return out;
                            }});
        return {};
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* TypeOf(const hr::Component& c) const;
    const ComponentType* TypeOf(std::type_index t) const;
    std::string NameOf(const hr::Component& c) const;
    /// Operations every scene object has (SetActive).
    const std::vector<OperationInfo>& ObjectOperations() const { return objectOps_; }
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }
    const std::vector<RecordType>& Records() const { return records_; }

    /// Creates a component of a registered, placeable type; nullptr otherwise.
    std::unique_ptr<hr::Component> Create(std::string_view name) const;

    /// What went wrong in registrations, one line each ("component type 'Text' is registered
    /// twice"). A host must not start while this is not empty.
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    template <class T, class Base>
    ComponentBuilder<T> Define(std::string name, bool placeable) {
        static_assert(std::is_base_of_v<hr::Component, T>);
        auto t = std::make_unique<ComponentType>();
        t->name = std::move(name);
        t->type = typeid(T);
        t->create = [] { return std::make_unique<T>(); };
        t->placeable = placeable;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
            Inherit(*t, typeid(Base));
        }
        return ComponentBuilder<T>(Add(std::move(t)), errors_);
    }
    void Inherit(ComponentType& t, std::type_index base);
    /// Keeps `t`; a refused one (its name or C++ type already taken) is kept aside, so that the
    /// builder still writes into a live type, and the mistake is recorded.
    ComponentType& Add(std::unique_ptr<ComponentType> t);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::vector<std::unique_ptr<ComponentType>> refused_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<OperationInfo> objectOps_;
    std::vector<RecordType> records_;
    std::vector<std::string> errors_;
};

}  // namespace hr
