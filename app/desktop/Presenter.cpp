/*
 * Draws the engine's current state through an SDL renderer. Draw clears the picture, settles where
 * the main view looks, draws sprites and playing effects, then lays the canvases over them,
 * walking each object tree from parent to child. Shapes end in a few fill primitives, which write
 * straight into the surface's pixels when the settings name a software target of a suitable format
 * and otherwise go through SDL. Pictures and texts become textures on first use and are cached,
 * stamped with the frame counter that the sweeps at the end of Draw use to drop stale ones. The
 * renderer is borrowed and must outlive the presenter.
 */
#include "app/desktop/Presenter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A widget that cannot be used reads as washed-out grey, whatever its own colour.
Color Greyed(Color c) {
    // The weights add up to 1, so an in-range colour lands between 0.35 and 0.65 and keeps a trace
    // of its brightness. Pure red has a luminance of 0.3 and becomes grey 0.44.
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float g = 0.35f + 0.3f * lum;
    return {g, g, g, c.a * 0.6f};
}

int TextAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Parents are visited before their children and siblings in order. An inactive object hides its
// whole subtree, because the walk returns before reaching the children.
template <class F>
void ForEachActive(const SceneObject& o, F&& f) {
    if (!o.ActiveSelf()) return;
    f(o);
    for (const auto& ch : o.Children()) ForEachActive(*ch, f);
}

// The active scene, if there is one, comes before the persistent one. This order decides ties
// later: among sprites of equal sorting order the persistent ones are drawn on top, and among
// cameras of equal depth the last visited wins.
template <class F>
void ForEachLiveObject(const Engine& engine, F&& f) {
    if (const Scene* s = engine.scenes.Active())
        for (const auto& r : s->Roots()) ForEachActive(*r, f);
    for (const auto& r : engine.scenes.Persistent().Roots()) ForEachActive(*r, f);
}

// The walk cannot be stopped early, so the test on `found` is what makes the first match win.
const SceneObject* FindTagged(const Engine& engine, std::string_view tag) {
    const SceneObject* found = nullptr;
    ForEachLiveObject(engine, [&](const SceneObject& o) {
        if (!found && o.CompareTag(tag)) found = &o;
    });
    return found;
}

// The point where a ray from the rect's centre at `angle` (radians, 0 = up, clockwise)
// leaves the rect.
Vec2 RectEdgeAt(const Rect& r, float angle) {
    // The ray is followed to whichever side it meets first, the smaller of the two distances. In a
    // 200 x 100 rect at 45 degrees the side is 141 away and the top 70.7, so the point lies 50
    // right of and 50 above the centre. The 1e-6 tests avoid dividing by zero when the ray runs
    // parallel to a side.
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const float hw = r.w / 2, hh = r.h / 2;
    float t = 1e9f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    const Vec2 c = r.Center();
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer, PresenterSettings settings)
    : renderer_(renderer), settings_(std::move(settings)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("presenter: cannot start the font library: ") + TTF_GetError());
        return;
    }
    // Opens one size as a probe, so a missing font is reported once here and DrawText can return
    // early instead of failing for every string.
    fontOk_ = Font(28) != nullptr;
    if (!fontOk_)
        Log::Error("presenter: cannot open the font " + settings_.fontPath +
                   " (install fonts-dejavu-core); texts are not drawn");
}

// Must run while the renderer is still alive, since the textures belong to it. A font size that
// could not be opened is cached as null, hence the test before closing.
Presenter::~Presenter() {
    for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture);
    for (auto& [name, e] : pictures_)
        for (Raster& r : e.sizes) SDL_DestroyTexture(r.texture);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// ---- primitives ------------------------------------------------------------------------------

void Presenter::FillRect(const Rect& r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    const SDL_Color col = ToSdl(c);
    if (FillDirect(r, col)) return;
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    // An opaque colour replaces what is below, so blending would give the same result at more
    // cost. Blending is switched back on afterwards, the state the constructor set up.
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Prepares drawing straight into the software target. It yields the scale and origin that take
// canvas units to surface pixels, and the pixel area that may be written. False means the caller
// has to use the renderer, because there is no target or its pixels are not laid out as FillSpan
// packs them. An empty area still returns true: the shape is dealt with, there is just nothing to
// see.
bool Presenter::DirectArea(float& sx, float& sy, int& ox, int& oy, SDL_Rect& area) {
    SDL_Surface* s = settings_.softwareTarget;
    if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    // Canvas units to surface pixels as the renderer maps them, inside its viewport and clip.
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    auto px = [](int v, float scale) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
    ox = px(vp.x, sx);
    oy = px(vp.y, sy);
    area = {ox, oy, px(vp.w, sx), px(vp.h, sy)};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        // The clip rectangle is relative to the viewport, so the viewport's origin is added. At
        // scale 0.5 with the viewport at 0,0, a clip of 100,50 sized 200 x 100 becomes 50,25 sized
        // 100 x 50.
        const SDL_Rect c{ox + px(clip.x, sx), oy + px(clip.y, sy), px(clip.w, sx), px(clip.h, sy)};
        if (!SDL_IntersectRect(&area, &c, &area)) area = {0, 0, 0, 0};
    }
    // FillSpan does no bounds checks of its own; this intersection keeps its writes inside the
    // surface's memory.
    const SDL_Rect whole{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) area = {0, 0, 0, 0};
    // What the renderer has queued so far must land first.
    SDL_RenderFlush(renderer_);
    return true;
}

// Fills the pixels from x0 up to but not including x1 in row y. The caller must already have
// clipped them to the area DirectArea gave.
void Presenter::FillSpan(int y, int x0, int x1, SDL_Color c) {
    SDL_Surface* s = settings_.softwareTarget;
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // it is treated as 32-bit pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    if (c.a == 255) {
        std::fill(row + x0, row + x1, 0xff000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
        return;
    }
    // Divides by 255 with rounding, using shifts, for the products up to 255 * 255 that occur
    // here. For 255 * 128 = 32640 it computes 32768 + 128 = 32896, and shifting by 8 gives 128.
    auto div255 = [](Uint32 v) {
        v += 128;
        return (v + (v >> 8)) >> 8;
    };
    // The source's share is the same for the whole span and is worked out once. White at alpha 128
    // over opaque black gives 128 in each colour, while the alpha stays at 128 + 127 = 255.
    const Uint32 a = c.a, na = 255 - a, sr = c.r * a, sg = c.g * a, sb = c.b * a;
    for (int x = x0; x < x1; ++x) {
        const Uint32 d = row[x];
        row[x] = (div255(a * 255 + (d >> 24) * na) << 24) | (div255(sr + ((d >> 16) & 0xff) * na) << 16) |
                 (div255(sg + ((d >> 8) & 0xff) * na) << 8) | div255(sb + (d & 0xff) * na);
    }
}

bool Presenter::FillDirect(const Rect& r, SDL_Color c) {
    float sx, sy;
    int ox, oy;
    SDL_Rect area;
    if (!DirectArea(sx, sy, ox, oy, area)) return false;
    auto px = [](float v, float scale) { return static_cast<int>(std::lround(v * scale)); };
    // Both edges are rounded, rather than one edge and the width, so rects that touch on the
    // canvas also touch in pixels. At scale 0.5 with origin 0, a rect from 3 to 7 covers pixels 2
    // to 4 and its neighbour from 7 to 11 covers 4 to 6, with no gap or overlap.
    const int x0 = std::max(area.x, ox + px(r.x, sx)), x1 = std::min(area.x + area.w, ox + px(r.x + r.w, sx));
    const int y0 = std::max(area.y, oy + px(r.y, sy)), y1 = std::min(area.y + area.h, oy + px(r.y + r.h, sy));
    if (x1 > x0)
        for (int y = y0; y < y1; ++y) FillSpan(y, x0, x1, c);
    return true;
}

// Fills a polygon row by row between its leftmost and rightmost crossing. That holds for convex
// shapes only; a notch in the outline would be filled over. The corner list scratch_ is a member
// so its memory is reused from call to call.
bool Presenter::FillConvexDirect(const Vec2* pts, int n, SDL_Color c) {
    float sx, sy;
    int ox, oy;
    SDL_Rect area;
    if (!DirectArea(sx, sy, ox, oy, area)) return false;
    std::vector<Vec2>& d = scratch_;
    d.clear();
    float minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < n; ++i) {
        d.push_back({static_cast<float>(ox) + pts[i].x * sx, static_cast<float>(oy) + pts[i].y * sy});
        minY = std::min(minY, d.back().y);
        maxY = std::max(maxY, d.back().y);
    }
    // Scanlines through pixel centres; a pixel is filled when its centre lies inside.
    const int y0 = std::max(area.y, static_cast<int>(std::ceil(minY - 0.5f)));
    // From minY 10.2 to maxY 13.7 the rows are 10 to 13, whose centres 10.5 to 13.5 lie inside.
    // Each such row has a corner on either side of its centre line, so some edge crosses it and xl
    // and xr are set before they are converted to int.
    const int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(maxY - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int i = 0; i < n; ++i) {
            const Vec2 a = d[static_cast<std::size_t>(i)], b = d[static_cast<std::size_t>((i + 1) % n)];
            // An edge counts when its ends lie on different sides of the centre line. A corner
            // exactly on the line belongs to one side, and a horizontal edge is skipped, so the
            // division below cannot be by zero.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        const int x0 = std::max(area.x, static_cast<int>(std::ceil(xl - 0.5f)));
        const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x1 > x0) FillSpan(y, x0, x1, c);
    }
    return true;
}

// Corners must go round a convex shape: the direct fill needs that, and the fallback cuts the
// shape into a fan from corner 0. Four corners give the triangles 0,1,2 and 0,2,3.
void Presenter::FillPolygon(const Vec2* corners, int count, Color c) {
    if (c.a <= 0 || count < 3) return;
    const SDL_Color col = ToSdl(c);
    if (FillConvexDirect(corners, count, col)) return;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i < count; ++i) v.push_back({{corners[i].x, corners[i].y}, col, {0, 0}});
    for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

void Presenter::FillQuad(const Vec2 q[4], Color c) {
    // Exact comparison is intended: an upright quad keeps its coordinates equal and can take the
    // rect path with its pixel-aligned edges, while even a slight turn goes to the polygon fill.
    // The minimum and absolute values below also cover a quad mirrored by a negative scale.
    if (q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x) {
        const float x0 = std::min(q[0].x, q[1].x), y0 = std::min(q[0].y, q[3].y);
        FillRect({x0, y0, std::fabs(q[1].x - q[0].x), std::fabs(q[3].y - q[0].y)}, c);
        return;
    }
    FillPolygon(q, 4, c);
}

void Presenter::FillEllipse(Vec2 center, Vec2 radii, float degrees, Color c) {
    constexpr int kSegments = 40;
    Vec2 pts[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSegments;
        // The angle is negated because canvas y points down while world y points up; the ellipse
        // then turns the same way as a quad whose corners were rotated in the world.
        const Vec2 p = Rotate({radii.x * std::cos(a), radii.y * std::sin(a)}, -degrees);
        pts[i] = {center.x + p.x, center.y + p.y};
    }
    FillPolygon(pts, kSegments, c);
}

void Presenter::DrawLine(Vec2 a, Vec2 b, float width, Color c) {
    const Vec2 d = b - a;
    const float len = d.Length();
    // Two equal points give no direction to build the width on, and dividing by the length would
    // fail, so nothing is drawn.
    if (len <= 0) return;
    // Half the width, at right angles to the line. From 0,0 to 10,0 at width 4 this is 0,2, giving
    // a rect from y -2 to 2.
    const Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    const Vec2 q[4] = {a + n, b + n, b - n, a - n};
    FillQuad(q, c);
}

// Corners come as top-left, top-right, bottom-right, bottom-left of the picture, matching the
// texture coordinates below. False means there is no texture, and the caller draws a plain shape
// in the tint colour instead.
bool Presenter::DrawPicture(const std::string& name, const Vec2 q[4], Color tint) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // The size is measured along the quad's own sides, so turning a picture does not ask for a
    // different raster.
    const Vec2 across = q[1] - q[0], down = q[3] - q[0];
    SDL_Texture* tex = Picture(name, across.Length() * sx, down.Length() * sy);
    if (!tex) return false;
    const SDL_Color col = ToSdl(tint);
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, col, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    return true;
}

namespace {

// Raster sizes step by a quarter of an octave, so a zooming view re-rasterises rarely.
int Quantise(float pixels) {
    // Rounds up to the next step: 100 pixels is 26.6 quarter octaves, becomes 27 and gives 108.
    // The small 1e-4 keeps a size that is already on a step, such as 128, from being pushed to the
    // next one by float error.
    const float p = std::clamp(pixels, 2.0f, 2048.0f);
    const float steps = std::ceil(std::log2(p) * 4 - 1e-4f);
    return std::clamp(static_cast<int>(std::lround(std::exp2(steps / 4))), 2, 2048);
}

// Tells whether a raster is close enough to be stretched rather than redrawn: one of 108 pixels
// serves wanted sizes from 72 to 144. The floor of 4 is for tiny pictures; without it a wanted
// size of 1 would refuse the 2-pixel raster Quantise makes for it, and draw a new one each time.
bool Near(int have, float want) {
    return static_cast<float>(have) >= want * 0.75f &&
           static_cast<float>(have) <= std::max(want * 1.5f, 4.0f);
}

std::string ReadAll(const std::filesystem::path& p) {
    std::string text;
    if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) {
        const Sint64 size = SDL_RWsize(rw);
        if (size > 0) {
            text.resize(static_cast<std::size_t>(size));
            // A short read is treated like no read at all. The empty text then fails the caller's
            // check for an SVG, so half a file is not parsed.
            if (SDL_RWread(rw, text.data(), 1, text.size()) != text.size()) text.clear();
        }
        SDL_RWclose(rw);
    }
    return text;
}

}  // namespace

std::size_t Presenter::CachedPictures() const {
    std::size_t n = 0;
    for (const auto& [name, e] : pictures_) n += e.sizes.size();
    return n;
}

// The scale mode is set on each request rather than at creation, because the quality level can
// change while the texture sits in the cache.
SDL_Texture* Presenter::Picture(const std::string& name, float pixelW, float pixelH) {
    SDL_Texture* tex = FindPicture(name, pixelW, pixelH);
    // The quality level says whether pictures scale smoothly or by their nearest pixel (cheaper,
    // a little rougher).
    if (tex)
        SDL_SetTextureScaleMode(
            tex, QualityTable::Active().smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

SDL_Texture* Presenter::FindPicture(const std::string& name, float pixelW, float pixelH) {
    if (name.empty()) return nullptr;
    // The file is looked up the first time a name is seen. The entry stays even when that fails,
    // so a bad picture costs one search and one log line, not one per frame.
    auto [it, fresh] = pictures_.try_emplace(name);
    PictureEntry& e = it->second;
    if (fresh) {
        namespace fs = std::filesystem;
        const fs::path base = fs::path(settings_.contentDir) / "pictures" / name;
        fs::path path = base;
        // Only plain names: a picture name from data must not reach outside the pictures folder.
        const bool plain = name.find("..") == std::string::npos && !fs::path(name).is_absolute();
        // A name without an extension prefers the drawing to the bitmap when both exist.
        if (plain && !base.has_extension())
            for (const char* ext : {".svg", ".png"})
                if (fs::exists(fs::path(base).concat(ext))) {
                    path = fs::path(base).concat(ext);
                    break;
                }
        std::string why = "cannot be read from " + path.string();
        if (plain && fs::is_regular_file(path)) {
            if (path.extension() == ".svg") {
                e.vector = true;
                e.data = ReadAll(path);
                // A drawing must say how large it is. SDL_image keeps (leaks) what it parsed of
                // one that does not, so such a file is refused before it gets there.
                const bool sized = e.data.find("<svg") != std::string::npos &&
                                   (e.data.find("viewBox") != std::string::npos ||
                                    (e.data.find("width") != std::string::npos &&
                                     e.data.find("height") != std::string::npos));
                if (!sized) {
                    why =
                        "cannot be decoded from " + path.string() + ": it is not an SVG drawing with a size";
                    e.failed = true;
                }
            } else if (SDL_Texture* tex = IMG_LoadTexture(renderer_, path.c_str())) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                int w = 0, h = 0;
                SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
                e.sizes.push_back({tex, w, h, frame_});
            } else {
                why = "cannot be decoded from " + path.string() + ": " + IMG_GetError();
                e.failed = true;
            }
        } else {
            e.failed = true;
        }
        if (e.failed) Log::Error("presenter: picture '" + name + "' " + why + "; drawing its colour instead");
    }
    if (e.failed) return nullptr;
    // A bitmap has a single texture at its own size, whatever size is asked for. SweepPictures
    // skips such entries, so the front element is there.
    if (!e.vector) {
        e.sizes.front().lastUsed = frame_;
        return e.sizes.front().texture;
    }
    // A drawing: the raster kept for about this size, else a new one at it.
    const float w = std::max(pixelW, 1.0f), h = std::max(pixelH, 1.0f);
    // The wanted size is capped at the largest raster Quantise makes. Without the cap a picture
    // 3000 pixels wide would need at least 2250 to match, would refuse its own 2048 raster, and
    // would be rasterised again on each draw.
    for (Raster& r : e.sizes)
        if (Near(r.w, std::min(w, 2048.0f)) && Near(r.h, std::min(h, 2048.0f))) {
            r.lastUsed = frame_;
            return r.texture;
        }
    // The drawing keeps its own shape inside the size asked for, and is stretched when drawn:
    // pictures are placed at their own shape, so that costs nothing in the usual case.
    const int qw = Quantise(w), qh = Quantise(h);
    // The stream reads e.data in place, so the text must stay unchanged until it is closed. The
    // drawing's source is kept in the entry for exactly this, to make other sizes without going
    // back to the file.
    SDL_RWops* rw = SDL_RWFromConstMem(e.data.data(), static_cast<int>(e.data.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, qw, qh) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!tex) {
        Log::Error("presenter: picture '" + name + "' cannot be decoded as an SVG drawing: " +
                   IMG_GetError() + "; drawing its colour instead");
        // Marks the whole picture, not just this size: later requests return null at the check
        // above, before the rasters already cached are considered.
        e.failed = true;
        return nullptr;
    }
    ++pictureRasters_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    e.sizes.push_back({tex, qw, qh, frame_});  // kept under the size asked for
    return tex;
}

void Presenter::SweepPictures() {
    // Sizes of a drawing not drawn for a few seconds are let go (a view that zoomed out and in).
    constexpr std::uint64_t kKeepFrames = 300;
    // Runs on frames 30, 90, 150 and so on, halfway between the runs of SweepTexts, so the two do
    // not fall in the same frame.
    if (frame_ % 60 != 30) return;
    for (auto& [name, e] : pictures_) {
        if (!e.vector) continue;
        std::erase_if(e.sizes, [this](const Raster& r) {
            // A raster last drawn in frame 100 is still kept by the sweep in frame 390 and freed
            // by the one in frame 450.
            if (r.lastUsed + kKeepFrames >= frame_) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
}

TTF_Font* Presenter::Font(int size) {
    size = std::clamp(size, 1, 300);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(settings_.fontPath.c_str(), size);
    // A null font is stored as well, so a size that cannot be opened is not tried again. Opened
    // sizes stay until the destructor.
    fonts_[size] = f;
    return f;
}

void Presenter::DrawText(const std::string& text, int fontSize, TextAlignment alignment, Color c,
                         const Rect& r) {
    if (text.empty() || c.a <= 0 || !fontOk_) return;
    const int align = TextAlign(alignment);
    // Letters are drawn at the size they take on screen, so they stay sharp in a large window.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const float scale = sy > 0 ? sy : 1;
    // A font size of 28 at scale 1.5 is rendered at 42 pixels. Size and wrap width are part of the
    // cache key, so resizing the window leads to new renders and the old ones age out.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const int wrap = std::max(0, static_cast<int>(r.w * scale));
    TextKey key{text, pixelSize, wrap, align};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = Font(pixelSize);
        if (!font) return;
        TTF_SetFontWrappedAlign(font, align);
        // Rendered in white and tinted when drawn. The colour is therefore not part of the key,
        // and a text that fades or turns grey is not rendered again.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        TextEntry e;
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.w = s->w;
            e.h = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
        ++textRenders_;
        // Stored even if rendering gave no texture, so a string that cannot be rendered is not
        // attempted on each draw.
        it = texts_.emplace(std::move(key), e).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    if (!e.texture) return;
    const SDL_Color col = ToSdl(c);
    // Set for every draw, since the same cached string may be shown in different colours.
    SDL_SetTextureColorMod(e.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(e.texture, col.a);
    // Back from screen pixels to canvas units. The block is centred vertically in the rect
    // whatever the alignment, and text larger than the rect sticks out, as nothing clips it here.
    const float w = static_cast<float>(e.w) / scale, h = static_cast<float>(e.h) / scale;
    float x = r.x + (r.w - w) / 2;
    if (align == TTF_WRAPPED_ALIGN_LEFT) x = r.x;
    if (align == TTF_WRAPPED_ALIGN_RIGHT) x = r.x + r.w - w;
    const float y = r.y + (r.h - h) / 2;
    // Whole screen pixels, so the letters are copied one to one rather than resampled.
    const SDL_FRect dst{std::round(x * scale) / scale, std::round(y * scale) / scale, w, h};
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
}

void Presenter::SweepTexts() {
    // Strings not drawn for a couple of seconds are dropped, so a counting timer does not
    // keep every value it ever showed.
    constexpr std::uint64_t kKeepFrames = 120;
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A string last drawn in frame 100 survives the sweep in frame 180 and is dropped by the
        // one in frame 240.
        if (it->second.lastUsed + kKeepFrames < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- world -------------------------------------------------------------------------------------

void Presenter::UpdateMainView(const Engine& engine) {
    // A target set on the view comes first, then the enabled camera with the greatest depth, then
    // the object tagged MainCamera, then Player. With none of them the view stays where it was.
    // Only a camera changes the view's height as well; the others just move its centre.
    const SceneObject* target = mainView_.target.Get();
    if (!target) {
        // Whatever the player controls now has its camera switched on: look through it.
        const Camera* best = nullptr;
        ForEachLiveObject(engine, [&](const SceneObject& o) {
            if (const Camera* c = o.GetComponent<Camera>();
                c && c->Enabled() && (!best || c->depth >= best->depth))
                best = c;
        });
        if (best) {
            mainView_.center = best->Object().WorldPosition();
            mainView_.height = best->ViewHeight();
            return;
        }
    }
    if (!target) target = FindTagged(engine, "MainCamera");
    if (!target) target = FindTagged(engine, "Player");
    if (target) mainView_.center = target->WorldPosition();
}

Vec2 Presenter::WorldToCanvas(const WorldView& view, const Rect& into, Vec2 p) {
    // The height of the view fills the height of the rect, and the visible width follows from the
    // rect's shape. With 20 world units over 720 the scale is 36, so a point 5 right of and 5
    // above the view's centre lands at 820,180 on the 1280 x 720 canvas. The lower bound guards
    // against a zero height.
    const float scale = into.h / std::max(view.height, 0.001f);
    const Vec2 mid = into.Center();
    // World y points up, canvas y down.
    return {mid.x + (p.x - view.center.x) * scale, mid.y - (p.y - view.center.y) * scale};
}

void Presenter::DrawWorld(const Engine& engine, const WorldView& view, const Rect& into) {
    // A copy, so that following the target does not alter the caller's view.
    WorldView v = view;
    if (const SceneObject* t = view.target.Get()) v.center = t->WorldPosition();
    SDL_Rect clip{static_cast<int>(into.x), static_cast<int>(into.y), static_cast<int>(std::ceil(into.w)),
                  static_cast<int>(std::ceil(into.h))};
    SDL_Rect previous;
    // The caller's clip is remembered and put back, so a world can be drawn into a widget without
    // disturbing what is drawn after it.
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &previous);
    SDL_RenderSetClipRect(renderer_, &clip);
    DrawSprites(engine, v, into);
    SDL_RenderSetClipRect(renderer_, hadClip ? &previous : nullptr);
}

void Presenter::DrawSprites(const Engine& engine, const WorldView& view, const Rect& into) {
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const ParticleSystem*> effects;
    ForEachLiveObject(engine, [&](const SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->Enabled())
                sprites.push_back(s);
            // An effect placed in a canvas (it has a rect) is drawn with its canvas.
            if (auto* p = dynamic_cast<const ParticleSystem*>(c.get());
                p && p->Enabled() && p->IsPlaying() && !o.GetComponent<RectTransform>())
                effects.push_back(p);
        }
    });
    // The sort must be stable: sprites of equal order keep the order of the scene walk, and would
    // otherwise be free to swap places between frames.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    const float scale = into.h / std::max(view.height, 0.001f);
    auto toScreen = [&](Vec2 p) { return WorldToCanvas(view, into, p); };
    for (const SpriteRenderer* s : sprites) {
        const SceneObject& o = s->Object();
        const Vec2 pos = o.WorldPosition();
        const Vec2 sc = o.WorldScale();
        const float rot = o.WorldRotation();
        const Vec2 half{s->size.x * sc.x / 2, s->size.y * sc.y / 2};
        // Top-left, top-right, bottom-right, bottom-left: a picture's top faces local +y.
        const Vec2 local[4] = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) q[i] = toScreen(pos + Rotate(local[i], rot));
        // The sprite's shape and colour stand in when it has no picture or the picture could not
        // be loaded.
        if (!s->Picture().empty() && DrawPicture(s->Picture(), q, s->color)) continue;
        // A mirrored object has a negative scale, which the quad's corners carry by themselves; an
        // ellipse needs positive radii.
        if (s->shape == SpriteShape::Circle)
            FillEllipse(toScreen(pos), {std::fabs(half.x) * scale, std::fabs(half.y) * scale}, rot, s->color);
        else
            FillQuad(q, s->color);
    }
    // Playing effects go over every sprite.
    for (const ParticleSystem* p : effects)
        DrawSparks(toScreen(p->Object().WorldPosition()), static_cast<float>(p->Time()), scale);
}

void Presenter::DrawSparks(Vec2 at, float time, float unit) {
    // The quality level says whether effects show at all; the highest draws them denser.
    const int kSparks = !QualityTable::Active().particles         ? 0
                        : Platform::Current().QualityLevel() >= 2 ? 16
                                                                  : 10;
    for (int i = 0; i < kSparks; ++i) {
        // Sparks keep no state; all follows from the time. One cycle takes 1.25 seconds, and the
        // sparks start evenly spread over it. With 10 sparks at time 1.0, spark 5 has phase 0.3:
        // it is 0.96 units out and has faded to an alpha of about 0.6.
        const float phase = std::fmod(time * 0.8f + static_cast<float>(i) / kSparks, 1.0f);
        // World y points up, canvas y down.
        const Vec2 offset = Rotate({0, 0.3f + 2.2f * phase}, 137.5f * static_cast<float>(i)) * unit;
        const float r = std::max(1.5f, 0.18f * unit);
        FillEllipse({at.x + offset.x, at.y - offset.y}, {r, r}, 0,
                    {1.0f, 0.85f - 0.4f * phase, 0.4f, 0.85f * (1 - phase)});
    }
}

// ---- canvases ----------------------------------------------------------------------------------

void Presenter::Draw(const Engine& engine) {
    const SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    // Set only while a frame is being drawn and cleared after the canvases, so no pointer to the
    // engine is kept between frames.
    engine_ = &engine;
    UpdateMainView(engine);
    DrawWorld(engine, mainView_, {0, 0, Canvas::kWidth, Canvas::kHeight});
    for (const Canvas* c : ui::CanvasesInOrder(engine)) DrawCanvas(*c);
    engine_ = nullptr;
    // Advanced after drawing, so what this frame used carries the previous number when the sweeps
    // compare ages.
    ++frame_;
    SweepTexts();
    SweepPictures();
}

void Presenter::DrawCanvas(const Canvas& canvas) {
    DrawObject(canvas.Object(), false);
}

// Draws an object and then its children on top of it. `greyed` is passed by value: a disabled
// button or slider greys its whole subtree, but not its siblings, and a child cannot undo it.
void Presenter::DrawObject(const SceneObject& obj, bool greyed) {
    if (!obj.ActiveSelf()) return;
    const Rect r = RectOf(obj);
    if (auto* b = obj.GetComponent<Button>(); b && b->Enabled() && !b->interactable) greyed = true;
    if (auto* s = obj.GetComponent<Slider>(); s && s->Enabled() && !s->interactable) greyed = true;

    DrawImage(obj, r, greyed);
    DrawSlider(obj, r, greyed);
    if (auto* t = obj.GetComponent<Text>(); t && t->Enabled())
        DrawText(t->text, t->fontSize, t->alignment, greyed ? Greyed(t->color) : t->color, r);
    // Takes exactly the effects DrawSprites leaves out, those on an object with a rect, so none is
    // drawn twice. For a rect 100 high the unit is 20 and sparks fly up to 2.5 units, or 50, from
    // the pivot.
    if (auto* p = obj.GetComponent<ParticleSystem>(); p && p->Enabled() && p->IsPlaying())
        if (auto* rt = obj.GetComponent<RectTransform>()) {
            // Sparks at five metres to the rect's height, from the rect's pivot.
            DrawSparks({r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h}, static_cast<float>(p->Time()),
                       std::max(r.h, 40.0f) / 5);
        }
    // Called for every object drawn, whatever its type, so a drawer has to pick out the objects it
    // is meant for. Its output lies over the object's own parts and under its children.
    for (const WidgetDrawer& d : drawers_) d(*this, obj, r);
    for (const auto& ch : obj.Children()) DrawObject(*ch, greyed);
}

void Presenter::DrawImage(const SceneObject& obj, const Rect& r, bool greyed) {
    const Image* img = obj.GetComponent<Image>();
    // A disabled image hides the button's default plate too; the plate is for buttons that have no
    // image component at all.
    if (img && !img->Enabled()) return;
    if (!img) {
        // A button with no picture of its own still needs to be seen.
        auto* b = obj.GetComponent<Button>();
        if (!b || !b->Enabled()) return;
        const Color plate{0.86f, 0.86f, 0.86f, 1};
        FillRect(r, greyed ? Greyed(plate) : plate);
        return;
    }
    const Color c = greyed ? Greyed(img->color) : img->color;
    const float fill = img->FillAmount();
    const FillMethod method = img->fillMethod;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Null for an empty or unreadable picture; the paths below then fill the same shape with the
    // colour.
    SDL_Texture* tex = Picture(img->sprite, r.w * sx, r.h * sy);
    const SDL_Color col = ToSdl(c);
    auto vertex = [&](Vec2 p) {
        return SDL_Vertex{
            {p.x, p.y}, col, {r.w > 0 ? (p.x - r.x) / r.w : 0, r.h > 0 ? (p.y - r.y) / r.h : 0}};
    };
    if (method == FillMethod::Radial) {
        if (fill <= 0) return;
        // A fan from the centre, clockwise from the top; the rect's corners are added so the
        // edges stay straight.
        std::vector<float> angles;
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) angles.push_back(2 * kPi * static_cast<float>(i) / kSteps);
        // The angle from straight up to the top-right corner; the other three follow by symmetry.
        // For a 200 x 100 rect they are about 63, 117, 243 and 297 degrees.
        const float cornerA = std::atan2(r.w / 2, r.h / 2);
        for (float a : {cornerA, kPi - cornerA, kPi + cornerA, 2 * kPi - cornerA}) angles.push_back(a);
        std::sort(angles.begin(), angles.end());
        const float end = 2 * kPi * fill;
        std::vector<SDL_Vertex> v{vertex(r.Center())};
        for (float a : angles) {
            // Stops short of the end angle, and the exact end is added after the loop, so the edge
            // moves smoothly instead of jumping by one of the 64 steps.
            if (a >= end) break;
            v.push_back(vertex(RectEdgeAt(r, a)));
        }
        v.push_back(vertex(RectEdgeAt(r, end)));
        if (!tex) {
            // Each half-turn of the fan is convex: fill them apart.
            std::vector<Vec2> half{r.Center()};
            bool split = false;
            for (std::size_t i = 1; i < v.size(); ++i) {
                // v[0] is the centre, so v[i] belongs to angles[i - 1], except for the last point,
                // which lies at the end angle. A fill of 0.75 is drawn as one piece from 0 to 180
                // degrees and another from 180 to 270; as a single polygon it would have a notch
                // at the centre, which FillPolygon cannot handle.
                const float a = i + 1 < v.size() ? angles[i - 1] : end;
                if (a > kPi && !split) {
                    split = true;
                    half.push_back(RectEdgeAt(r, kPi));
                    FillPolygon(half.data(), static_cast<int>(half.size()), c);
                    half = {r.Center(), RectEdgeAt(r, kPi)};
                }
                half.push_back({v[i].position.x, v[i].position.y});
            }
            FillPolygon(half.data(), static_cast<int>(half.size()), c);
            return;
        }
        std::vector<int> idx;
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        return;
    }
    // Turning applies to a picture shown whole. A partly filled image, or one drawn as plain
    // colour, stays upright.
    if (const float turn = obj.transform.localRotation; turn != 0 && tex && method == FillMethod::None) {
        // A picture that turns with its object (the steering wheel): counter-clockwise on screen.
        const Vec2 mid = r.Center();
        // At 90 degrees a point to the right of the centre moves to straight above it, which is
        // counter-clockwise with y pointing down.
        const float a = turn * kPi / 180, cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](float dx, float dy) {
            return Vec2{mid.x + dx * cs + dy * sn, mid.y - dx * sn + dy * cs};
        };
        const Vec2 q[4] = {corner(-r.w / 2, -r.h / 2), corner(r.w / 2, -r.h / 2), corner(r.w / 2, r.h / 2),
                           corner(-r.w / 2, r.h / 2)};
        DrawPicture(img->sprite, q, c);
        return;
    }
    Rect shown = r;
    float u = 1, v = 1;                      // the part of the picture shown
    if (method == FillMethod::Horizontal) {  // fills from the left
        shown.w = r.w * fill;
        u = fill;
    }
    if (method == FillMethod::Vertical) {  // fills from the bottom
        // The top edge moves and the bottom stays put. A rect 100 high filled to 0.3 shows a strip
        // of 30 that starts 70 below its top, and the source rect below takes the matching lowest
        // 30 percent of the picture.
        shown.h = r.h * fill;
        shown.y = r.y + r.h - shown.h;
        v = fill;
    }
    if (shown.w <= 0 || shown.h <= 0) return;
    if (!tex) {
        FillRect(shown, c);
        return;
    }
    // The texture's real size is asked for, because a cached raster may be larger or smaller than
    // the rect. The source keeps at least one pixel each way, so a very small fill still has
    // something to copy.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{0, static_cast<int>(std::lround(th * (1 - v))),
                       std::max(1, static_cast<int>(std::lround(tw * u))),
                       std::max(1, static_cast<int>(std::lround(th * v)))};
    const SDL_FRect dst{shown.x, shown.y, shown.w, shown.h};
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
    // Shared pictures are tinted per draw; the triangle path tints through its vertices.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

void Presenter::DrawSlider(const SceneObject& obj, const Rect& r, bool greyed) {
    const Slider* s = obj.GetComponent<Slider>();
    if (!s || !s->Enabled()) return;
    const float span = s->maxValue - s->minValue;
    // An empty range puts the knob at the left instead of dividing by zero. A reversed range works
    // as well, since the signs cancel: from 10 to 0, the value 7.5 gives 0.25.
    const float f = span != 0 ? std::clamp((s->Value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
    auto tint = [&](Color c) { return greyed ? Greyed(c) : c; };
    const float cy = r.y + r.h / 2, th = std::max(4.0f, r.h * 0.35f);
    FillRect({r.x, cy - th / 2, r.w, th}, tint({0.22f, 0.24f, 0.27f, 1}));
    FillRect({r.x, cy - th / 2, r.w * f, th}, tint({0.30f, 0.66f, 0.96f, 1}));
    // The knob is a dark disc with a light one 2 units smaller on top, which leaves a rim. Its
    // centre runs the full length of the track, so at either end it reaches past the rect by its
    // radius.
    const float radius = std::max(6.0f, r.h * 0.5f);
    FillEllipse({r.x + r.w * f, cy}, {radius, radius}, 0, tint({0.15f, 0.15f, 0.15f, 1}));
    FillEllipse({r.x + r.w * f, cy}, {radius - 2, radius - 2}, 0, tint({0.97f, 0.97f, 0.97f, 1}));
}

}  // namespace hr
