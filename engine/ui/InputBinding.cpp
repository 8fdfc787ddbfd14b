#include "engine/ui/InputBinding.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

constexpr std::size_t kControls = EnumNames<BindingControl>::names.size();

// Which controls were down when the bindings last looked, so a held key presses once.
struct BindingState {
    std::uint64_t lastFrame = ~std::uint64_t{0};
    std::array<bool, kControls> wasDown{};
};

BindingState& State(Engine& engine) {
    return engine.services.GetOrCreate<BindingState>();
}

bool Down(const Input& in, BindingControl c) {
    // Through the key bindings, so a rebound key (or a controller's Start/Back) works here too.
    return c == BindingControl::Interact ? in.Pressed(Control::Interact) : in.ActionHeld(Action::Pause);
}

// Bindings of `c` under `o`, topmost first: later children lie over earlier ones.
void CollectTopFirst(const SceneObject& o, BindingControl c, std::vector<InputBinding*>& out) {
    if (!o.ActiveSelf()) return;
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) CollectTopFirst(**it, c, out);
    for (const auto& comp : o.Components())
        if (auto* b = dynamic_cast<InputBinding*>(comp.get()); b && b->IsLive() && b->control == c)
            out.push_back(b);
}

void Press(Engine& engine, BindingControl c) {
    std::vector<InputBinding*> order;
    const auto canvases = ui::CanvasesInOrder(engine);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) CollectTopFirst((*it)->Object(), c, order);
    for (InputBinding* b : order)
        if (Button* button = b->Object().GetComponent<Button>();
            button && ui::Tap(*button) == TapResult::Clicked)
            return;
}

}  // namespace

void InputBinding::Register(Registry& r) {
    r.Component<InputBinding>("InputBinding").Field("control", &InputBinding::control);
}

void InputBinding::OnUpdate() {
    hr::Engine& e = Engine();
    BindingState& s = State(e);
    // The first live binding to update in a frame looks for every binding.
    if (s.lastFrame == e.clock.frameCount) return;
    s.lastFrame = e.clock.frameCount;
    for (std::size_t i = 0; i < kControls; ++i) {
        const auto c = static_cast<BindingControl>(i);
        const bool down = Down(e.input, c);
        const bool pressed = down && !s.wasDown[i];
        s.wasDown[i] = down;
        if (pressed) Press(e, c);
    }
}

}  // namespace hr
