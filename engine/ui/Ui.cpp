/*
 * Finds which widget lies under a point and delivers taps and presses to it. CanvasesInOrder
 * gathers the canvases, HitTest walks them from the top down, and TapAt and PressAt act on the
 * object it returns. Tap and Press aim at a given widget's centre and go through the same hit
 * test, so a covered widget is refused. A tap climbs to the nearest button, while a press stays on
 * the object hit. No state is kept between calls: the caller holds on to the pressed object and
 * hands it to Release.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hr {

void RegisterUiComponents(Registry& r) {
    RectTransform::Register(r);
    Canvas::Register(r);
    Text::Register(r);
    Image::Register(r);
    Button::Register(r);
    InputBinding::Register(r);
    Slider::Register(r);
}

const char* TapResultText(TapResult r) {
    switch (r) {
        case TapResult::Clicked:
            return "clicked";
        case TapResult::NotFound:
            return "nothing to tap there";
        case TapResult::Inactive:
            return "button is not active";
        case TapResult::NotInteractable:
            return "button is not interactable";
        case TapResult::Blocked:
            return "button is covered";
        case TapResult::NotOnCanvas:
            return "button is not on a canvas (it needs a RectTransform under a Canvas)";
    }
    return "?";
}

const char* PressResultText(PressResult r) {
    switch (r) {
        case PressResult::Pressed:
            return "pressed";
        case PressResult::Inactive:
            return "object is not active";
        case PressResult::NotOnCanvas:
            return "object is not on a canvas (it needs a RectTransform under a Canvas)";
        case PressResult::NotATarget:
            return "object takes no presses (it needs a raycast-target Image, a Button or a Slider)";
        case PressResult::Blocked:
            return "object is covered";
    }
    return "?";
}

namespace ui {
namespace {

// The search goes on below a disabled canvas, so an enabled one nested in it is still found. One
// nested in an enabled canvas is not listed, and its sortingOrder has no effect here.
void CollectCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveSelf()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;  // a canvas's own subtree belongs to it
    }
    for (const auto& ch : o.Children()) CollectCanvases(*ch, out);
}

bool TakesTaps(const SceneObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->Enabled()) return true;
    if (auto* s = o.GetComponent<Slider>(); s && s->Enabled()) return true;
    if (auto* i = o.GetComponent<Image>(); i && i->Enabled() && i->raycastTarget) return true;
    return false;
}

// Later siblings draw on top: search children last-first, then the object itself.
SceneObject* HitIn(SceneObject& o, Vec2 p) {
    // An inactive object hides its whole subtree. Children are tried before the object's own
    // rectangle, so a child that sticks out of its parent can still be hit.
    if (!o.ActiveSelf()) return nullptr;
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (SceneObject* h = HitIn(**it, p)) return h;
    if (TakesTaps(o) && o.GetComponent<RectTransform>() && RectOf(o).Contains(p)) return &o;
    return nullptr;
}

// A tap or press can reach the object only through the hit test: it needs a rect in a canvas.
bool OnCanvas(const SceneObject& o) {
    if (!o.GetComponent<RectTransform>()) return false;
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (const auto* c = p->GetComponent<Canvas>(); c && c->Enabled()) return true;
    return false;
}

// The engine running an object on a canvas (which has a RectTransform, as every component
// knows its object's engine); nullptr outside a running scene.
Engine* EngineOf(const SceneObject& o) {
    const auto* rect = o.GetComponent<RectTransform>();
    return rect ? rect->FindEngine() : nullptr;
}

void PointerDown(SceneObject& obj) {
    // The loop indexes and reads the size anew each turn, so a handler that adds a component
    // leaves no invalid iterator behind.
    for (std::size_t i = 0; i < obj.Components().size(); ++i)
        if (obj.Components()[i]->IsActiveAndEnabled()) obj.Components()[i]->OnPointerDown();
}

}  // namespace

std::vector<Canvas*> CanvasesInOrder(const Engine& engine) {
    std::vector<Canvas*> out;
    if (Scene* s = engine.scenes.Active())
        for (const auto& r : s->Roots()) CollectCanvases(*r, out);
    for (const auto& r : engine.scenes.Persistent().Roots()) CollectCanvases(*r, out);
    // The stable sort keeps ties in the order collected: with equal sortingOrder, persistent
    // canvases end up above the scene's, and later roots above earlier ones.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

SceneObject* HitTest(const Engine& engine, Vec2 point) {
    auto canvases = CanvasesInOrder(engine);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (SceneObject* h = HitIn((*it)->Object(), point)) return h;
    return nullptr;
}

// The climb stops at the first Button even if it is disabled, so TapAt reports that one Inactive
// rather than clicking a button further up.
Button* ButtonOf(SceneObject* obj) {
    for (SceneObject* o = obj; o; o = o->Parent())
        if (auto* b = o->GetComponent<Button>()) return b;
    return nullptr;
}

TapResult TapAt(const Engine& engine, Vec2 point, const Button* aimed, SceneObject** hit) {
    SceneObject* top = HitTest(engine, point);
    if (hit) *hit = top;
    Button* b = ButtonOf(top);
    // An aimed tap that meets another widget is Blocked, and one that meets nothing is NotFound. A
    // label inside the aimed button passes, since ButtonOf climbs from it to the same button.
    if (aimed && b != aimed) return top ? TapResult::Blocked : TapResult::NotFound;
    if (!b) return TapResult::NotFound;
    // What lies on top takes the tap even when it refuses it: a greyed-out button is not
    // clicked through.
    if (!b->IsActiveAndEnabled()) return TapResult::Inactive;
    if (!b->interactable) return TapResult::NotInteractable;
    b->Click();
    return TapResult::Clicked;
}

TapResult Tap(Button& button, SceneObject** blocker) {
    if (!button.IsActiveAndEnabled()) return TapResult::Inactive;
    if (!button.interactable) return TapResult::NotInteractable;
    Engine* engine = EngineOf(button.Object());
    if (!engine || !OnCanvas(button.Object())) return TapResult::NotOnCanvas;
    // TapAt writes the topmost object to blocker on every outcome, a click included, so it names a
    // blocker only when the result is Blocked.
    return TapAt(*engine, RectOf(button.Object()).Center(), &button, blocker);
}

SceneObject* PressAt(const Engine& engine, Vec2 point) {
    SceneObject* top = HitTest(engine, point);
    if (top) PointerDown(*top);
    return top;
}

PressResult Press(SceneObject& obj, SceneObject** blocker) {
    if (!obj.ActiveInHierarchy()) return PressResult::Inactive;
    Engine* engine = EngineOf(obj);
    if (!engine || !OnCanvas(obj)) return PressResult::NotOnCanvas;
    if (!TakesTaps(obj)) return PressResult::NotATarget;
    // Unlike in Tap, the object hit must be the target itself: a raycast-target child over the
    // centre makes this Blocked. Only then is blocker written, and it is nullptr when the hit test
    // finds nothing, as with a negative size.
    SceneObject* top = HitTest(*engine, RectOf(obj).Center());
    if (top != &obj) {
        if (blocker) *blocker = top;
        return PressResult::Blocked;
    }
    PointerDown(obj);
    return PressResult::Pressed;
}

void Release(SceneObject& obj) {
    for (std::size_t i = 0; i < obj.Components().size(); ++i)
        if (obj.Components()[i]->IsActiveAndEnabled()) obj.Components()[i]->OnPointerUp();
}

}  // namespace ui
}  // namespace hr
