#pragma once
// Draws what an engine holds into an SDL renderer: the world top-down from the objects'
// sprite renderers, then every canvas in sorting order. It reads the game's state and never
// changes it. Coordinates are canvas space (1280 x 720); the caller sets the renderer's
// logical size so the picture scales with the window.
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace hr {

class Engine;
class Canvas;
class SceneObject;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A top-down view of the world: what it is centred on and how much of it shows.
struct WorldView {
    Vec2 center;
    float height = 36;  // world units from the top of the view to its bottom
    /// When it resolves, the view centres on this object every frame.
    Handle<SceneObject> target;
};

struct PresenterSettings {
    std::string contentDir;  // pictures are read from contentDir/pictures/NAME(.svg|.png)
    std::string fontPath = kDefaultFontPath;
    /// The surface a software renderer draws into, when there is one: upright fills are then
    /// written straight into it, many times quicker than SDL's own small-rectangle fill.
    SDL_Surface* softwareTarget = nullptr;
};

class Presenter {
  public:
    Presenter(SDL_Renderer* renderer, PresenterSettings settings);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    /// False when the font could not be opened (texts are then skipped; the rest draws).
    bool HasFont() const { return fontOk_; }

    /// One whole picture: clear, the world through the main view, then the canvases.
    void Draw(const Engine& engine);
    /// The world as `view` sees it, drawn into `into` (canvas space), clipped to it.
    void DrawWorld(const Engine& engine, const WorldView& view, const Rect& into);
    /// One canvas and everything under it.
    void DrawCanvas(const Canvas& canvas);

    /// The main view. With no target set, it looks through the active camera (the Camera
    /// component with the highest depth), else centres on the active object tagged
    /// "MainCamera", else the one tagged "Player", else stays where it is.
    WorldView& MainView() { return mainView_; }
    Color background{0.16f, 0.18f, 0.17f, 1};

    /// Extra drawing for widgets of packages (the minimap's view): called for every active
    /// object of a canvas after its own widgets, before its children.
    using WidgetDrawer = std::function<void(Presenter&, const SceneObject&, const Rect&)>;
    void AddWidgetDrawer(WidgetDrawer drawer) { drawers_.push_back(std::move(drawer)); }

    /// Drawing primitives in canvas space, for widget drawers.
    void FillRect(const Rect& r, Color c);
    void FillQuad(const Vec2 corners[4], Color c);
    void FillEllipse(Vec2 center, Vec2 radii, float degrees, Color c);
    /// A convex polygon, corners in order.
    void FillPolygon(const Vec2* corners, int count, Color c);
    /// A picture stretched over the four corners (top-left, top-right, bottom-right,
    /// bottom-left); false when the picture is missing or cannot be decoded (logged once).
    /// An SVG drawing is rasterised at about the size it is drawn, and kept for that size.
    bool DrawPicture(const std::string& name, const Vec2 corners[4], Color tint);
    void DrawLine(Vec2 a, Vec2 b, float width, Color c);
    /// A string inside `r`, one of "left", "center", "right", wrapped to the rect's width.
    void DrawText(const std::string& text, int fontSize, TextAlignment alignment, Color c, const Rect& r);

    /// Where a world point lands when `view` is drawn into `into`.
    static Vec2 WorldToCanvas(const WorldView& view, const Rect& into, Vec2 world);
    /// The engine being drawn, for widget drawers (nullptr outside Draw).
    const Engine* DrawingEngine() const { return engine_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// Texts rendered into textures so far (a changed string renders again; a repeated one does not).
    int TextRenders() const { return textRenders_; }
    std::size_t CachedTexts() const { return texts_.size(); }
    /// Drawings rasterised so far, and how many sizes of them are kept now.
    int PictureRasters() const { return pictureRasters_; }
    std::size_t CachedPictures() const;

  private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, int, int>;  // text, size, wrap width, alignment

    void DrawObject(const SceneObject& obj, bool greyed);
    void DrawImage(const SceneObject& obj, const Rect& r, bool greyed);
    void DrawSlider(const SceneObject& obj, const Rect& r, bool greyed);
    /// A playing effect: sparks drifting out from `at` (canvas space) and fading; `unit` is how
    /// many canvas units a world metre spans where it is drawn.
    void DrawSparks(Vec2 at, float time, float unit);
    void DrawSprites(const Engine& engine, const WorldView& view, const Rect& into);
    void UpdateMainView(const Engine& engine);
    /// The picture for drawing about `pixelW` x `pixelH` screen pixels large.
    SDL_Texture* Picture(const std::string& name, float pixelW, float pixelH);
    SDL_Texture* FindPicture(const std::string& name, float pixelW, float pixelH);
    void SweepPictures();
    TTF_Font* Font(int size);
    void SweepTexts();
    // Straight into the software target's pixels (false: there is none, use the renderer).
    bool DirectArea(float& sx, float& sy, int& ox, int& oy, SDL_Rect& area);
    void FillSpan(int y, int x0, int x1, SDL_Color c);
    bool FillDirect(const Rect& r, SDL_Color c);
    bool FillConvexDirect(const Vec2* pts, int n, SDL_Color c);

    SDL_Renderer* renderer_;
    const Engine* engine_ = nullptr;
    PresenterSettings settings_;
    bool fontOk_ = false;
    WorldView mainView_;
    std::vector<WidgetDrawer> drawers_;
    struct Raster {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // a drawing's: the size it was rasterised for
        std::uint64_t lastUsed = 0;
    };
    struct PictureEntry {
        bool failed = false;        // missing or undecodable, already logged
        bool vector = false;        // an SVG: rasterised per size
        std::string data;           // the SVG's text, read once
        std::vector<Raster> sizes;  // a PNG has one, at its own size
    };
    std::map<std::string, PictureEntry> pictures_;
    std::map<int, TTF_Font*> fonts_;
    std::map<TextKey, TextEntry> texts_;
    std::vector<Vec2> scratch_;
    std::uint64_t frame_ = 0;
    int textRenders_ = 0;
    int pictureRasters_ = 0;
};

}  // namespace hr
