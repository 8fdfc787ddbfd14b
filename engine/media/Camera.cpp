/*
 * Follows a target by easing the view's centre and height once a frame, both driven by the
 * velocity measured from the target's movement. That velocity, the height and the last target
 * position carry over between frames. Snap resets them on enabling and in SetTarget, so a cut to a
 * new target is not measured as speed.
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"

namespace hr {

void Camera::Register(Registry& r) {
    r.Component<Camera>("Camera")
        .Field("target", &Camera::target)
        .Field("height", &Camera::height)
        .Range(1, 10000)
        .Field("maxHeight", &Camera::maxHeight)
        .Range(1, 10000)
        .Field("zoomPerSpeed", &Camera::zoomPerSpeed)
        .Range(0, 100)
        .Field("smoothing", &Camera::smoothing)
        .Range(0, 10)
        .Field("zoomSmoothing", &Camera::zoomSmoothing)
        .Range(0, 10)
        .Field("lookAhead", &Camera::lookAhead)
        .Range(0, 10)
        .Field("maxLead", &Camera::maxLead)
        .Range(0, 0.95)
        .Field("depth", &Camera::depth)
        .Operation("SetTarget", &Camera::SetTarget)
        .Operation("Snap", &Camera::Snap);
}

void Camera::SetTarget(SceneObject* t) {
    target = t;
    Snap();
}

void Camera::Snap() {
    viewHeight_ = height;
    velocity_ = {};
    speed_ = 0;
    haveLast_ = false;
    if (const SceneObject* t = target.Get()) {
        Object().SetWorldPosition(t->WorldPosition());
        lastTarget_ = t->WorldPosition();
        haveLast_ = true;
    }
}

void Camera::OnEnable() {
    Snap();
}

void Camera::OnUpdate() {
    const SceneObject* t = target.Get();
    const hr::Engine* e = FindEngine();
    if (!t || !e) return;
    const float dt = static_cast<float>(e->clock.deltaTime);
    const Vec2 at = t->WorldPosition();
    // Leaving here also keeps 1 / dt below finite.
    if (dt <= 0) return;  // paused: the view holds
    // With no earlier position the first velocity is zero instead of a leap from a stale place.
    if (!haveLast_) {
        lastTarget_ = at;
        haveLast_ = true;
    }
    // The target's velocity from its movement, lightly smoothed: physics steps at its own rate,
    // so single frames jitter.
    const Vec2 v = (at - lastTarget_) * (1 / dt);
    lastTarget_ = at;
    const float blend = 1 - std::exp(-dt / 0.15f);
    velocity_ = velocity_ + (v - velocity_) * blend;
    speed_ = velocity_.Length();

    // Exponential, so the pace does not depend on the frame rate: after `seconds` about 63% of the
    // gap is closed. Zero or less jumps at once and avoids the division.
    auto ease = [dt](float seconds) { return seconds <= 0 ? 1.0f : 1 - std::exp(-dt / seconds); };
    // The max keeps the clamp's bounds in order when maxHeight is below height. With the defaults
    // 10 m/s asks for 36 + 12 = 48, and from 20 m/s on it stays at 60.
    const float wantHeight = std::clamp(height + zoomPerSpeed * speed_, height, std::max(height, maxHeight));
    viewHeight_ += (wantHeight - viewHeight_) * ease(zoomSmoothing);

    // In world units: 0.4 of a view 36 high gives 7.2.
    const float reach = maxLead * viewHeight_ / 2;
    Vec2 lead = velocity_ * lookAhead;
    if (const float len = lead.Length(); len > reach) lead = lead * (reach / len);
    Vec2 pos = Object().WorldPosition();
    pos = pos + (at + lead - pos) * ease(smoothing);
    // However it eased, the target stays inside the middle of the view.
    const Vec2 off = at - pos;
    if (const float len = off.Length(); len > reach) pos = at - off * (reach / len);
    Object().SetWorldPosition(pos);
}

}  // namespace hr
