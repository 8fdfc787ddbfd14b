/*
 * Builds small scenes as JSON text, draws them with a Presenter into an offscreen target and
 * checks the pixels that come out. The string helpers nest from the inside out: a rect goes into a
 * widget, widgets into a canvas, canvases into a scene, and the fixture's Load turns the text into
 * live objects that Draw reads. Broad appearance is held against golden pictures at half size,
 * while exact edges, caches and log lines are probed at full size. The presenter keeps its text
 * and picture caches from one draw to the next, so in those tests the number and order of draws is
 * part of the check. One test goes round the presenter and decodes the game's own drawings
 * directly.
 */
#include "app/desktop/Presenter.h"

#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "app/desktop/MinimapDrawer.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

// A RectTransform placing a widget at (x, y), w x h, in canvas units from the top-left.
std::string At(int x, int y, int w, int h) {
    // Anchors and pivot all sit at zero, so the anchored position is simply the offset of the
    // widget's top-left corner, with y growing downwards. For a child widget the offset counts
    // from its parent's rect: a child at (0, 0) with the parent's size covers it exactly.
    return R"({ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], )"
           R"("anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
           std::to_string(h) + "] }";
}

// `components` and `children` are JSON fragments, and the caller puts the commas between several
// entries. The separating comma and the whole "children" key are left out when a fragment is
// empty, since a dangling comma would not be valid JSON.
std::string Widget(const std::string& name, const std::string& rect, const std::string& components,
                   const std::string& children = "") {
    return R"({ "name": ")" + name + R"(", "components": [ )" + rect + (components.empty() ? "" : ", ") +
           components + " ]" + (children.empty() ? "" : R"(, "children": [ )" + children + " ]") + " }";
}

// The name becomes the first part of the object path, so widgets under the default name are looked
// up as "/Canvas/Timer" and the like. A scene with two canvases gives each its own name.
std::string OneCanvas(const std::string& widgets, int sortingOrder = 0, const std::string& name = "Canvas") {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Canvas", "sortingOrder": )" +
           std::to_string(sortingOrder) + " } ], \"children\": [ " + widgets + " ] }";
}

// Takes one or more objects already joined by commas; an OneCanvas result is one such object.
std::string SceneOf(const std::string& objects) {
    return R"({ "objects": [ )" + objects + " ] }";
}

class PresenterTest : public DesktopFixture {
  protected:
    // Goldens are drawn at half size: every widget still shows, and the files stay small.
    Offscreen small{640, 360};
    // Built from `small`, so it has to be declared after it: members are constructed in
    // declaration order and destroyed in reverse, which keeps the target alive for as long as the
    // presenter uses it. Handing over the surface as well selects the drawing that writes fills
    // straight into memory.
    Presenter presenter{small.Renderer(), {kFixtureContent, kDefaultFontPath, small.Surface()}};

    void Draw() { presenter.Draw(engine); }
};

// ---- one golden picture per kind of thing drawn ------------------------------------------------

TEST_F(PresenterTest, ImagesDrawColoursPicturesAndFills) {
    // Bar at 0.3 of 400 units is filled from x 40 to 160, Tank at 0.6 of 300 is filled from the
    // bottom up to y 360, and Dial at 0.625 sweeps 225 degrees clockwise from the top. Veil is
    // listed last and overlaps the lower part of Tank and Dial, so the golden also holds the
    // blending of a half-transparent colour.
    Load(SceneOf(OneCanvas(
        Widget("Plain", At(40, 40, 200, 120), R"({ "type": "Image", "color": [0.9, 0.2, 0.2, 1] })") + "," +
        Widget("Picture", At(280, 40, 200, 120), R"({ "type": "Image", "sprite": "marker" })") + "," +
        Widget("Tinted", At(520, 40, 200, 120),
               R"({ "type": "Image", "sprite": "marker", "color": [0.5, 1, 0.5, 1] })") +
        "," +
        Widget("Missing", At(760, 40, 200, 120),
               R"({ "type": "Image", "sprite": "no_such_picture", "color": [0.8, 0.2, 0.8, 1] })") +
        "," +
        Widget(
            "Bar", At(40, 240, 400, 60),
            R"({ "type": "Image", "color": [0.2, 0.8, 0.3, 1], "fillMethod": "horizontal", "fillAmount": 0.3 })") +
        "," +
        Widget(
            "Tank", At(480, 240, 80, 300),
            R"({ "type": "Image", "color": [0.95, 0.85, 0.2, 1], "fillMethod": "vertical", "fillAmount": 0.6 })") +
        "," +
        Widget(
            "Dial", At(600, 240, 300, 300),
            R"({ "type": "Image", "color": [0.2, 0.8, 0.9, 1], "fillMethod": "radial", "fillAmount": 0.625 })") +
        "," + Widget("Veil", At(0, 400, 1280, 200), R"({ "type": "Image", "color": [0, 0, 0, 0.5] })"))));
    Draw();
    ExpectMatchesGolden(small, "images");
    EXPECT_EQ(log.Count("picture 'no_such_picture'"), 1);
}

TEST_F(PresenterTest, TextsAlignWrapAndTakeTheirColour) {
    // A backing in its own colour makes the edges of each text's box visible, so the golden shows
    // the alignment against them. "Left" gives no colour and "Centred" no alignment, which brings
    // the defaults into the picture too.
    const std::string box = R"({ "type": "Image", "color": [0.25, 0.25, 0.3, 1] })";
    Load(SceneOf(OneCanvas(
        Widget("Left", At(40, 40, 500, 80), box,
               Widget("T", At(0, 0, 500, 80),
                      R"({ "type": "Text", "text": "Left aligned", "alignment": "left", "fontSize": 36 })")) +
        "," +
        Widget(
            "Center", At(40, 160, 500, 80), box,
            Widget("T", At(0, 0, 500, 80),
                   R"({ "type": "Text", "text": "Centred", "color": [1, 0.8, 0.1, 1], "fontSize": 36 })")) +
        "," +
        Widget(
            "Right", At(40, 280, 500, 80), box,
            Widget(
                "T", At(0, 0, 500, 80),
                R"({ "type": "Text", "text": "Right aligned", "alignment": "right", "color": [0.4, 0.9, 1, 1], "fontSize": 36 })")) +
        "," +
        Widget(
            "Long", At(640, 40, 560, 320), box,
            Widget(
                "T", At(0, 0, 560, 320),
                R"({ "type": "Text", "text": "A longer objective wraps inside its box so it can be read whole", "fontSize": 40 })")) +
        "," +
        Widget("Hidden", At(40, 420, 500, 80),
               R"({ "type": "Text", "text": "never shown", "enabled": false })"))));
    Draw();
    ExpectMatchesGolden(small, "texts");
}

TEST_F(PresenterTest, ButtonsShowGreyedWhenNotInteractable) {
    // The same label goes into all four buttons, so the differences in the golden come from the
    // button itself: with or without an Image behind it, interactable or not.
    const std::string label =
        Widget("Label", At(0, 0, 300, 100), R"({ "type": "Text", "text": "Play", "fontSize": 44 })");
    Load(SceneOf(OneCanvas(
        Widget("On", At(80, 80, 300, 100),
               R"({ "type": "Image", "color": [0.2, 0.55, 0.95, 1] }, { "type": "Button" })", label) +
        "," +
        Widget(
            "Off", At(480, 80, 300, 100),
            R"({ "type": "Image", "color": [0.2, 0.55, 0.95, 1] }, { "type": "Button", "interactable": false })",
            label) +
        "," + Widget("Bare", At(80, 280, 300, 100), R"({ "type": "Button" })", label) + "," +
        Widget("BareOff", At(480, 280, 300, 100), R"({ "type": "Button", "interactable": false })", label))));
    Draw();
    ExpectMatchesGolden(small, "buttons");
}

TEST_F(PresenterTest, SlidersShowTheirValueBetweenMinAndMax) {
    // Part checks that the fill is measured from minValue: (13.5 - 10) / (20 - 10) puts it 0.35 of
    // the way along, not 13.5 / 20. The other three give no range and rely on the component's
    // defaults.
    Load(SceneOf(
        OneCanvas(Widget("Empty", At(100, 100, 500, 40), R"({ "type": "Slider", "value": 0 })") + "," +
                  Widget("Part", At(100, 200, 500, 40),
                         R"({ "type": "Slider", "minValue": 10, "maxValue": 20, "value": 13.5 })") +
                  "," + Widget("Full", At(100, 300, 500, 40), R"({ "type": "Slider", "value": 1 })") + "," +
                  Widget("Locked", At(100, 400, 500, 40),
                         R"({ "type": "Slider", "value": 0.6, "interactable": false })"))));
    Draw();
    ExpectMatchesGolden(small, "sliders");
}

// The world from above: shapes and pictures with size, position, rotation and sorting order,
// a playing effect, centred on the object tagged "Player".
constexpr const char* kWorld = R"({ "objects": [
  { "name": "Ground", "components": [ { "type": "SpriteRenderer", "color": [0.35, 0.42, 0.33, 1], "size": [60, 30], "sortingOrder": -1 } ] },
  { "name": "Road", "position": [0, -4], "components": [ { "type": "SpriteRenderer", "color": [0.3, 0.3, 0.32, 1], "size": [60, 6] } ] },
  { "name": "Player", "tag": "Player", "position": [4, 2], "rotation": 30,
    "components": [ { "type": "SpriteRenderer", "color": [0.9, 0.25, 0.2, 1], "size": [4, 2], "sortingOrder": 2 } ] },
  { "name": "Tank", "position": [-6, 6], "scale": [2, 1],
    "components": [ { "type": "SpriteRenderer", "shape": "circle", "color": [0.2, 0.4, 0.9, 1], "size": [3, 3] } ] },
  { "name": "Sign", "position": [12, -4], "rotation": 90,
    "components": [ { "type": "SpriteRenderer", "sprite": "marker", "size": [4, 4], "sortingOrder": 1 } ] },
  { "name": "Smoke", "position": [-2, -4], "components": [ { "type": "ParticleSystem" } ] },
  { "name": "Crate", "active": false, "components": [ { "type": "SpriteRenderer", "color": [1, 1, 1, 1], "size": [50, 50] } ] }
] })";

// The inactive Crate is a 50 x 50 white square, so it would spoil the golden plainly if inactive
// objects were drawn. The Tank's circle is scaled 2 by 1, which checks that scale stretches a
// shape on one axis.
TEST_F(PresenterTest, WorldDrawsShapesAndPicturesAroundTheFollowedObject) {
    Load(kWorld);
    Draw();
    ExpectMatchesGolden(small, "world");
}

TEST_F(PresenterTest, MinimapShowsItsCameraRouteAndMarkersInsideItsRect) {
    // The raw text ends with a comma after Route so that the canvas can be joined on as the last
    // object. MapCam is a child of Player and so is carried along with it. The map is inset by 10
    // units on each side of its 300 x 300 frame, which lets the golden show anything drawn outside
    // the map's rect.
    Load(R"({ "objects": [
      { "name": "Ground", "components": [ { "type": "SpriteRenderer", "color": [0.35, 0.42, 0.33, 1], "size": [200, 200] } ] },
      { "name": "Player", "tag": "Player", "position": [30, 0],
        "components": [ { "type": "SpriteRenderer", "color": [0.9, 0.25, 0.2, 1], "size": [4, 2] },
                        { "type": "MinimapMarker", "color": [1, 1, 1, 1], "size": 8 } ],
        "children": [ { "name": "MapCam", "components": [ { "type": "MinimapCamera", "size": 30 } ] } ] },
      { "name": "Goal", "position": [50, 20], "rotation": 45,
        "components": [ { "type": "MinimapMarker", "icon": "marker", "size": 8 } ] },
      { "name": "Route", "components": [ { "type": "MinimapRoute", "startingPoint": "/Player", "destinationPoint": "/Goal", "width": 4 } ] },
      )" +
         OneCanvas(Widget("Frame", At(960, 20, 300, 300), R"({ "type": "Image", "color": [0, 0, 0, 1] })",
                          Widget("Map", At(10, 10, 280, 280),
                                 R"({ "type": "MinimapView", "camera": "/Player/MapCam" })"))) +
         "] }");
    // Minimap drawing is added to a presenter from outside, and this has to happen before the draw
    // that should show it.
    AddMinimapDrawing(presenter);
    Draw();
    ExpectMatchesGolden(small, "minimap");
}

TEST_F(PresenterTest, CanvasesDrawInSortingOrderWhateverTheirSceneOrder) {
    // The canvas with order 5 is listed before the one with order 0, so drawing in scene order
    // would put the blue on top where they overlap, from (200, 100) to (700, 450). The disabled
    // "Off" image is white and covers the whole canvas, so it would be unmistakable if drawn.
    Load(SceneOf(OneCanvas(Widget("Top", At(200, 100, 600, 400),
                                  R"({ "type": "Image", "color": [0.9, 0.6, 0.1, 1] })"),
                           5, "Overlay") +
                 "," +
                 OneCanvas(Widget("Under", At(100, 50, 600, 400),
                                  R"({ "type": "Image", "color": [0.2, 0.3, 0.8, 1] })") +
                               "," +
                               Widget("Off", At(0, 0, 1280, 720),
                                      R"({ "type": "Image", "color": [1, 1, 1, 1], "enabled": false })"),
                           0, "Base")));
    Draw();
    ExpectMatchesGolden(small, "canvas_order");
}

// The world text is cut at its last ']', the one closing the object list, so that a canvas can be
// added to the same list before it is closed again.
TEST_F(PresenterTest, DrawingStraightIntoTheSoftwareTargetMatchesTheRenderersOwnDrawing) {
    // The window draws through the renderer; screenshots write fills straight into memory.
    Load(
        std::string(kWorld).substr(0, std::string(kWorld).rfind(']')) + "," +
        OneCanvas(
            Widget("Veil", At(100, 100, 500, 300), R"({ "type": "Image", "color": [0.9, 0.9, 0.2, 0.5] })") +
            "," +
            Widget(
                "Dial", At(700, 100, 300, 300),
                R"({ "type": "Image", "color": [0.2, 0.8, 0.9, 1], "fillMethod": "radial", "fillAmount": 0.7 })") +
            "," + Widget("Volume", At(100, 500, 500, 40), R"({ "type": "Slider", "value": 0.4 })")) +
        "] }");
    Offscreen viaRenderer{640, 360};
    // Without a surface this presenter has only the renderer to draw with. No font is given
    // either, which is enough here because the scene holds no text.
    Presenter plain{viaRenderer.Renderer(), {kFixtureContent}};
    plain.Draw(engine);
    Draw();
    long differing = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            // Alpha is left out of the comparison. A pixel counts once however many of its
            // channels are off by more than the tolerance.
            const SDL_Color a = small.PixelAt(x, y), b = viaRenderer.PixelAt(x, y);
            if (std::abs(a.r - b.r) > kChannelTolerance || std::abs(a.g - b.g) > kChannelTolerance ||
                std::abs(a.b - b.b) > kChannelTolerance)
                ++differing;
        }
    // The limit is 1152 pixels, half a percent of the picture: room for edges that the two ways of
    // drawing round differently, but not for a misplaced or missing shape.
    EXPECT_LT(differing, 640 * 360 / 200) << "only edge pixels may differ";
}

// ---- exact checks at full size -----------------------------------------------------------------

class PresenterProbe : public DesktopFixture {
  protected:
    // At the default size one canvas unit is one pixel, so the tests below probe with the same
    // numbers they pass to At.
    Offscreen full;
    Presenter presenter{full.Renderer(), {kFixtureContent, kDefaultFontPath, full.Surface()}};

    // Green and blue have to be low as well as red high; otherwise white would pass. A pixel
    // blended at a shape's edge may fail, so probes stay some pixels away from edges.
    bool Painted(int x, int y) {
        const SDL_Color c = full.PixelAt(x, y);
        return c.r > 200 && c.g < 60 && c.b < 60;  // the probe widget's red
    }
};

TEST_F(PresenterProbe, FillAmountCropsFromTheMethodsOrigin) {
    // A 400 x 400 red widget at (100, 100); each case probes inside it, in canvas pixels.
    struct Case {
        const char* method;
        float amount;
        // An empty list simply checks nothing, as for "none", where the whole widget is painted.
        std::vector<std::pair<int, int>> painted, clear;
    };
    // The widget spans 100 to 500 on both axes. A horizontal 0.25 fills 100 pixels, to x = 200, so
    // 190 is painted and 220 clear; a vertical 0.25 fills from the bottom up to y = 400, so 410 is
    // painted and 380 clear. "none" ignores its amount of 0.2. The radial probes near the corners
    // show that the sweep covers the whole rect, not a circle inside it.
    const Case cases[] = {
        {"none", 0.2f, {{110, 110}, {490, 490}}, {}},
        {"horizontal", 0.25f, {{110, 300}, {190, 300}}, {{220, 300}, {490, 300}}},
        {"horizontal", 0.0f, {}, {{101, 300}, {300, 300}}},
        {"vertical", 0.25f, {{300, 490}, {300, 410}}, {{300, 380}, {300, 110}}},
        // Clockwise from the top: a quarter is the top-right corner.
        {"radial", 0.25f, {{400, 200}, {490, 110}}, {{200, 200}, {200, 400}, {400, 400}}},
        {"radial", 0.75f, {{400, 200}, {400, 400}, {200, 400}}, {{200, 200}}},
        {"radial", 1.0f, {{110, 110}, {200, 200}, {490, 490}}, {}},
    };
    for (const Case& c : cases) {
        // Each case loads a new scene but keeps the same presenter and target, so this also shows
        // that a draw leaves nothing of the previous case behind.
        Load(SceneOf(
            OneCanvas(Widget("Probe", At(100, 100, 400, 400),
                             std::string(R"({ "type": "Image", "color": [1, 0, 0, 1], "fillMethod": ")") +
                                 c.method + R"(", "fillAmount": )" + std::to_string(c.amount) + " }"))));
        presenter.Draw(engine);
        for (auto [x, y] : c.painted)
            EXPECT_TRUE(Painted(x, y)) << c.method << " " << c.amount << " at " << x << "," << y;
        for (auto [x, y] : c.clear)
            EXPECT_FALSE(Painted(x, y)) << c.method << " " << c.amount << " at " << x << "," << y;
    }
}

TEST_F(PresenterProbe, TextTexturesAreKeptUntilTheStringChanges) {
    Load(SceneOf(OneCanvas(Widget("Timer", At(0, 0, 400, 80), R"({ "type": "Text", "text": "07:00" })"))));
    // The reference points into the loaded scene, so it holds only while no other scene is loaded.
    Text& timer = *Obj("/Canvas/Timer").GetComponent<Text>();
    for (int i = 0; i < 5; ++i) presenter.Draw(engine);
    EXPECT_EQ(presenter.TextRenders(), 1);
    timer.color = {1, 0, 0, 1};  // a colour change reuses the texture
    presenter.Draw(engine);
    EXPECT_EQ(presenter.TextRenders(), 1);
    timer.SetText("06:59");
    presenter.Draw(engine);
    EXPECT_EQ(presenter.TextRenders(), 2);
    // Strings no longer shown are let go, so a countdown does not keep every value it showed.
    for (int i = 0; i < 300; ++i) presenter.Draw(engine);
    // "06:59" was drawn in all 300 frames and stays, while "07:00" has gone unused long enough to
    // be dropped. A longer keeping time in the presenter would need more draws here.
    EXPECT_EQ(presenter.CachedTexts(), 1u);
}

TEST_F(PresenterProbe, AMissingPictureDrawsItsColourAndIsLoggedOnce) {
    Load(SceneOf(OneCanvas(Widget("Icon", At(100, 100, 100, 100),
                                  R"({ "type": "Image", "sprite": "gone", "color": [1, 0, 0, 1] })"))));
    // Several draws are needed to tell "logged once" from "logged every frame".
    for (int i = 0; i < 3; ++i) presenter.Draw(engine);
    EXPECT_TRUE(Painted(150, 150));
    EXPECT_EQ(log.Count("picture 'gone'"), 1);
}

TEST_F(PresenterProbe, DrawingsAreRasterisedAtTheSizeTheyAreDrawnAndKeptPerSize) {
    // A red square with a blue disc in the middle, as an SVG drawing.
    Load(SceneOf(
        OneCanvas(Widget("Small", At(100, 100, 40, 40), R"({ "type": "Image", "sprite": "badge" })") + "," +
                  Widget("Wide", At(300, 100, 600, 300), R"({ "type": "Image", "sprite": "badge" })"))));
    presenter.Draw(engine);
    // The 40 x 40 and the 600 x 300 widget share one drawing, yet each gets its own raster instead
    // of one being scaled to fit the other.
    EXPECT_EQ(presenter.PictureRasters(), 2) << "one raster for each size drawn";
    // Stretched over its rect, sharp at that size: red corners, blue middle.
    EXPECT_TRUE(Painted(305, 105));
    // The wide rect runs from (300, 100) to (900, 400), so this and the probe before it lie 5
    // pixels inside opposite corners, and the middle sampled next is (600, 250).
    EXPECT_TRUE(Painted(895, 395));
    const SDL_Color middle = full.PixelAt(600, 250);
    EXPECT_GT(middle.b, 200);
    EXPECT_LT(middle.r, 60);
    for (int i = 0; i < 10; ++i) presenter.Draw(engine);
    EXPECT_EQ(presenter.PictureRasters(), 2) << "kept for the next frames";
    // A size close to one kept reuses it; a much larger one is rasterised anew.
    Obj("/Canvas/Wide").GetComponent<RectTransform>()->sizeDelta = {640, 320};
    // 640 x 320 is about 7 percent larger than the 600 x 300 raster and is drawn from it; the 1200
    // x 600 that follows is double the size and gets a raster of its own.
    presenter.Draw(engine);
    EXPECT_EQ(presenter.PictureRasters(), 2);
    Obj("/Canvas/Wide").GetComponent<RectTransform>()->sizeDelta = {1200, 600};
    presenter.Draw(engine);
    EXPECT_EQ(presenter.PictureRasters(), 3);
    // Sizes no longer drawn are let go after a while.
    Obj("/Canvas/Small").SetActive(false);
    for (int i = 0; i < 400; ++i) presenter.Draw(engine);
    // Three rasters were made: 40 x 40 belongs to the hidden widget and 600 x 300 was replaced by
    // the larger size, so only the one for 1200 x 600 is still in use.
    EXPECT_EQ(presenter.CachedPictures(), 1u);
}

TEST_F(PresenterProbe, APictureTurnsWithItsObjectAsTheSteeringWheelDoes) {
    // Red on top, blue below; turned a quarter counter-clockwise, red is on the left.
    Load(SceneOf(
        OneCanvas(Widget("Wheel", At(100, 100, 200, 200), R"({ "type": "Image", "sprite": "half" })"))));
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(200, 130));
    EXPECT_FALSE(Painted(200, 270));
    // The rect's pivot is its top-left corner, yet the turned picture is expected in the same
    // square, so the turn has to be about the rect's middle at (200, 200). Positive degrees turn
    // counter-clockwise on screen.
    Obj("/Canvas/Wheel").transform.localRotation = 90;
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(130, 200));
    EXPECT_FALSE(Painted(270, 200));
    // After a quarter turn both points lie on the line between red and blue, where either colour
    // may land, so the check asks only that they are not both red.
    EXPECT_FALSE(Painted(200, 130) && Painted(200, 270));
}

// Reads the drawings from the source tree through SDL_image alone, so a bad file is caught here
// even if no test scene uses it. An ASSERT ends the whole test, so drawings after the first
// undecodable one are not looked at; the trace names the file.
TEST(GamePictures, EveryDrawingUnderContentDecodesAndShowsSomething) {
    namespace fs = std::filesystem;
    int drawings = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(HR_SOURCE_DIR) / "content" / "pictures")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        ++drawings;
        SDL_RWops* rw = SDL_RWFromFile(entry.path().c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 64, 64);
        // The SVG loader leaves the stream open, so it is closed here, and before the assertion
        // below, which would otherwise return without closing it.
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is what lets
        // the loop below read alpha as the fourth byte of each pixel. Rows are stepped by pitch
        // because they may be padded.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(rgba, nullptr);
        long opaque = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                opaque += static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 128;
        // The bound uses the surface's real size, as a drawing that is not square need not fill 64
        // x 64. For a full 64 x 64 it is 204, so at least 205 pixels must be more than half
        // opaque.
        EXPECT_GT(opaque, rgba->w * rgba->h / 20) << "a drawing that shows next to nothing";
        SDL_FreeSurface(rgba);
    }
    // Without this a folder holding no drawings would pass, since the loop would have nothing to
    // check.
    EXPECT_GE(drawings, 40);
}

// Unlike a missing picture, this one is found but fails to decode, and the log line says so. The
// failure has to be remembered, or the three draws would log it three times.
TEST_F(PresenterProbe, ADrawingThatCannotBeDecodedDrawsItsColourAndNamesTheFile) {
    Load(SceneOf(OneCanvas(Widget("Icon", At(100, 100, 100, 100),
                                  R"({ "type": "Image", "sprite": "broken", "color": [1, 0, 0, 1] })"))));
    for (int i = 0; i < 3; ++i) presenter.Draw(engine);
    EXPECT_TRUE(Painted(150, 150));
    EXPECT_EQ(log.Count("picture 'broken' cannot be decoded"), 1);
}

TEST_F(PresenterProbe, PictureNamesCannotReachOutsideThePicturesFolder) {
    // Up and out, and a whole path from the root (which a folder joined before it would not stop).
    const std::string marker = kFixtureContent + "/pictures/marker.png";
    // The first name leads out of the folder and straight back to the fixture's own marker
    // picture, so it has to be turned down for its form and not because there is no such file.
    for (const std::string& name : {std::string("../pictures/marker"), marker}) {
        SCOPED_TRACE(name);
        Load(SceneOf(
            OneCanvas(Widget("Icon", At(100, 100, 100, 100),
                             R"({ "type": "Image", "sprite": ")" + name + R"(", "color": [1, 0, 0, 1] })"))));
        presenter.Draw(engine);
        EXPECT_TRUE(Painted(150, 150));  // drawn as its colour, not as the picture
    }
    // Scene data naming one so is refused at load, with the reason.
    std::string why;
    // An empty result means refused, with the reason written to `why`. The plain name at the end
    // must give a path, which shows that the content folder is right and that the refusal was
    // about the name.
    EXPECT_EQ(FindPicture(kFixtureContent, marker, why), "");
    EXPECT_NE(why.find("without '..' or a leading '/'"), std::string::npos) << why;
    EXPECT_NE(FindPicture(kFixtureContent, "marker", why), "");
}

TEST_F(PresenterProbe, TheViewIsTheActiveCameras) {
    // A red box at the walking figure's spot and one at the truck's, each with a camera; the
    // door system switches one camera on at a time.
    Load(R"({ "objects": [
      { "name": "Player", "tag": "Player", "position": [0, 0], "components": [ { "type": "SpriteRenderer", "color": [1, 0, 0, 1], "size": [2, 2] } ] },
      { "name": "Truck", "position": [30, 0], "components": [ { "type": "SpriteRenderer", "color": [1, 0, 0, 1], "size": [4, 4] } ] },
      { "name": "PlayerCamera", "components": [ { "type": "Camera", "target": "/Player", "height": 20 } ] },
      { "name": "TruckCamera", "active": false, "components": [ { "type": "Camera", "target": "/Truck", "height": 72 } ] } ] })");
    // The frame runs after the load, and again after the switch below, so the engine has updated
    // with the new active states before the view is drawn.
    engine.Frame(1.0 / 60);
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(640, 360));
    // A camera height of 20 units over 720 pixels gives 36 pixels a unit, so the 2-unit box
    // reaches 36 pixels from the middle and 30 is inside it.
    EXPECT_TRUE(Painted(640 + 30, 360)) << "2 units wide at 36 px a unit";
    Obj("/PlayerCamera").SetActive(false);
    Obj("/TruckCamera").SetActive(true);
    engine.Frame(1.0 / 60);
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(640, 360));
    EXPECT_TRUE(Painted(640 + 15, 360)) << "4 units wide at 10 px a unit";
    // At height 72 a unit is 10 pixels and the 4-unit box reaches 20 from the middle, so 15 is
    // inside and 25 outside. Still being on the walking camera's scale would paint this point.
    EXPECT_FALSE(Painted(640 + 25, 360));
}

TEST_F(PresenterProbe, AnExplicitTargetOverridesTheTaggedObject) {
    Load(R"({ "objects": [
      { "name": "Player", "tag": "Player", "position": [0, 0], "components": [ { "type": "SpriteRenderer", "color": [0, 0, 1, 1], "size": [2, 2] } ] },
      { "name": "Truck", "position": [10, 0], "components": [ { "type": "SpriteRenderer", "color": [1, 0, 0, 1], "size": [2, 2] } ] } ] })");
    // The scene has no camera, so the view centres on the object tagged "Player". Its box is blue,
    // and the middle therefore does not count as painted.
    presenter.Draw(engine);
    EXPECT_FALSE(Painted(640, 360));
    // The target is a plain pointer into the loaded scene, so it is set after Load and must not
    // outlive that scene.
    presenter.MainView().target = &Obj("/Truck");
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(640, 360));
    // The followed object moving moves the view with it.
    Obj("/Truck").transform.localPosition = {20, 5};
    // No engine frame runs between the move and this draw: the view takes the target's position at
    // the moment of drawing.
    presenter.Draw(engine);
    EXPECT_TRUE(Painted(640, 360));
}

}  // namespace
}  // namespace hr
