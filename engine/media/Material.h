#pragma once
// How a renderer is painted: named texture properties, "_MainTex" being the picture drawn.
// In scene data a material is an object of property -> picture name:
//   "material": { "_MainTex": "truck_red" }
#include <map>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace hr {

class SpriteRenderer;

class Material {
  public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    void SetTexture(std::string_view property, std::string texture);
    /// The picture name under `property`; empty when none is set.
    const std::string& GetTexture(std::string_view property) const;
    const std::string& MainTexture() const { return GetTexture(kMainTexture); }
    const std::map<std::string, std::string, std::less<>>& Textures() const { return textures_; }

  private:
    std::map<std::string, std::string, std::less<>> textures_;
};

template <>
struct FieldCodec<Material> {
    static bool Read(const json& j, Material& v, LoadContext& ctx);
    static void Write(const Material& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "material { property: picture }"; }
};

/// A field naming the material of another object's SpriteRenderer by that object's path.
class MaterialRef {
  public:
    MaterialRef() = default;
    explicit MaterialRef(SpriteRenderer* r);
    /// nullptr when unset or when the renderer is gone.
    Material* Get() const;
    Material* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    SpriteRenderer* Renderer() const;

  private:
    HandleId renderer_;
};

template <>
struct FieldCodec<MaterialRef> {
    static bool Read(const json& j, MaterialRef& v, LoadContext& ctx);
    static void Write(const MaterialRef& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "material of the SpriteRenderer at an object path"; }
};

}  // namespace hr
