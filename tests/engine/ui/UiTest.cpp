/*
 * Checks layout, hit testing, taps, presses and run-time listeners of the UI components against a
 * small scene loaded from JSON text. The fixture registers the component types, loads the scene
 * and makes it live in its own engine; the tests then find objects by path and drive them. Input
 * is tried along two routes, aimed at a known object (Tap, Press) or at a point of the window
 * (TapAt, PressAt), and the answers are compared. The table tests run their cases over one shared
 * scene, so state changed by one case has to be put back before the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

// Two canvases: a menu with two buttons, and an overlay (higher sorting order) that starts hidden.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Menu", "components": [ { "type": "Canvas", "sortingOrder": 0 } ], "children": [
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 80] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "/Menu/Label", "call": "SetText", "arg": "played" } ] } ],
        "children": [ { "name": "Caption", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "Play" } ] } ] },
      { "name": "Quit", "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-10, -10], "sizeDelta": [100, 50] },
          { "type": "Button", "interactable": false } ] },
      { "name": "Label", "components": [ { "type": "Text", "text": "" } ] },
      { "name": "Pedal", "components": [
          { "type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [100, 100] },
          { "type": "Image" } ] },
      { "name": "Bar", "components": [ { "type": "Image", "fillAmount": 0.4 } ] },
      { "name": "Volume", "components": [ { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5 } ] } ] },
  { "name": "Overlay", "active": false, "components": [ { "type": "Canvas", "sortingOrder": 5 } ], "children": [
      { "name": "Cover", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": [0, 0, 0, 0.8] } ] } ] }
] })";

// Counts pointer downs, like a hold-to-press control.
struct PressProbe : Component {
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

// Hears a button's clicks and a slider's values, as a screen's component would.
struct Ear : Component {
    int clicks = 0;
    std::vector<float> values;
    void Click() { ++clicks; }
    void Value(float v) { values.push_back(v); }
};

// The members are public because the case tables' lambdas reach them through a plain Ui&, which
// protected access from a test's derived class would not allow.
class Ui : public ::testing::Test {
  public:
    Ui() {
        // Must come before the load: the loader looks component types up in this registry and
        // would not know Button or Canvas yet.
        RegisterUiComponents(engine.registry);
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(kScene, "ui.json", "Ui", errors);
        // ADD_FAILURE marks the test as failed but goes on; the fatal ASSERT macros return from
        // the function and cannot be used in a constructor.
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        engine.scenes.Replace(std::move(scene));
    }
    // Dereferences the result, so the path must exist. Find has to reach inactive objects too,
    // since tests fetch the hidden overlay this way to switch it on.
    SceneObject& Obj(const char* path) { return *engine.scenes.Find(path); }
    Button& Btn(const char* path) { return *Obj(path).GetComponent<Button>(); }
    std::string Label() { return Obj("/Menu/Label").GetComponent<Text>()->text; }
    // Gives the listener a root of its own, outside both canvases, so that a test can destroy the
    // owner without touching the UI.
    Ear& MakeEar(const std::string& name) {
        return engine.scenes.Active()->AddRoot(name).AddComponent<Ear>();
    }
    Engine engine;
};

TEST_F(Ui, RectsFollowAnchorsPivotAndOffset) {
    const Rect play = RectOf(Obj("/Menu/Play"));
    // The canvas is 1280 by 720 and Play hangs from its centre: 640 + 0 - 200 / 2 = 540 across and
    // 360 + 0 - 80 / 2 = 320 down.
    EXPECT_FLOAT_EQ(play.x, 540);
    EXPECT_FLOAT_EQ(play.y, 320);
    EXPECT_FLOAT_EQ(play.w, 200);
    const Rect quit = RectOf(Obj("/Menu/Quit"));  // bottom-right corner, 10 in from each edge
    // Anchor and pivot are both [1, 1], so the rect's own far corner is what the offset moves:
    // 1280 - 10 = 1270 and 720 - 10 = 710.
    EXPECT_FLOAT_EQ(quit.x + quit.w, 1270);
    EXPECT_FLOAT_EQ(quit.y + quit.h, 710);
    const Rect caption = RectOf(Obj("/Menu/Play/Caption"));  // stretched over its parent
    EXPECT_FLOAT_EQ(caption.x, play.x);
    EXPECT_FLOAT_EQ(caption.w, play.w);
    Vec2 corners[4];
    Obj("/Menu/Play").GetComponent<RectTransform>()->GetWorldCorners(corners);
    // Index 2 is the corner at the far end of both axes: 540 + 200 = 740 and 320 + 80 = 400.
    EXPECT_EQ(corners[2], (Vec2{740, 400}));
}

TEST_F(Ui, ARunnersTapAndAWindowsClickAtTheButtonGetTheSameAnswer) {
    // The runner aims at the button (Tap), the window clicks its centre (TapAt): both go
    // through the same hit test and checks, so they click, or refuse, alike.
    struct Case {
        const char* what;
        const char* button;
        // A plain function pointer, to which a lambda converts only if it captures nothing; hence
        // the fixture comes in as an argument.
        void (*setUp)(Ui&);
        TapResult runner, window;
    };
    // The two answers differ where the window cannot know which button was meant. Under the
    // overlay its point hits Cover, which has no button, so it reports NotFound, while the runner
    // can name the blocker. A hidden button is passed over by the hit test, but the runner still
    // holds it and sees that it is inactive.
    const Case cases[] = {
        {"a plain button", "/Menu/Play", [](Ui&) {}, TapResult::Clicked, TapResult::Clicked},
        {"not interactable", "/Menu/Quit", [](Ui&) {}, TapResult::NotInteractable,
         TapResult::NotInteractable},
        {"covered by an overlay", "/Menu/Play", [](Ui& t) { t.Obj("/Overlay").SetActive(true); },
         TapResult::Blocked, TapResult::NotFound},
        {"its Button switched off: the picture still takes the tap", "/Menu/Play",
         [](Ui& t) { t.Btn("/Menu/Play").SetEnabled(false); }, TapResult::Inactive, TapResult::Inactive},
        {"the button hidden", "/Menu/Play", [](Ui& t) { t.Obj("/Menu/Play").SetActive(false); },
         TapResult::Inactive, TapResult::NotFound},
    };
    for (const Case& c : cases) {
        for (bool byWindow : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byWindow ? ", by the window" : ", by the runner"));
            // The cases share one scene and each runs twice, so whatever a setUp may have changed
            // is put back first.
            Obj("/Overlay").SetActive(false);
            Obj("/Menu/Play").SetActive(true);
            Btn("/Menu/Play").SetEnabled(true);
            // An earlier click leaves "played" here. Without clearing it, a later refusal would
            // fail the label check and a later click would prove nothing.
            Obj("/Menu/Label").GetComponent<Text>()->text.clear();
            Button& b = Btn(c.button);
            // Read before setUp changes anything, so that the window clicks where the button stood
            // even when the case hides it.
            const Vec2 centre = RectOf(b.Object()).Center();
            c.setUp(*this);
            SceneObject* blocker = nullptr;
            // Only Tap is handed the blocker. That is enough for the check below, as no case
            // expects Blocked from the window.
            const TapResult got = byWindow ? ui::TapAt(engine, centre) : ui::Tap(b, &blocker);
            EXPECT_EQ(got, byWindow ? c.window : c.runner);
            // The label is written by the onClick entry in the scene data, so this shows that a
            // click really ran that call and that a refusal did not.
            EXPECT_EQ(Label(), got == TapResult::Clicked ? "played" : "");
            if (got == TapResult::Blocked) {
                EXPECT_EQ(blocker, &Obj("/Overlay/Cover"));
            }
        }
    }
    // Scene data cannot place a button without a rect (below); one made in code still reports why.
    SceneObject& loose = Obj("/Menu").AddChild("Loose");
    EXPECT_EQ(ui::Tap(loose.AddComponent<Button>()), TapResult::NotOnCanvas)
        << "no rect: no click could reach it";
}

TEST_F(Ui, AButtonWithoutARectIsALoadErrorNamingIt) {
    std::vector<LoadError> errors;
    auto scene =
        SceneLoader(engine.registry)
            .LoadText(
                R"({ "objects": [ { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
                       { "name": "Loose", "components": [ { "type": "Button" } ] },
                       { "name": "Fine", "components": [ { "type": "Button" }, { "type": "RectTransform" } ] } ] } ] })",
                "menu.json", "Menu", errors);
    // One bad object refuses the whole scene, although Fine beside it is correct.
    EXPECT_EQ(scene, nullptr);
    // Fine lists its Button before its RectTransform and still raises no error, so the check has
    // to consider the object's full set of components, not just those listed before the Button.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "menu.json: error: /Menu/Loose: Button: a Button needs a RectTransform on its object (under a "
              "Canvas) "
              "to be tapped");
}

TEST_F(Ui, TapAtAPointReachesTheButtonUnderItsCaption) {
    Ear& ear = MakeEar("Ear");
    Btn("/Menu/Play").AddListener(&ear, &Ear::Click);
    SceneObject* hit = nullptr;
    // The centre of Play, 540 + 100 and 320 + 40. Caption covers this point as well, because it
    // stretches over its parent.
    EXPECT_EQ(ui::TapAt(engine, {640, 360}, nullptr, &hit), TapResult::Clicked);
    EXPECT_EQ(hit, &Obj("/Menu/Play"));  // the caption has no raycast target of its own
    EXPECT_EQ(Label(), "played");
    EXPECT_EQ(ear.clicks, 1);
    // Play spans 540 to 740 across and Quit 1170 to 1270, so this corner lies on neither.
    EXPECT_EQ(ui::TapAt(engine, {5, 5}), TapResult::NotFound);
    Btn("/Menu/Play").RemoveAllListeners();
    ui::TapAt(engine, {640, 360});
    EXPECT_EQ(ear.clicks, 1);
}

TEST_F(Ui, APressAimedAtAnObjectTakesTheWindowsPath) {
    PressProbe& pedal = Obj("/Menu/Pedal").AddComponent<PressProbe>();
    struct Case {
        const char* what;
        const char* path;
        void (*setUp)(Ui&);
        PressResult want;
    };
    const Case cases[] = {
        {"a raycast picture", "/Menu/Pedal", [](Ui&) {}, PressResult::Pressed},
        {"covered by an overlay", "/Menu/Pedal", [](Ui& t) { t.Obj("/Overlay").SetActive(true); },
         PressResult::Blocked},
        {"hidden", "/Menu/Pedal", [](Ui& t) { t.Obj("/Menu/Pedal").SetActive(false); },
         PressResult::Inactive},
        {"no rect", "/Menu/Label", [](Ui&) {}, PressResult::NotOnCanvas},
        {"a caption takes no presses", "/Menu/Play/Caption", [](Ui&) {}, PressResult::NotATarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj("/Overlay").SetActive(false);
        Obj("/Menu/Pedal").SetActive(true);
        c.setUp(*this);
        // One probe serves the whole table and its count runs on, so a case is judged by the
        // difference.
        const int before = pedal.downs;
        SceneObject* blocker = nullptr;
        EXPECT_EQ(ui::Press(Obj(c.path), &blocker), c.want);
        EXPECT_EQ(pedal.downs - before, c.want == PressResult::Pressed ? 1 : 0);
        if (c.want == PressResult::Blocked) {
            EXPECT_EQ(blocker, &Obj("/Overlay/Cover"));
        }
    }
    // The window's press at the same point reaches the same object; release lets go anywhere.
    Obj("/Overlay").SetActive(false);
    // Pedal's centre: 640 - 400 = 240 across, at the middle height of 360.
    EXPECT_EQ(ui::PressAt(engine, {240, 360}), &Obj("/Menu/Pedal"));
    ui::Release(Obj("/Menu/Pedal"));
    // One down comes from the table's first case and one from PressAt. The loop never releases, so
    // the single up belongs to Release.
    EXPECT_EQ(pedal.downs, 2);
    EXPECT_EQ(pedal.ups, 1);
}

TEST_F(Ui, FillAmountAndSliderStayInRange) {
    auto* bar = Obj("/Menu/Bar").GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f);
    bar->SetFillAmount(1.7f);  // code is kept within 0..1 (data outside it does not load)
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    bar->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    auto* vol = Obj("/Menu/Volume").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(vol->Value(), 0.5f);
    Ear& ear = MakeEar("Ear");
    vol->AddListener(&ear, &Ear::Value);
    // Clamped to maxValue: the value goes from 0.5 to 1, and the listener hears 1, not 2.
    vol->SetValue(2);
    vol->SetValue(1);  // unchanged: no call
    EXPECT_EQ(ear.values, (std::vector<float>{1.0f}));
}

TEST_F(Ui, RunTimeListenersOfAScreenThatWasLeftAreSkippedAndDropped) {
    Ear& kept = MakeEar("Kept");
    Ear& gone = MakeEar("Gone");
    Button& play = Btn("/Menu/Play");
    Slider& vol = *Obj("/Menu/Volume").GetComponent<Slider>();
    // The owner to be destroyed is registered first, so the test also shows that skipping a dead
    // listener does not stop the ones behind it.
    play.AddListener(&gone, &Ear::Click);
    play.AddListener(&kept, &Ear::Click);
    play.AddListener(&kept, [](Ear& e) { e.clicks += 10; });  // a plain function handed its owner
    vol.AddListener(&gone, &Ear::Value);
    vol.AddListener(&kept, &Ear::Value);
    engine.Destroy(gone.Object());
    engine.Frame(1.0 / 60);

    play.Click();
    vol.SetValue(0.25f);
    // 1 from Ear::Click and 10 from the function listener; the second click below adds only the
    // 10, giving 21.
    EXPECT_EQ(kept.clicks, 11);
    EXPECT_EQ(kept.values, (std::vector<float>{0.25f}));
    // Counted after the events have fired: three listeners were added to the button and two to the
    // slider, and each has lost one.
    EXPECT_EQ(play.ListenerCount(), 2u) << "the dead owner's listener is dropped";
    EXPECT_EQ(vol.ListenerCount(), 1u);

    play.RemoveListener(&kept, &Ear::Click);
    play.Click();
    EXPECT_EQ(kept.clicks, 21) << "only the function listener is left";
}

TEST_F(Ui, CanvasesComeBottomToTopAndHiddenOnesAreLeftOut) {
    EXPECT_EQ(ui::CanvasesInOrder(engine).size(), 1u);
    Obj("/Overlay").SetActive(true);
    auto order = ui::CanvasesInOrder(engine);
    ASSERT_EQ(order.size(), 2u);
    // The last entry is the topmost canvas, sortingOrder 5 against Menu's 0. The size is asserted
    // first because this indexes into the result.
    EXPECT_EQ(&order[1]->Object(), &Obj("/Overlay"));
}

}  // namespace
}  // namespace hr
