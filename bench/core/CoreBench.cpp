// The engine core's costs: a frame of a busy scene, one event-list call, a typed event raised
// to many subscribers, loading a large scene.
#include <benchmark/benchmark.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/Events.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SessionContext.h"

namespace hr {
namespace {

struct Spinner : Component {
    static void Register(Registry& r) {
        r.Component<Spinner>("Spinner").Field("speed", &Spinner::speed).Operation("Nudge", &Spinner::Nudge);
    }
    float speed = 1;
    float angle = 0;
    void OnUpdate() override { angle += speed; }
    void Nudge(int by) { angle += static_cast<float>(by); }
    Sequence Loop() {
        for (;;) co_await WaitSeconds{0.25};
    }
};

// 1,000 objects with a per-frame component each, 100 of them running a timed sequence.
void BM_FrameOf1000ObjectsAnd100Sequences(benchmark::State& state) {
    SessionContext session;  // the services this run uses
    Engine engine;
    auto scene = std::make_unique<Scene>("Bench");
    Scene& s = *scene;
    engine.scenes.Replace(std::move(scene));
    for (int i = 0; i < 1000; ++i) {
        auto& sp = s.AddRoot("O" + std::to_string(i)).AddComponent<Spinner>();
        if (i % 10 == 0) sp.StartSequence(sp.Loop());
    }
    engine.Frame(1.0 / 60);  // starts run once
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.counters["sequences"] = static_cast<double>(engine.scheduler.Count());
}
BENCHMARK(BM_FrameOf1000ObjectsAnd100Sequences)->Unit(benchmark::kMicrosecond);

void BM_InvokeResolvedEventListCall(benchmark::State& state) {
    SessionContext session;  // the services this run uses
    Engine engine;
    Spinner::Register(engine.registry);
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry)
                     .LoadText(R"({"objects":[{"name":"A","components":[{"type":"Spinner"}]}]})", "b.json",
                               "B", errors);
    Scene& s = *scene;
    engine.scenes.Replace(std::move(scene));
    EventList list;
    LoadContext ctx(engine.registry, errors);
    ctx.scene = &s;
    const json arg = 1;
    EventList::Call call;
    ResolveCall(*s.Find("/A"), "Nudge", &arg, call, ctx);
    list.calls.push_back(call);
    for (auto _ : state) list.Invoke();
    benchmark::DoNotOptimize(s.Find("/A")->GetComponent<Spinner>()->angle);
}
BENCHMARK(BM_InvokeResolvedEventListCall)->Unit(benchmark::kNanosecond);

// A multicast event (the reward event's kind) raised to 100 live subscribers, each on its own
// object; a raise copies the list so subscribers may change it meanwhile.
void BM_RaiseMulticastEventTo100Subscribers(benchmark::State& state) {
    SessionContext session;  // the services this run uses
    Engine engine;
    auto scene = std::make_unique<Scene>("Bench");
    Scene& s = *scene;
    engine.scenes.Replace(std::move(scene));
    MulticastEvent<int> event;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 100; ++i) {
        auto& sp = s.AddRoot("O" + std::to_string(i)).AddComponent<Spinner>();
        event.Subscribe(&sp, &Spinner::Nudge);
        spinners.push_back(&sp);
    }
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(spinners.back()->angle);
    state.counters["subscribers"] = static_cast<double>(event.Count());
}
BENCHMARK(BM_RaiseMulticastEventTo100Subscribers)->Unit(benchmark::kNanosecond);

std::string LargeSceneText() {
    std::ostringstream o;
    o << R"({"objects":[)";
    for (int i = 0; i < 1000; ++i) {
        if (i) o << ',';
        // Every tenth object has an event list pointing at its neighbour, so references resolve too.
        o << R"({"name":"O)" << i << R"(","position":[)" << i
          << R"(,0],"components":[{"type":"Spinner","speed":2})";
        if (i % 10 == 0 && i > 0)
            o << R"(,{"type":"Holder","calls":[{"target":"/O)" << i - 1 << R"(","call":"Nudge","arg":1}]})";
        o << "]}";
    }
    o << "]}";
    return o.str();
}

struct Holder : Component {
    static void Register(Registry& r) { r.Component<Holder>("Holder").Field("calls", &Holder::calls); }
    EventList calls;
};

void BM_LoadAndActivate1000ObjectScene(benchmark::State& state) {
    const std::string text = LargeSceneText();
    SessionContext session;  // the services this run uses
    Engine engine;
    Spinner::Register(engine.registry);
    Holder::Register(engine.registry);
    for (auto _ : state) {
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(text, "big.json", "Big", errors);
        if (!scene) state.SkipWithError("load failed");
        engine.scenes.Replace(std::move(scene));
    }
}
BENCHMARK(BM_LoadAndActivate1000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr
