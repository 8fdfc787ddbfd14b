#pragma once
// Placement of a UI widget inside its parent's rectangle. Canvas space is the reference screen,
// 1280 x 720, origin top-left, y down; anchors are fractions of the parent rect (0,0 top-left).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, canvas units
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

class RectTransform : public Component {
  public:
    static void Register(Registry& r);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // offset of the pivot from the anchor point
    Vec2 sizeDelta{100, 100};  // size beyond the anchors' span

    /// The rectangle in canvas space, following parents up to the canvas.
    Rect WorldRect() const;
    /// Corners in canvas space: top-left, top-right, bottom-right, bottom-left.
    void GetWorldCorners(Vec2 out[4]) const;
};

/// The rectangle an object occupies: its RectTransform's, or the whole canvas for objects without one.
Rect RectOf(const SceneObject& obj);

}  // namespace hr
