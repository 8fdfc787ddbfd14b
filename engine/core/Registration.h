#pragma once
// The builders of registrations, for the Register functions (only they include this):
//
//   void ParkingPoint::Register(Registry& r) {
//       r.Component<ParkingPoint>("ParkingPoint")
//           .Field("onEnter", &ParkingPoint::onEnter)
//           .Field("delayTime", &ParkingPoint::delayTime)
//           .Range(0, 60)
//           .Operation("LateCall", &ParkingPoint::LateCall);
//   }
//   void Level::Register(Registry& r) {
//       r.Record<Level>("Level").Field("reward", &Level::reward).AtLeast(0);
//   }
//
// A record's fields take the same modifiers as a component's: Range / AtLeast, Picture,
// ReadOnly and CheckInScene, each about the field just added.
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"

namespace hr {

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
    static SceneObject* From(const ArgValue& v) { return ArgObject(v); }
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

/// Fields of T (a component type or a record) and what each accepts. `Self` is the builder
/// that the calls return, so that a component's chain goes on with its operations.
template <class Self, class T>
class FieldBuilder {
  public:
    template <class C, class M>
    Self& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* owner, const json& j, LoadContext& ctx) {
            return FieldCodec<M>::Read(j, Own(owner).*member, ctx);
        };
        f.write = [member](const void* owner, json& out, const Registry& r) {
            FieldCodec<M>::Write(Own(owner).*member, out, r);
        };
        if constexpr (HoldsRecords<M>::value)
            f.records = [member](const void* owner, LoadContext& ctx) {
                return CheckRecordsIn(Own(owner).*member, ctx);
            };
        DescribeField<M>(f);
        return AddField(std::move(f));
    }

    /// A field read and written through accessors, for values the owner keeps in range.
    template <class C, class V, class S>
    Self& Property(std::string name, V (C::*get)() const, void (S::*set)(V)) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        static_assert(std::is_base_of_v<S, T> || std::is_same_v<S, T>);
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [set](void* owner, const json& j, LoadContext& ctx) {
            Plain v{};
            if (!FieldCodec<Plain>::Read(j, v, ctx)) return false;
            (Own(owner).*set)(v);
            return true;
        };
        f.write = [get](const void* owner, json& out, const Registry& r) {
            FieldCodec<Plain>::Write((Own(owner).*get)(), out, r);
        };
        if constexpr (HoldsRecords<Plain>::value)
            f.records = [get](const void* owner, LoadContext& ctx) {
                return CheckRecordsIn((Own(owner).*get)(), ctx);
            };
        DescribeField<Plain>(f);
        return AddField(std::move(f));
    }

    /// The field just added accepts only numbers within [lo, hi] (for a vector or a list, each
    /// of its numbers).
    Self& Range(double lo, double hi) {
        if (lo > hi) return Mistake("Range(" + NumberText(lo) + ", " + NumberText(hi) + ") is empty");
        return SetRange({lo, hi}, "Range()");
    }
    /// The field just added accepts only numbers of `lo` or more (a price, a length).
    Self& AtLeast(double lo) { return SetRange({lo, std::numeric_limits<double>::infinity()}, "AtLeast()"); }

    /// The field just added is checked against the loaded scene: `fn(owner, ctx)` reports with
    /// `ctx.Error` and returns false; `rule` says what it asks, for the reference. In a record
    /// it runs for each record the scene holds, at its place ("levelData[2].levelObject").
    Self& CheckInScene(bool (*fn)(const T& owner, LoadContext& ctx), std::string rule) {
        if (last_ != Last::Field)
            return Mistake(std::string("CheckInScene(") + ownerWord_ + ", ctx) must follow a field");
        fields_.back().check = [fn](const void* owner, LoadContext& ctx) { return fn(Own(owner), ctx); };
        fields_.back().checkRule = std::move(rule);
        return self();
    }
    /// The field just added (a string) names a picture: data must name one that is there.
    Self& Picture() {
        if (last_ != Last::Field) return Mistake("Picture() must follow a field");
        fields_.back().namesPicture = true;
        return self();
    }
    /// The field just added is set by the game: dumps and `expect field` show it, scene data and
    /// scripts cannot set it.
    Self& ReadOnly() {
        if (last_ != Last::Field) return Mistake("ReadOnly() must follow a field");
        fields_.back().readOnly = true;
        return self();
    }

  protected:
    enum class Last { None, Field, Operation };

    FieldBuilder(std::vector<FieldInfo>& fields, const std::string& typeName, std::string mistakePrefix,
                 const char* ownerWord, const char* rangeFollows, bool inherits,
                 std::vector<std::string>& errors)
        : fields_(fields),
          typeName_(typeName),
          mistakePrefix_(std::move(mistakePrefix)),
          ownerWord_(ownerWord),
          rangeFollows_(rangeFollows),
          inherits_(inherits),
          errors_(errors) {}

    static T& Own(void* owner) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T&>(*static_cast<Component*>(owner));
        else
            return *static_cast<T*>(owner);
    }
    static const T& Own(const void* owner) { return Own(const_cast<void*>(owner)); }

    Self& self() { return static_cast<Self&>(*this); }
    Self& Mistake(const std::string& what) {
        errors_.push_back(mistakePrefix_ + what);
        return self();
    }
    Self& SetRange(ValueRange r, const char* call) {
        if (last_ != Last::Field || !fields_.back().numeric)
            return Mistake(std::string(call) + " must follow " + rangeFollows_);
        fields_.back().range = r;
        return self();
    }
    Self& AddField(FieldInfo f) { return Add(fields_, std::move(f), Last::Field, "field"); }
    template <class Info>
    Self& Add(std::vector<Info>& list, Info info, Last kind, const std::string& what) {
        for (const Info& e : list)
            if (e.name == info.name) {
                last_ = Last::None;
                return Mistake(what + " '" + info.name + "' is registered twice" +
                               (inherits_ ? " (a derived type inherits its base's " + what + "s)" : ""));
            }
        info.declaredIn = typeName_;
        list.push_back(std::move(info));
        last_ = kind;
        return self();
    }

    std::vector<FieldInfo>& fields_;
    const std::string& typeName_;
    std::string mistakePrefix_;
    const char* ownerWord_;
    const char* rangeFollows_;
    bool inherits_;
    std::vector<std::string>& errors_;
    Last last_ = Last::None;
};

template <class T>
class ComponentBuilder : public FieldBuilder<ComponentBuilder<T>, T> {
    using Base = FieldBuilder<ComponentBuilder<T>, T>;
    using typename Base::Last;

  public:
    ComponentBuilder(ComponentType& t, std::vector<std::string>& errors)
        : Base(t.fields, t.name, "component type '" + t.name + "': ", "component",
               "a field or an operation that takes numbers", t.base != nullptr, errors),
          type_(t) {}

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
        if (this->last_ != Last::Operation) return Base::Range(lo, hi);
        OperationInfo& op = type_.operations.back();
        if (lo > hi) return this->Mistake("Range(" + NumberText(lo) + ", " + NumberText(hi) + ") is empty");
        if (op.kind != ArgKind::Int && op.kind != ArgKind::Float)
            return this->Mistake("Range() must follow a field or an operation that takes numbers");
        op.range = ValueRange{lo, hi};
        return *this;
    }

    using Base::CheckInScene;
    /// The operation just added has its argument checked against the loaded scene, wherever an
    /// event list calls it: `fn(target, arg, ctx)` reports with `ctx.Error` and returns false.
    /// `rule` says what it asks, for the reference. A script's `call` is not checked so: it may
    /// try what content must not do.
    ComponentBuilder& CheckInScene(bool (*fn)(const T& target, const ArgValue& arg, LoadContext& ctx),
                                   std::string rule) {
        if (this->last_ != Last::Operation || type_.operations.back().kind == ArgKind::None)
            return this->Mistake(
                "CheckInScene(target, arg, ctx) must follow an operation that takes an argument");
        type_.operations.back().check = [fn](Trackable& t, const ArgValue& v, LoadContext& ctx) {
            return fn(static_cast<const T&>(t), v, ctx);
        };
        type_.operations.back().checkRule = std::move(rule);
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
    ComponentBuilder& AddOperation(OperationInfo o) {
        return this->Add(type_.operations, std::move(o), Last::Operation, "operation");
    }

    ComponentType& type_;
};

template <class R>
class RecordBuilder : public FieldBuilder<RecordBuilder<R>, R> {
    using Base = FieldBuilder<RecordBuilder<R>, R>;

  public:
    RecordBuilder(RecordType& t, std::vector<std::string>& errors)
        : Base(t.fields, t.name, "record type '" + t.name + "': ", "record", "a field that takes numbers",
               false, errors) {}
};

// ---------------------------------------------------------------------------------------------

template <class T, class Base>
ComponentBuilder<T> Registry::Component(std::string name) {
    return Define<T, Base>(std::move(name), true);
}

template <class T, class Base>
ComponentBuilder<T> Registry::BaseType(std::string name) {
    return Define<T, Base>(std::move(name), false);
}

template <class T, class Base>
ComponentBuilder<T> Registry::Define(std::string name, bool placeable) {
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

template <class R>
RecordBuilder<R> Registry::Record(std::string name) {
    static_assert(!std::is_base_of_v<hr::Component, R> && std::is_default_constructible_v<R>);
    auto t = std::make_unique<RecordType>();
    t->name = std::move(name);
    t->type = typeid(R);
    t->defaults = std::make_shared<const R>();
    return RecordBuilder<R>(AddRecord(std::move(t)), errors_);
}

}  // namespace hr
