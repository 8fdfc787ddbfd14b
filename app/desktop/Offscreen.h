#pragma once
// A picture drawn with SDL's software renderer into memory: no window, no display. Screenshots,
// golden-picture tests and the benchmark draw into one.
#include <SDL.h>

#include <string>

namespace hr {

class Offscreen {
  public:
    /// A `width` x `height` picture of the 1280 x 720 canvas (scaled when smaller or larger).
    explicit Offscreen(int width = 1280, int height = 720);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    /// Writes the picture as a PNG; false (and the reason logged) when it cannot.
    bool SavePng(const std::string& path) const;
    /// The pixel at (x, y) as RGBA.
    SDL_Color PixelAt(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace hr
