/*
 * Reads and writes a material's named pictures, and lets data refer to the material of a
 * SpriteRenderer. A MaterialRef keeps the renderer's id, not a pointer, and looks it up again on
 * each access, so it yields null once the renderer is gone.
 */
#include "engine/media/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/media/SpriteRenderer.h"

namespace hr {

void Material::SetTexture(std::string_view property, std::string texture) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), std::move(texture));
    else
        it->second = std::move(texture);
}

const std::string& Material::GetTexture(std::string_view property) const {
    // Static, so the reference returned for a property that is not set outlives the call.
    static const std::string none;
    auto it = textures_.find(property);
    return it == textures_.end() ? none : it->second;
}

bool FieldCodec<Material>::Read(const json& j, Material& v, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected { \"_MainTex\": \"picture\", ... }, got " + JsonKind(j));
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::FieldScope scope(ctx, "." + it.key());
        if (!it.value().is_string()) {
            // A bad entry is reported and skipped, and reading goes on, so one load reports all of
            // them and still keeps the good ones.
            ok = ctx.Error("expected a picture name, got " + JsonKind(it.value()));
            continue;
        }
        v.SetTexture(it.key(), it.value().get<std::string>());
    }
    return ok;
}

void FieldCodec<Material>::Write(const Material& v, json& out, const Registry&) {
    out = json::object();
    for (const auto& [k, t] : v.Textures()) out[k] = t;
}

MaterialRef::MaterialRef(SpriteRenderer* r) : renderer_(r ? r->Id() : HandleId{}) {}

SpriteRenderer* MaterialRef::Renderer() const {
    return Handle<SpriteRenderer>::FromId(renderer_).Get();
}

Material* MaterialRef::Get() const {
    SpriteRenderer* r = Renderer();
    // The pointer leads into the renderer itself, so fetch it again rather than keep it past the
    // renderer's life.
    return r ? &r->material : nullptr;
}

bool FieldCodec<MaterialRef>::Read(const json& j, MaterialRef& v, LoadContext& ctx) {
    Handle<SpriteRenderer> h;
    if (!FieldCodec<Handle<SpriteRenderer>>::Read(j, h, ctx)) return false;
    // Reached only after a good read; a failed one leaves the earlier reference in place.
    v = MaterialRef(h.Get());
    return true;
}

void FieldCodec<MaterialRef>::Write(const MaterialRef& v, json& out, const Registry&) {
    const SpriteRenderer* r = v.Renderer();
    codec::WriteObject(r ? &r->Object() : nullptr, out);
}

}  // namespace hr
