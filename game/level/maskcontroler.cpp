/*
 * Each update compares the effect's canvas point with the mask's rectangle and sends play or stop
 * when the answer differs from isPlaying. The rectangle's handle is taken once at creation, while
 * its corners are read afresh each time, so a moving area is followed.
 */
#include "game/level/maskcontroler.h"

#include <algorithm>

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace hr {

namespace {

// Where a UI object stands: the pivot of its rectangle, as a placed widget's position is.
Vec2 CanvasPoint(const SceneObject& obj) {
    if (const auto* rt = obj.GetComponent<RectTransform>()) {
        const Rect r = rt->WorldRect();
        // The pivot is a fraction of the size: a rectangle at x 100 that is 40 wide, with pivot.x
        // 0.5, stands at x 120.
        return {r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
    }
    return RectOf(obj).Center();
}

}  // namespace

void maskcontroler::OnCreate() {
    if (SceneObject* m = maskObject.Get()) maskRect = m->GetComponent<RectTransform>();
}

bool maskcontroler::EffectInside() const {
    const RectTransform* rt = maskRect.Get();
    const ParticleSystem* p = particle.Get();
    if (!rt || !p) return false;
    Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left; canvas y grows downwards
    rt->GetWorldCorners(corners);
    // Opposite corners span the area; min and max keep the bounds in order when it is mirrored.
    // Corners at x 300 and 100 give x0 = 100 and x1 = 300.
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    const Vec2 at = CanvasPoint(p->Object());
    return x0 < at.x && at.x < x1 && y0 < at.y && at.y < y1;
}

void maskcontroler::OnUpdate() {
    ParticleSystem* p = particle.Get();
    // Without this return, a missing area would count as outside and stop the effect.
    if (!p || !maskRect.Get()) return;
    const bool inside = EffectInside();
    if (inside && !isPlaying) {
        p->Play();
        isPlaying = true;
    } else if (!inside && isPlaying) {
        p->Stop();
        isPlaying = false;
    }
}

void maskcontroler::Register(Registry& r) {
    r.Component<maskcontroler>("maskcontroler")
        .Field("maskObject", &maskcontroler::maskObject)
        .Field("maskRect", &maskcontroler::maskRect)
        .ReadOnly()
        .Field("particle", &maskcontroler::particle)
        .Field("isPlaying", &maskcontroler::isPlaying)
        .ReadOnly();
}

}  // namespace hr
