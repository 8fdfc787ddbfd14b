#pragma once
// A test component that records what the engine did to it, with one operation per argument kind.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"

namespace hr::test {

enum class Mood { Calm, Busy, Gone };

}  // namespace hr::test

template <>
struct hr::EnumNames<hr::test::Mood> {
    // The names stand in enumerator order, so names[2] is "Gone" for Mood::Gone; a change to Mood
    // needs the same change here.
    static constexpr std::array<std::string_view, 3> names{"Calm", "Busy", "Gone"};
};

namespace hr::test {

/// A record the probe holds a list of, with a field for each thing a record's field may ask.
struct Crate {
    std::string label;
    int weight = 0;             // 0..100
    float length = 0;           // 0 or more
    int stamp = 0;              // set by the game
    Handle<SceneObject> shelf;  // another object than the probe's own

    static void Register(Registry& r) {
        r.Record<Crate>("Crate")
            .Field("label", &Crate::label)
            .Field("weight", &Crate::weight)
            .Range(0, 100)
            .Field("length", &Crate::length)
            .AtLeast(0)
            .Field("stamp", &Crate::stamp)
            .ReadOnly()
            .Field("shelf", &Crate::shelf)
            .CheckInScene(&Crate::CheckShelf, "not the probe's own object");
    }
    // Runs once the scene is whole; ctx.owner is the object whose component holds the crate.
    static bool CheckShelf(const Crate& c, LoadContext& ctx) {
        if (c.shelf.Get() != ctx.owner) return true;
        return ctx.Error("a crate cannot stand on the probe's own object " + ctx.owner->Path());
    }
};

// An inline function with a local static, so all test sources in one program that include this
// header share the same list.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Component {
  public:
    static void Register(Registry& r) {
        Crate::Register(r);
        r.Component<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("target", &Probe::target)
            .Field("onPing", &Probe::onPing)
            .Field("points", &Probe::points)
            .Field("mood", &Probe::mood)
            .Field("group", &Probe::group)
            .Field("level", &Probe::level)
            .Range(0, 9)
            .Field("ticks", &Probe::ticks)
            .ReadOnly()
            .Field("tint", &Probe::tint)
            .Field("crates", &Probe::crates)
            .Operation("Ping", &Probe::Ping)
            .Operation("SetCount", &Probe::SetCount)
            .Operation("SetLevel", &Probe::SetLevel)
            .Range(0, 9)
            .Operation("SetMood", &Probe::SetMood)
            .Operation("SetSpeed", &Probe::SetSpeed)
            .Operation("SetFlag", &Probe::SetFlag)
            .Operation("SetLabel", &Probe::SetLabel)
            .Operation("SetTarget", &Probe::SetTarget);
    }

    std::string label;
    int count = 0;
    float speed = 0;
    bool flag = false;
    Handle<SceneObject> target;
    EventList onPing;
    std::vector<int> points;
    Mood mood = Mood::Calm;
    std::int16_t group = 0;
    int level = 0;
    int ticks = 0;  // kept by the probe itself
    Color tint;
    std::vector<Crate> crates;

    // Writes its own entry before the listeners run, so anything they add to the journal comes
    // after it.
    void Ping() {
        Note("Ping");
        onPing.Invoke();
    }
    void SetCount(int v) { count = v; }
    void SetLevel(int v) { level = v; }
    void SetMood(Mood m) { mood = m; }
    void SetSpeed(float v) { speed = v; }
    void SetFlag(bool v) { flag = v; }
    void SetLabel(const std::string& v) { label = v; }
    void SetTarget(SceneObject* o) { target = o; }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { ++updates; }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    int updates = 0;

  private:
    void Note(const std::string& what) { Journal().push_back(Object().name + ":" + what); }
};

/// A second type sharing an operation name with Probe, for ambiguity checks.
class Twin : public Component {
  public:
    static void Register(Registry& r) { r.Component<Twin>("Twin").Operation("Ping", &Twin::Ping); }
    // The text differs from Probe's, so the journal tells which of the two Pings ran.
    void Ping() { Journal().push_back(Object().name + ":TwinPing"); }
};

}  // namespace hr::test
