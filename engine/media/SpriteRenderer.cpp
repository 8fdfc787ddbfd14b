/*
 * Registers what is drawn for an object and chooses its picture.
 */
#include "engine/media/SpriteRenderer.h"

#include "engine/core/Registration.h"

namespace hr {

void SpriteRenderer::Register(Registry& r) {
    r.Component<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Picture()
        .Field("shape", &SpriteRenderer::shape)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("material", &SpriteRenderer::material)
        .Operation("SetSprite", &SpriteRenderer::SetSprite)
        .Operation("SetMainTexture", &SpriteRenderer::SetMainTexture);
}

// Returns a reference into this renderer, so copy the name to keep it longer. Setting the main
// texture to an empty name brings `sprite` back.
const std::string& SpriteRenderer::Picture() const {
    const std::string& main = material.MainTexture();
    return main.empty() ? sprite : main;
}

}  // namespace hr
