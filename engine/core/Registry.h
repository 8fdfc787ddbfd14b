#pragma once
// The one place where names in scene data meet code. Each component type registers its name,
// its fields (name -> setter from a data value, and a getter for dumps) and its operations
// (name -> invoker taking at most one simple argument). Records (plain structs used in fields)
// register their fields the same way.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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

struct OperationInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Trackable& target, const ArgValue& arg)> invoke;
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const json&, LoadContext&)> set;
    std::function<json(const Component&)> get;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

// ---------------------------------------------------------------------------------------------
// Field codecs: how a field of type V is read from scene data and written back for dumps.

template <class E>
struct EnumNames;  // specialise with `static constexpr std::array<std::string_view, N> names`

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

/// Fields of a plain struct used as a field type (for example a level record).
template <class R>
struct RecordFields {
    struct Entry {
        std::string name;
        std::function<bool(R&, const json&, LoadContext&)> set;
        std::function<json(const R&)> get;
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
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(const json& j, I& v, LoadContext& ctx) {
        if (!j.is_number_integer()) return ctx.Error("expected a whole number, got " + JsonKind(j));
        v = j.get<I>();
        return true;
    }
    static json Write(I v) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(const json& j, F& v, LoadContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected a number, got " + JsonKind(j));
        v = j.get<F>();
        return true;
    }
    static json Write(F v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string, got " + JsonKind(j));
        v = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const json& j, Vec2& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return ctx.Error("expected [x, y], got " + JsonKind(j));
        v = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    static json Write(Vec2 v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const json& j, Color& v, LoadContext& ctx);
    static json Write(Color v) { return json::array({v.r, v.g, v.b, v.a}); }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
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
        return ctx.Error("expected one of " + all + ", got " + j.dump());
    }
    static json Write(E v) {
        const auto i = static_cast<std::size_t>(v);
        const auto& names = EnumNames<E>::names;
        if (i < names.size()) return std::string(names[i]);
        return static_cast<int>(v);
    }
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
};

/// A component reference: the path of the object that carries it (the first of that type).
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const json& j, Handle<C>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_string()) return ctx.Error("expected an object path or null, got " + JsonKind(j));
        SceneObject* o = ctx.FindObject(j.get<std::string>());
        if (!o) return false;
        C* c = o->GetComponent<C>();
        if (!c) return ctx.Error("object '" + j.get<std::string>() + "' has no " + ctx.TypeNameOf(typeid(C)));
        v = c;
        return true;
    }
    static json Write(const Handle<C>& v) {
        if (C* c = v.Get()) return c->Object().Path();
        return nullptr;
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
};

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

// ---------------------------------------------------------------------------------------------

class Registry;

template <class T>
class ComponentBuilder {
  public:
    explicit ComponentBuilder(ComponentType& t) : type_(t) {}

    template <class C, class M>
    ComponentBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields.push_back({std::move(name),
                                [member](Component& c, const json& j, LoadContext& ctx) {
                                    return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                },
                                [member](const Component& c) {
                                    return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
                                }});
        return *this;
    }

    /// A field read and written through accessors, for values the component keeps in range.
    template <class C, class V, class S>
    ComponentBuilder& Property(std::string name, V (C::*get)() const, void (S::*set)(V)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<S, T>);
        type_.fields.push_back({std::move(name),
                                [set](Component& c, const json& j, LoadContext& ctx) {
                                    std::remove_cvref_t<V> v{};
                                    if (!FieldCodec<std::remove_cvref_t<V>>::Read(j, v, ctx)) return false;
                                    (static_cast<T&>(c).*set)(v);
                                    return true;
                                },
                                [get](const Component& c) {
                                    return FieldCodec<std::remove_cvref_t<V>>::Write(
                                        (static_cast<const T&>(c).*get)());
                                }});
        return *this;
    }

    template <class C, class R>
    ComponentBuilder& Operation(std::string name, R (C::*fn)()) {
        type_.operations.push_back({std::move(name), ArgKind::None,
                                    [fn](Trackable& t, const ArgValue&) { (static_cast<T&>(t).*fn)(); }});
        return *this;
    }

    template <class C, class R, class A>
    ComponentBuilder& Operation(std::string name, R (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        type_.operations.push_back(
            {std::move(name), ArgTraits<Plain>::kind,
             [fn](Trackable& t, const ArgValue& v) { (static_cast<T&>(t).*fn)(ArgTraits<Plain>::From(v)); }});
        return *this;
    }

    ComponentType& Type() { return type_; }

  private:
    ComponentType& type_;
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
                                           [member](const R& r) { return FieldCodec<M>::Write(r.*member); }});
        return *this;
    }
};

class Registry {
  public:
    Registry();

    template <class T>
    ComponentBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<hr::Component, T>);
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->type = typeid(T);
        t->create = [] { return std::make_unique<T>(); };
        ComponentType& ref = *t;
        Add(std::move(t));
        return ComponentBuilder<T>(ref);
    }

    template <class R>
    RecordBuilder<R> Record(std::string name) {
        RecordFields<R>::List().clear();  // registering again (a new registry) starts afresh
        RecordFields<R>::Name() = std::move(name);
        return {};
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* TypeOf(const hr::Component& c) const;
    const ComponentType* TypeOf(std::type_index t) const;
    std::string NameOf(const hr::Component& c) const;
    /// Operations every scene object has (SetActive).
    const std::vector<OperationInfo>& ObjectOperations() const { return objectOps_; }
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }

    /// Creates a component of a registered type; nullptr when the name is unknown.
    std::unique_ptr<hr::Component> Create(std::string_view name) const;

  private:
    void Add(std::unique_ptr<ComponentType> t);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<OperationInfo> objectOps_;
};

}  // namespace hr
