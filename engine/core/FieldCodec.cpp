/*
 * Turns JSON values into C++ field values and back, for the codec templates in the header, which
 * add only the casts to the concrete type. A reader checks the JSON kind, then the range, and only
 * then assigns; a mismatch returns the result of ctx.Error, which callers pass on as failure.
 * Scalar outputs therefore keep their old value on failure, while object pointers are nulled first
 * and a vector may be half filled. Writers report no errors and replace what the output held.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace hr {
namespace codec {

bool ReadBool(const json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
    return true;
}

// Refuses 2.0 as well as 2.5, because the parser stores both as floating point. For a uint8
// (0..255), 300 is stored unsigned and fails against hi, and -1 is stored signed and fails against
// lo.
bool ReadWhole(const json& j, std::int64_t lo, std::int64_t hi, const std::string& type, std::int64_t& v,
               LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected a whole number, got " + JsonKind(j));
    // The parser keeps positive numbers unsigned and negative ones signed, both 64-bit.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                             : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    if (!fits)
        return ctx.Error("the number " + j.dump() + " does not fit an " + type + " (" + std::to_string(lo) +
                         ".." + std::to_string(hi) + ")");
    v = j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
    return true;
}

bool ReadWholeUnsigned(const json& j, const std::string& type, std::uint64_t& v, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected a whole number, got " + JsonKind(j));
    // Tests how the number is stored, relying on the parser to keep only negative ones signed.
    if (!j.is_number_unsigned())
        return ctx.Error("the number " + j.dump() + " does not fit an " + type + " (0.." +
                         std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")");
    v = j.get<std::uint64_t>();
    return true;
}

bool ReadNumber(const json& j, bool asFloat, double& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, got " + JsonKind(j));
    const double d = j.get<double>();
    // 1e39 is finite as a double but infinite once narrowed, so the float case tests the narrowed
    // value.
    if (asFloat ? !std::isfinite(static_cast<float>(d)) : !std::isfinite(d))
        return ctx.Error("the number " + j.dump() + " is too large for a float");
    v = d;
    return true;
}

bool ReadString(const json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
    return true;
}

// The index is a position in names, and the codec casts it straight to the enumeration, so names
// must follow the values from 0 up. Names match exactly, case included. With three names, 2 is
// accepted, while 3, -1 and the string "2" all reach the error unless a name is spelt that way.
bool ReadEnum(const json& j, const std::string_view* names, std::size_t count, std::size_t& index,
              LoadContext& ctx) {
    // By number: only the numbers of its values (the parser keeps non-negative ones unsigned).
    if (j.is_number_unsigned() && j.get<std::uint64_t>() < count) {
        index = static_cast<std::size_t>(j.get<std::uint64_t>());
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == s) {
                index = i;
                return true;
            }
    }
    std::string all;
    for (std::size_t i = 0; i < count; ++i) all += (all.empty() ? "" : ", ") + std::string(names[i]);
    return ctx.Error("expected one of " + all + " (or their numbers 0.." + std::to_string(count - 1) +
                     "), got " + j.dump());
}

bool ReadList(const json& j, std::size_t& count, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list, got " + JsonKind(j));
    count = j.size();
    return true;
}

// Does no bounds check; i must be below the count that ReadList gave.
const json& At(const json& list, std::size_t i) {
    return list[i];
}

// A null v with a true result means the data asked for no object, so callers must test the result
// and not the pointer.
bool ReadObject(const json& j, SceneObject*& v, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Error("expected an object path or null, got " + JsonKind(j));
    v = ctx.FindObject(j.get<std::string>());
    return v != nullptr;
}

Component* FindOn(const SceneObject& o, bool (*is)(const Component&)) {
    for (const auto& c : o.Components())
        if (is(*c)) return c.get();
    return nullptr;
}

std::string Text(const json& j) {
    // dump() would put quotes around a string, which would then show up inside messages.
    return j.is_string() ? j.get<std::string>() : j.dump();
}

void WriteBool(bool v, json& out) {
    out = v;
}
void WriteWhole(std::int64_t v, json& out) {
    out = v;
}
void WriteWholeUnsigned(std::uint64_t v, json& out) {
    out = v;
}
void WriteNumber(double v, json& out) {
    out = v;
}
void WriteString(std::string_view v, json& out) {
    out = std::string(v);
}

// A value without a name is written as its number; a cast from -1 arrives as the largest size_t
// and comes out as -1 again.
void WriteEnum(std::size_t index, const std::string_view* names, std::size_t count, json& out) {
    if (index < count)
        out = std::string(names[index]);
    else
        out = static_cast<std::int64_t>(index);
}

void WriteList(json& out) {
    out = json::array();
}

// The null is a placeholder for the caller to overwrite. The reference lasts only until the next
// Append, which may move the elements.
json& Append(json& list) {
    list.push_back(nullptr);
    return list.back();
}

void WriteObject(const SceneObject* o, json& out) {
    if (o)
        out = o->Path();
    else
        out = nullptr;
}

}  // namespace codec

bool FieldCodec<Vec2>::Read(const json& j, Vec2& v, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return ctx.Error("expected [x, y], got " + JsonKind(j));
    // With [1, 1e39], x is already set when y fails.
    return ReadReal(j[0], v.x, ctx) && ReadReal(j[1], v.y, ctx);
}

void FieldCodec<Vec2>::Write(Vec2 v, json& out, const Registry&) {
    out = json::array({v.x, v.y});
}

bool FieldCodec<Color>::Read(const json& j, Color& v, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Every element is checked before v is assigned, so a bad one leaves the old colour.
        for (const auto& e : j)
            if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1)
                return ctx.Error("expected [r, g, b] or [r, g, b, a] numbers 0..1, got " + j.dump());
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
             j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        const std::string s = j.get<std::string>();
        // The digits are checked first because stoi throws on text it can't parse and stops
        // quietly at a stray character after a digit.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Pair i starts at character 1 + 2 * i, after the '#': "#ff8000" gives 255, 128 and 0,
            // so 1, about 0.502 and 0, with alpha 1.
            auto byte = [&](int i) {
                return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
            };
            v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
            return true;
        }
    }
    return ctx.Error("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + j.dump());
}

void FieldCodec<Color>::Write(Color v, json& out, const Registry&) {
    out = json::array({v.r, v.g, v.b, v.a});
}

bool FieldCodec<Handle<SceneObject>>::Read(const json& j, Handle<SceneObject>& v, LoadContext& ctx) {
    SceneObject* o = nullptr;
    if (!codec::ReadObject(j, o, ctx)) return false;
    v = o;
    return true;
}

void FieldCodec<Handle<SceneObject>>::Write(const Handle<SceneObject>& v, json& out, const Registry&) {
    codec::WriteObject(v.Get(), out);
}

}  // namespace hr
