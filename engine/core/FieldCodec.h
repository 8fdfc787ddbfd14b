#pragma once
// Field codecs: how a field of type V is read from scene data, written back as data would give
// it (dumps, `expect field`, the reference) and named in the reference. A value type of one's
// own specialises FieldCodec in its header and defines Read and Write in its source, so the
// header needs no JSON parser (json is only declared here):
//
//   template <>
//   struct FieldCodec<Material> {
//       static bool Read(const json& j, Material& v, LoadContext& ctx);  // errors via ctx.Error
//       static void Write(const Material& v, json& out, const Registry& r);
//       static std::string Kind(const Registry&) { return "material { property: picture }"; }
//   };
//
// Built in: bool, integers (whole numbers that fit the type, never wrapped or cut), floats,
// strings, [x, y] vectors, colours, named enumerations (engine/core/EnumNames.h), lists, object
// paths (Handle<SceneObject>), component references (Handle<C>: the object carrying one) and
// records: any other struct, read through the registry's record type of it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace hr {

/// The few steps on JSON values that the codec templates take, out of line.
namespace codec {
bool ReadBool(const json& j, bool& v, LoadContext& ctx);
/// A whole number within lo..hi, the limits of the integer type named `type` ("int16").
bool ReadWhole(const json& j, std::int64_t lo, std::int64_t hi, const std::string& type, std::int64_t& v,
               LoadContext& ctx);
bool ReadWholeUnsigned(const json& j, const std::string& type, std::uint64_t& v, LoadContext& ctx);
/// A finite number; with `asFloat`, one a float can hold.
bool ReadNumber(const json& j, bool asFloat, double& v, LoadContext& ctx);
bool ReadString(const json& j, std::string& v, LoadContext& ctx);
/// One of `names`, by name or by number.
bool ReadEnum(const json& j, const std::string_view* names, std::size_t count, std::size_t& index,
              LoadContext& ctx);
/// A list; `count` is its length, At its elements.
bool ReadList(const json& j, std::size_t& count, LoadContext& ctx);
const json& At(const json& list, std::size_t i);
/// An object path, or null for none (`v` nullptr); false after an error.
bool ReadObject(const json& j, SceneObject*& v, LoadContext& ctx);
/// The first component on `o` for which `is` holds.
Component* FindOn(const SceneObject& o, bool (*is)(const Component&));
/// A string value as it stands, any other value as data writes it.
std::string Text(const json& j);

void WriteBool(bool v, json& out);
void WriteWhole(std::int64_t v, json& out);
void WriteWholeUnsigned(std::uint64_t v, json& out);
void WriteNumber(double v, json& out);
void WriteString(std::string_view v, json& out);
void WriteEnum(std::size_t index, const std::string_view* names, std::size_t count, json& out);
/// Makes `out` an empty list; Append adds an element and returns it.
void WriteList(json& out);
json& Append(json& list);
/// The object's path, or null.
void WriteObject(const SceneObject* o, json& out);
}  // namespace codec

template <class V, class Enable = void>
struct FieldCodec;  // primary: records (below)

template <>
struct FieldCodec<bool> {
    static bool Read(const json& j, bool& v, LoadContext& ctx) { return codec::ReadBool(j, v, ctx); }
    static void Write(bool v, json& out, const Registry&) { codec::WriteBool(v, out); }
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
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
        std::uint64_t u = 0;
        if (!codec::ReadWholeUnsigned(j, IntegerName<I>(), u, ctx)) return false;
        v = static_cast<I>(u);
    } else {
        std::int64_t s = 0;
        if (!codec::ReadWhole(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                              IntegerName<I>(), s, ctx))
            return false;
        v = static_cast<I>(s);
    }
    return true;
}

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(const json& j, I& v, LoadContext& ctx) { return ReadWhole(j, v, ctx); }
    static void Write(I v, json& out, const Registry&) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t))
            codec::WriteWholeUnsigned(v, out);
        else
            codec::WriteWhole(v, out);
    }
    static std::string Kind(const Registry&) { return IntegerName<I>(); }
};

/// A number from data that `F` can hold (a float overflows to infinity past about 3.4e38).
template <class F>
bool ReadReal(const json& j, F& v, LoadContext& ctx) {
    double d = 0;
    if (!codec::ReadNumber(j, std::is_same_v<F, float>, d, ctx)) return false;
    v = static_cast<F>(d);
    return true;
}

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(const json& j, F& v, LoadContext& ctx) { return ReadReal(j, v, ctx); }
    static void Write(F v, json& out, const Registry&) { codec::WriteNumber(v, out); }
    static std::string Kind(const Registry&) { return "float"; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const json& j, std::string& v, LoadContext& ctx) { return codec::ReadString(j, v, ctx); }
    static void Write(const std::string& v, json& out, const Registry&) { codec::WriteString(v, out); }
    static std::string Kind(const Registry&) { return "string"; }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const json& j, Vec2& v, LoadContext& ctx);
    static void Write(Vec2 v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "[x, y]"; }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const json& j, Color& v, LoadContext& ctx);
    static void Write(Color v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "colour [r, g, b(, a)] 0..1 or \"#rrggbb(aa)\""; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        std::size_t i = 0;
        if (!codec::ReadEnum(j, names.data(), names.size(), i, ctx)) return false;
        v = static_cast<E>(i);
        return true;
    }
    static void Write(E v, json& out, const Registry&) {
        const auto& names = EnumNames<E>::names;
        codec::WriteEnum(static_cast<std::size_t>(v), names.data(), names.size(), out);
    }
    static std::string Kind(const Registry&) { return SceneEnum<E> ? "scene of the build" : "enumeration"; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const json& j, std::vector<V>& v, LoadContext& ctx) {
        std::size_t count = 0;
        if (!codec::ReadList(j, count, ctx)) return false;
        v.clear();
        v.resize(count);
        bool ok = true;
        for (std::size_t i = 0; i < count; ++i) {
            LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            ok = FieldCodec<V>::Read(codec::At(j, i), v[i], ctx) && ok;
        }
        return ok;
    }
    static void Write(const std::vector<V>& v, json& out, const Registry& r) {
        codec::WriteList(out);
        for (const V& e : v) FieldCodec<V>::Write(e, codec::Append(out), r);
    }
    static std::string Kind(const Registry& r);
};

/// An object reference: its path in the scene, or null for none.
template <>
struct FieldCodec<Handle<SceneObject>> {
    static bool Read(const json& j, Handle<SceneObject>& v, LoadContext& ctx);
    static void Write(const Handle<SceneObject>& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "object path"; }
};

/// A component reference: the path of the object that carries it (the first of that type).
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const json& j, Handle<C>& v, LoadContext& ctx) {
        SceneObject* o = nullptr;
        if (!codec::ReadObject(j, o, ctx)) return false;
        if (!o) {
            v = {};
            return true;
        }
        Component* c =
            codec::FindOn(*o, [](const Component& x) { return dynamic_cast<const C*>(&x) != nullptr; });
        if (!c) return ctx.Error("object '" + codec::Text(j) + "' has no " + ctx.TypeNameOf(typeid(C)));
        v = dynamic_cast<C*>(c);
        return true;
    }
    static void Write(const Handle<C>& v, json& out, const Registry&) {
        const C* c = v.Get();
        codec::WriteObject(c ? &c->Object() : nullptr, out);
    }
    static std::string Kind(const Registry& r) {
        return "object path (its " + RegisteredTypeName(r, typeid(C)) + ")";
    }
};

/// Records: a JSON object whose keys are the fields of the registry's record type of R.
template <class R, class Enable>
struct FieldCodec {
    static constexpr bool kRecord = true;
    static bool Read(const json& j, R& v, LoadContext& ctx) { return ReadRecord(typeid(R), &v, j, ctx); }
    static void Write(const R& v, json& out, const Registry& r) { WriteRecord(r, typeid(R), &v, out); }
    static std::string Kind(const Registry& r) { return RecordKind(r, typeid(R)); }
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

/// A value read as a record (through the registry's descriptor of its type).
template <class V>
concept RecordValue = requires {
    requires FieldCodec<V>::kRecord;
};

template <class V>
struct HoldsRecords : std::bool_constant<RecordValue<V>> {};
template <class V>
struct HoldsRecords<std::vector<V>> : HoldsRecords<V> {};

/// Runs the scene checks of every record inside `v`, each at its place in the field.
template <class V>
bool CheckRecordsIn(const V& v, LoadContext& ctx) {
    if constexpr (RecordValue<V>) {
        return CheckRecordInScene(typeid(V), &v, ctx);
    } else {
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            ok = CheckRecordsIn(v[i], ctx) && ok;
        }
        return ok;
    }
}

}  // namespace hr
