// One frame of the in-level yard fixture (tests/game/level/inlevel, scene Yard) with everything of this
// part busy at once: the door's enter cut-scene running, the crane in the middle of its load
// cycle (each button tapped as it comes back), the repair control held, the physics step and
// twenty trigger zones. Every 400 frames, before any of the three can finish, the scene is
// loaded afresh outside the timing. Target: at most 100 us a frame (release build).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"

namespace hr {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWindow = 400;  // frames: the enter takes 414, the crane's cycle 399 + taps, the repair 501

class Yard {
  public:
    Yard() {
        Log::SetStderr(false);
        GameOptions options;
        options.headless = true;
        StartGameServices(session_, options);
        RegisterAllComponents(engine_.registry);
    }

    /// Loads the yard and starts all three; false with the reason when the fixture is not right.
    bool Start(std::string& why) {
        GameManager::SetInstance(std::make_unique<GameManager>());
        if (!engine_.scenes.Configure(std::string(HR_SOURCE_DIR) + "/tests/game/level/inlevel") ||
            !engine_.scenes.LoadNow("Yard")) {
            why = "the yard fixture did not load";
            return false;
        }
        engine_.Frame(kFrame);
        SceneObject* walker = engine_.scenes.Find("/Walker");
        if (!walker) return (why = "no walker"), false;
        walker->SetWorldPosition({-2.3f, 2});  // in the door zone
        engine_.Frames(2, kFrame);
        if (!TapIfReady("/DoorCanvas/Enter")) return (why = "the enter button did not show"), false;
        if (!TapIfReady("/Crane/Controls/Rotate")) return (why = "the crane did not start"), false;
        SceneObject* control = engine_.scenes.Find("/Repair/Controls/Panel/Control");
        if (!control || ui::Press(*control) != PressResult::Pressed)
            return (why = "the repair control"), false;
        return true;
    }

    /// Whether all three are still under way (checked at the end of each window, so the figure
    /// is never one of a yard that has gone quiet).
    bool Busy(std::string& why) const {
        const SceneObject* cut = engine_.scenes.Find("/Truck/Rig/CutCamera");
        if (!cut || !cut->ActiveSelf()) return (why = "the enter cut-scene ended early"), false;
        const SceneObject* crane = engine_.scenes.Find("/Crane");
        const Animator* a = crane ? crane->GetComponent<Animator>() : nullptr;
        if (!a || a->TriggerHistory().size() < 4) return (why = "the crane did not work its cycle"), false;
        const SceneObject* bar = engine_.scenes.Find("/Repair/Controls/Panel/Bar");
        const Image* fill = bar ? bar->GetComponent<Image>() : nullptr;
        if (!fill || fill->FillAmount() < 0.5f || fill->FillAmount() >= 1)
            return (why = "the repair was not held"), false;
        return true;
    }

    /// One frame; the crane's next button is tapped as soon as it can be.
    void Frame() {
        engine_.Frame(kFrame);
        TapIfReady("/Crane/Controls/Rotate");
        TapIfReady("/Crane/Controls/Load");
    }

  private:
    bool TapIfReady(const char* path) {
        SceneObject* o = engine_.scenes.Find(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->interactable && b->IsActiveAndEnabled() && ui::Tap(*b) == TapResult::Clicked;
    }

    SessionContext session_;
    Engine engine_;
};

void InLevelFrame(benchmark::State& state) {
    Yard yard;  // its session keeps the game state too, and ends it
    std::string why;
    if (!yard.Start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames == kWindow) {
            state.PauseTiming();
            if (!yard.Busy(why) || !yard.Start(why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            frames = 0;
            state.ResumeTiming();
        }
        yard.Frame();
        ++frames;
    }
    state.counters["zones"] = 20;
}
BENCHMARK(InLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
