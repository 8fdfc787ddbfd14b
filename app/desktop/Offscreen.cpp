/*
 * Owns a 32-bit ARGB surface and a software renderer that draws into it, with canvas units scaled
 * to its size. When either cannot be made the renderer stays null, which is what Ok() reports.
 * SavePng and PixelAt flush queued draws first, because they read the surface directly and not
 * through the renderer.
 */
#include "app/desktop/Offscreen.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace hr {

Offscreen::Offscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("offscreen: cannot make a picture: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("offscreen: cannot draw into a picture: ") + SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(Canvas::kWidth), static_cast<int>(Canvas::kHeight));
}

Offscreen::~Offscreen() {
    // The renderer draws into the surface, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Offscreen::SavePng(const std::string& path) const {
    if (!surface_ || !renderer_) return false;
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("offscreen: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

SDL_Color Offscreen::PixelAt(int x, int y) const {
    if (renderer_) SDL_RenderFlush(renderer_);
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // The pitch counts bytes and may exceed width * 4, hence the byte pointer.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 px;
    std::memcpy(&px, row + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(px, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace hr
