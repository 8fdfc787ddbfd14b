/*
 * Registers a widget drawer that paints a minimap in layers: the world through the minimap's
 * camera, then route lines, then markers on top. Routes and markers are gathered from both the
 * active scene and the persistent one, and all layers share one world view so that they line up.
 */
#include "app/desktop/MinimapDrawer.h"

#include <SDL.h>

#include <cmath>

#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/minimap/MinimapView.h"

namespace hr {
namespace {

// An inactive object hides its whole subtree, while a disabled component skips only itself and its
// children are still visited.
template <class T, class F>
void ForEachEnabled(const SceneObject& o, F&& f) {
    if (!o.ActiveSelf()) return;
    if (auto* t = o.GetComponent<T>(); t && t->Enabled()) f(*t);
    for (const auto& ch : o.Children()) ForEachEnabled<T>(*ch, f);
}

template <class T, class F>
void ForEachLive(const Engine& engine, F&& f) {
    if (const Scene* s = engine.scenes.Active())
        for (const auto& r : s->Roots()) ForEachEnabled<T>(*r, f);
    for (const auto& r : engine.scenes.Persistent().Roots()) ForEachEnabled<T>(*r, f);
}

void DrawMinimap(Presenter& p, const SceneObject& obj, const Rect& r) {
    const MinimapView* view = obj.GetComponent<MinimapView>();
    const Engine* engine = p.DrawingEngine();
    if (!view || !view->Enabled() || !engine) return;
    const MinimapCamera* cam = view->Camera();
    if (!cam) return;
    WorldView wv;
    wv.center = cam->Center();
    // The camera's size is half the visible height: a size of 50 shows 100 world units from top to
    // bottom.
    wv.height = 2 * cam->size;
    p.DrawWorld(*engine, wv, r);

    SDL_Renderer* renderer = p.Renderer();
    // The clip in force is saved and put back at the end, so that widgets drawn later are not cut
    // to this rectangle.
    SDL_Rect previous;
    const bool hadClip = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &previous);
    const SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(std::ceil(r.w)),
                        static_cast<int>(std::ceil(r.h))};
    SDL_RenderSetClipRect(renderer, &clip);
    // Canvas units per world unit: a widget 200 high showing 100 units gives 2. The floor prevents
    // a division by zero for a camera of size 0.
    const float scale = r.h / std::max(wv.height, 0.001f);
    ForEachLive<MinimapRoute>(*engine, [&](const MinimapRoute& route) {
        if (!route.HasRoute()) return;
        p.DrawLine(Presenter::WorldToCanvas(wv, r, route.Start()),
                   Presenter::WorldToCanvas(wv, r, route.Destination()), route.width, route.color);
    });
    ForEachLive<MinimapMarker>(*engine, [&](const MinimapMarker& m) {
        const Vec2 at = Presenter::WorldToCanvas(wv, r, m.Position());
        const float h = m.size * scale / 2;
        // Canvas y runs down, so a counter-clockwise world turn is clockwise here.
        auto corner = [&](Vec2 local) {
            const Vec2 t = Rotate(local, m.Rotation());
            return Vec2{at.x + t.x, at.y - t.y};
        };
        const Vec2 q[4] = {corner({-h, h}), corner({h, h}), corner({h, -h}), corner({-h, -h})};
        // The arrow below is drawn when the marker names no icon or its picture could not be
        // drawn.
        if (!m.icon.empty() && p.DrawPicture(m.icon, q, m.color)) return;
        // A plain arrow pointing along the marker's facing (local +y).
        const Vec2 arrow[4] = {corner({0, h}), corner({h * 0.8f, -h}), corner({0, -h * 0.45f}),
                               corner({-h * 0.8f, -h})};
        // The notch at the tail makes the arrow concave, so it is filled as two triangles sharing
        // the tip-to-notch edge: the first three points are the right half, and `left` is the
        // other.
        p.FillPolygon(arrow, 3, m.color);
        const Vec2 left[3] = {arrow[0], arrow[2], arrow[3]};
        p.FillPolygon(left, 3, m.color);
    });
    // A null rectangle turns clipping off, which restores the state when there was no clip before.
    SDL_RenderSetClipRect(renderer, hadClip ? &previous : nullptr);
}

}  // namespace

void AddMinimapDrawing(Presenter& presenter) {
    presenter.AddWidgetDrawer(DrawMinimap);
}

}  // namespace hr
