#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
    }
    return "?";
}

namespace ui {
namespace {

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
    if (!o.ActiveSelf()) return nullptr;
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (SceneObject* h = HitIn(**it, p)) return h;
    if (TakesTaps(o) && o.GetComponent<RectTransform>() && RectOf(o).Contains(p)) return &o;
    return nullptr;
}

bool IsSelfOrAncestor(const SceneObject* maybeAncestor, const SceneObject* o) {
    for (; o; o = o->Parent())
        if (o == maybeAncestor) return true;
    return false;
}

}  // namespace

std::vector<Canvas*> CanvasesInOrder() {
    std::vector<Canvas*> out;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return out;
    if (Scene* s = e->scenes.Active())
        for (const auto& r : s->Roots()) CollectCanvases(*r, out);
    for (const auto& r : e->scenes.Persistent().Roots()) CollectCanvases(*r, out);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

SceneObject* HitTest(Vec2 point) {
    auto canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (SceneObject* h = HitIn((*it)->Object(), point)) return h;
    return nullptr;
}

TapResult Tap(Button& button, SceneObject** blocker) {
    if (!button.IsActiveAndEnabled()) return TapResult::Inactive;
    if (!button.interactable) return TapResult::NotInteractable;
    if (button.GetComponent<RectTransform>()) {
        SceneObject* top = HitTest(RectOf(button.Object()).Center());
        // A tap on the button's own children (its label, its icon) still reaches the button.
        if (top && !IsSelfOrAncestor(&button.Object(), top)) {
            if (blocker) *blocker = top;
            return TapResult::Blocked;
        }
    }
    button.Click();
    return TapResult::Clicked;
}

TapResult TapAt(Vec2 point, SceneObject** hit) {
    SceneObject* top = HitTest(point);
    if (hit) *hit = top;
    for (SceneObject* o = top; o; o = o->Parent())
        if (auto* b = o->GetComponent<Button>()) {
            if (!b->interactable) return TapResult::NotInteractable;
            b->Click();
            return TapResult::Clicked;
        }
    return TapResult::NotFound;
}

void Press(SceneObject& obj) {
    for (std::size_t i = 0; i < obj.Components().size(); ++i)
        if (obj.Components()[i]->IsActiveAndEnabled()) obj.Components()[i]->OnPointerDown();
}

void Release(SceneObject& obj) {
    for (std::size_t i = 0; i < obj.Components().size(); ++i)
        if (obj.Components()[i]->IsActiveAndEnabled()) obj.Components()[i]->OnPointerUp();
}

}  // namespace ui
}  // namespace hr
