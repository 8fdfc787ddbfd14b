// The menu scenes of content/: loading and activating each from its file (read, parse, prefab
// instances, references, then the first frame with its start steps), and one frame of each
// menu once it is up (behaviour and UI, nothing drawn), idle and with a tap in every frame.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SessionContext.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kScenes[] = {"MainMenu", "PlayerSelection", "LevelSelection"};
// A tap that changes what the screen shows without leaving it: the prompt's star, the garage's
// browse button, the unlock control of a locked level card (no ad manager here: no video).
const char* const kTaps[] = {"/Canvas/RateUs", "/Canvas/NextTruck", "/Canvas/Grid/Card1/Lock/Unlock"};

struct MenuRun {
    MenuRun() {
        GameOptions options;
        options.headless = true;
        Log::SetStderr(false);
        StartGameServices(session, options);
        engine = std::make_unique<Engine>();
        RegisterAllComponents(engine->registry);
        ok = engine->scenes.Configure(HR_SOURCE_DIR "/content");
    }
    ~MenuRun() { engine.reset(); }  // the scenes go before the services they use

    SessionContext session;
    ScopedMemoryStore store;
    std::unique_ptr<Engine> engine;
    bool ok = false;
};

void LoadMenu(benchmark::State& state) {
    const char* name = kScenes[state.range(0)];
    state.SetLabel(name);
    MenuRun run;
    if (!run.ok) return state.SkipWithError("no build list");
    for (auto _ : state) {
        if (!run.engine->scenes.LoadNow(name)) return state.SkipWithError("the scene did not load");
        run.engine->Frame(kFrame);
    }
}
BENCHMARK(LoadMenu)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void MenuFrame(benchmark::State& state) {
    const char* name = kScenes[state.range(0)];
    const bool tap = state.range(1) != 0;
    state.SetLabel(std::string(name) + (tap ? ", a tap each frame" : ", idle"));
    MenuRun run;
    if (!run.ok || !run.engine->scenes.LoadNow(name)) return state.SkipWithError("the scene did not load");
    run.engine->Frames(10, kFrame);
    SceneObject* target = run.engine->scenes.Find(kTaps[state.range(0)]);
    Button* button = target ? target->GetComponent<Button>() : nullptr;
    if (!button) return state.SkipWithError("no button to tap");
    SceneObject* closer = run.engine->scenes.Find("/Canvas/RateUsPrompt");
    for (auto _ : state) {
        if (tap) {
            ui::Tap(*button);
            if (closer) closer->SetActive(false);  // the prompt opened by the tap closes again
        }
        run.engine->Frame(kFrame);
    }
}
BENCHMARK(MenuFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
