/*
 * Builds a small scene in code, a backdrop with a panel holding a title, a text and a Quit button,
 * and makes it the engine's live scene. Place creates each positioned object and Label puts text
 * on one.
 */
#include "app/desktop/MessageScreen.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

// Both anchors are the same point of the parent, so `size` is the object's full size instead of an
// addition to a stretched one, and `pos` is an offset from that point.
SceneObject& Place(SceneObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject& o = parent.AddChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

void Label(SceneObject& o, const std::string& text, int size, Color color) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
}

}  // namespace

void ShowMessageScreen(Engine& engine, const std::string& title, const std::string& text) {
    auto scene = std::make_unique<Scene>("Message");
    SceneObject& root = scene->AddRoot("Message");
    root.AddComponent<Canvas>();
    SceneObject& back = Place(root, "Backdrop", {0.5f, 0.5f}, {0, 0}, {Canvas::kWidth, Canvas::kHeight});
    back.AddComponent<Image>().color = {0.09f, 0.13f, 0.16f, 1};
    SceneObject& panel = Place(root, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 460});
    panel.AddComponent<Image>().color = {0.16f, 0.21f, 0.26f, 1};
    Label(Place(panel, "Title", {0.5f, 0}, {0, 70}, {820, 70}), title, 40, {0.98f, 0.8f, 0.25f, 1});
    Label(Place(panel, "Text", {0.5f, 0}, {0, 210}, {800, 180}), text, 26, {0.93f, 0.94f, 0.95f, 1});
    // Anchored to the panel's bottom edge, hence the negative offset: 460 - 70 puts its anchored
    // position 390 below the panel's top.
    SceneObject& quit = Place(panel, "Quit", {0.5f, 1}, {0, -70}, {240, 80});
    quit.AddComponent<Image>().color = {0.85f, 0.33f, 0.24f, 1};
    Button& button = quit.AddComponent<Button>();
    button.AddListener(&button, [](Button&) { Platform::Current().Quit(); });
    quit.AddComponent<InputBinding>().control = BindingControl::Back;
    SceneObject& caption = Place(quit, "Label", {0.5f, 0.5f}, {0, 0}, {240, 80});
    Label(caption, "Quit", 32, {1, 1, 1, 1});
    // The scene is handed over complete, and the engine owns it from here on.
    engine.scenes.Replace(std::move(scene));
}

}  // namespace hr
