// Drawing with the software renderer: a busy canvas at 1280 x 720 (200 widgets: plain panels,
// bars with fill, buttons, some greyed; 20 texts, one of them changing like a countdown), and a
// busy level frame at 1280 x 720 and 1920 x 1080.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "app/desktop/MinimapDrawer.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

RectTransform& Place(SceneObject& o, float x, float y, float w, float h) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return rt;
}

void BM_DrawCanvas200Widgets20Texts(benchmark::State& state) {
    SessionContext session;  // the services this run uses
    LogCapture quiet;
    Engine engine;
    engine.scenes.Replace(std::make_unique<Scene>("Bench"));
    SceneObject& root = engine.scenes.Active()->AddRoot("Hud");
    root.AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        SceneObject& w = root.AddChild("W" + std::to_string(i));
        const float x = static_cast<float>((i % 20) * 64), y = static_cast<float>((i / 20) * 72);
        Place(w, x + 2, y + 2, 60, 68);
        auto& img = w.AddComponent<Image>();
        img.color = {0.2f + 0.003f * i, 0.4f, 0.6f, i % 3 == 0 ? 0.8f : 1.0f};
        if (i % 4 == 1) {
            img.fillMethod = i % 8 == 1 ? FillMethod::Horizontal : FillMethod::Radial;
            img.SetFillAmount(0.6f);
        }
        if (i % 5 == 2) w.AddComponent<Button>().interactable = i % 10 != 2;
    }
    Text* countdown = nullptr;
    for (int i = 0; i < 20; ++i) {
        SceneObject& t = root.AddChild("T" + std::to_string(i));
        Place(t, static_cast<float>((i % 4) * 320), static_cast<float>((i / 4) * 144 + 20), 320, 60);
        auto& text = t.AddComponent<Text>();
        text.text = "Label number " + std::to_string(i);
        text.fontSize = 24 + i;
        if (i == 0) countdown = &text;
    }
    Offscreen picture;
    Presenter presenter(picture.Renderer(), {HR_SOURCE_DIR "/content", kDefaultFontPath, picture.Surface()});
    int frame = 0;
    for (auto _ : state) {
        // The timer's text changes once a second at 60 frames per second.
        if (frame++ % 60 == 0) countdown->SetText("06:" + std::to_string(59 - (frame / 60) % 60));
        presenter.Draw(engine);
        SDL_RenderFlush(picture.Renderer());
        benchmark::ClobberMemory();
    }
    state.counters["text_renders"] = presenter.TextRenders();
}
BENCHMARK(BM_DrawCanvas200Widgets20Texts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// A busy level frame as the player sees it while driving: the fixture level's ground and roads,
// about thirty placed pictures, the truck with its trailer, the HUD with its on-screen controls
// and the minimap drawing the world again in its inset. Arguments: the picture's width, height.
void BM_DrawBusyLevelFrame(benchmark::State& state) {
    SessionContext session;
    LogCapture quiet;
    GameOptions options;
    options.headless = true;
    StartGameServices(session, options);
    Engine engine;
    RegisterAllComponents(engine.registry);
    const std::string world = HR_SOURCE_DIR "/tests/app/desktop/fixture/world";
    if (!engine.scenes.Configure(world) || !engine.scenes.LoadNow("Gameplay")) {
        state.SkipWithError("the fixture level does not load");
        return;
    }
    // Into the cab and off down the road, as in play.
    engine.Frames(30);
    engine.scenes.Find("/Hud/Play/EnterButton")->SetActive(true);
    ui::Tap(*engine.scenes.Find("/Hud/Play/EnterButton")->GetComponent<Button>());
    engine.Frames(7 * 60);  // the door's climb-in
    engine.input.SetKey(Key::Up, true);
    engine.Frames(120);
    Offscreen picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Presenter presenter(picture.Renderer(), {world, kDefaultFontPath, picture.Surface()});
    AddMinimapDrawing(presenter);
    presenter.Draw(engine);  // the pictures are rasterised once, at the size they are drawn
    for (auto _ : state) {
        presenter.Draw(engine);
        SDL_RenderFlush(picture.Renderer());
        benchmark::ClobberMemory();
    }
    state.counters["rasters"] = presenter.PictureRasters();
}
BENCHMARK(BM_DrawBusyLevelFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr
