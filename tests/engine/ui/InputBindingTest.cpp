#include "engine/ui/InputBinding.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

// A HUD with a pause button and an enter button, and a pause panel over it (a higher canvas)
// whose resume button is bound to the back key too. Each click writes its name into /Hud/Log.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Log", "components": [ { "type": "Text", "text": "" } ] },
      { "name": "Pause", "components": [
          { "type": "RectTransform", "anchoredPosition": [500, -300], "sizeDelta": [80, 80] },
          { "type": "Image" },
          { "type": "Button", "onClick": [
              { "target": "/Hud/Log", "call": "SetText", "arg": "pause" },
              { "target": "/PausePanel", "call": "SetActive", "arg": true } ] },
          { "type": "InputBinding", "control": "back" } ] },
      { "name": "Enter", "active": false, "components": [
          { "type": "RectTransform", "anchoredPosition": [400, 200], "sizeDelta": [120, 120] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "/Hud/Log", "call": "SetText", "arg": "enter" } ] },
          { "type": "InputBinding" } ] } ] },
  { "name": "PausePanel", "active": false, "components": [ { "type": "Canvas", "sortingOrder": 10 } ], "children": [
      { "name": "Shade", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": [0, 0, 0, 0.6] } ] },
      { "name": "Resume", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 90] },
          { "type": "Image" },
          { "type": "Button", "onClick": [
              { "target": "/Hud/Log", "call": "SetText", "arg": "resume" },
              { "target": "/PausePanel", "call": "SetActive", "arg": false } ] },
          { "type": "InputBinding", "control": "back" } ] } ] }
] })";

class InputBindingTest : public ::testing::Test {
  protected:
    InputBindingTest() {
        RegisterUiComponents(engine.registry);
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(kScene, "hud.json", "Test", errors);
        for (const LoadError& e : errors) ADD_FAILURE() << e.ToString();
        if (scene) engine.scenes.Replace(std::move(scene));
        engine.Frame(1.0 / 60);
    }
    std::string Clicked() { return engine.scenes.Find("/Hud/Log")->GetComponent<Text>()->text; }
    // Holds the key for `frames` frames, then lets go for one.
    void Press(Key k, int frames = 1) {
        engine.input.SetKey(k, true);
        engine.Frames(frames);
        engine.input.SetKey(k, false);
        engine.Frame(1.0 / 60);
    }
    void Say(const char* text) { engine.scenes.Find("/Hud/Log")->GetComponent<Text>()->text = text; }

    Engine engine;
};

TEST_F(InputBindingTest, EscapePressesTheTopmostBackButtonOncePerPress) {
    Press(Key::Escape, 20);  // held for a while: still one press
    EXPECT_EQ(Clicked(), "pause");
    EXPECT_TRUE(engine.scenes.Find("/PausePanel")->ActiveSelf());
    // The panel covers the pause button: the next Escape reaches the panel's own button.
    Press(Key::Escape);
    EXPECT_EQ(Clicked(), "resume");
    EXPECT_FALSE(engine.scenes.Find("/PausePanel")->ActiveSelf());
    Press(Key::Escape);
    EXPECT_EQ(Clicked(), "pause");
}

TEST_F(InputBindingTest, InteractPressesTheButtonOnlyWhileItIsShownAndTakesATap) {
    Press(Key::E);
    EXPECT_EQ(Clicked(), "") << "the enter button is hidden";
    engine.scenes.Find("/Hud/Enter")->SetActive(true);
    Press(Key::E);
    EXPECT_EQ(Clicked(), "enter");
    Say("");
    engine.input.SetPadAxis(Control::Interact, 1);  // a controller's A is the same control
    engine.Frames(3);
    engine.input.SetPadAxis(Control::Interact, 0);
    EXPECT_EQ(Clicked(), "enter");
    // Greyed out, or under the pause panel, it is not pressed.
    Say("");
    engine.scenes.Find("/Hud/Enter")->GetComponent<Button>()->interactable = false;
    Press(Key::E);
    EXPECT_EQ(Clicked(), "");
    engine.scenes.Find("/Hud/Enter")->GetComponent<Button>()->interactable = true;
    engine.scenes.Find("/PausePanel")->SetActive(true);
    Press(Key::E);
    EXPECT_EQ(Clicked(), "");
}

}  // namespace
}  // namespace hr
