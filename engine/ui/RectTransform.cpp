/*
 * Turns anchors, pivot, offset and size into a rectangle in canvas space. WorldRect and RectOf
 * call each other up the parent chain until they meet a Canvas or a root; nothing is cached, so a
 * moved ancestor shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace hr {

void RectTransform::Register(Registry& r) {
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// An object with neither a RectTransform nor a Canvas takes its parent's rectangle, so a plain
// grouping object leaves the layout below it unchanged.
Rect RectOf(const SceneObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return rt->WorldRect();
    if (obj.GetComponent<Canvas>() || !obj.Parent()) return {0, 0, Canvas::kWidth, Canvas::kHeight};
    return RectOf(*obj.Parent());
}

Rect RectTransform::WorldRect() const {
    const SceneObject* parent = Object().Parent();
    const bool atCanvas = Object().GetComponent<Canvas>() != nullptr;
    const Rect p = (parent && !atCanvas) ? RectOf(*parent) : Rect{0, 0, Canvas::kWidth, Canvas::kHeight};
    const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
    const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
    // With the default fields on a 1280 x 720 parent, w is 0 + 100, px is 640 and x is 640 - 50 =
    // 590.
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchors' pivot-weighted point plus the offset.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Rect r = WorldRect();
    out[0] = {r.x, r.y};
    out[1] = {r.x + r.w, r.y};
    out[2] = {r.x + r.w, r.y + r.h};
    out[3] = {r.x, r.y + r.h};
}

}  // namespace hr
