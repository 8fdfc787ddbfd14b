// Drawing a busy canvas at 1280 x 720 with the software renderer: 200 widgets (plain panels,
// bars with fill, buttons, some greyed) and 20 texts, one of them changing every frame like a
// countdown.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
