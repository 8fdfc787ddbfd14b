/*
 * Feeds small JSON scenes to SceneLoader and checks either the objects that come out or the exact
 * text of the errors. The fixtures hold an Engine whose registry describes the component types; a
 * test adds its own types to that registry before it loads, because the loader looks up type
 * names, fields and operations there. Text goes in through LoadText, or through files in a
 * temporary folder where includes and prefab instances are involved. Errors land in the fixture's
 * shared list, which the load helpers empty first, so assertions speak of the latest load. Most
 * tests are tables of cases run by one loop, and event lists are proved by invoking them and
 * reading the components they changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/core/Probe.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Base fixture, used directly for scenes given as text and extended below by the two fixtures that
// write files. gtest builds a new one for each test, so a registration or an error list does not
// carry over to the next.
class Loader : public ::testing::Test {
  protected:
    // Probe and Twin are registered here because nearly every scene below uses Probe, and the
    // ambiguity cases need a second type that shares an operation name with it. The journal is
    // reached through a free function and not through the fixture, so it has to be emptied by hand
    // before a test compares its contents.
    Loader() {
        Probe::Register(engine.registry);
        Twin::Register(engine.registry);
        Journal().clear();
    }
    // Returns null when the text has errors, which are then in errors. The name "scene.json" is no
    // real file: it is what the expected messages begin with. A new SceneLoader is made per call,
    // so no loader setting stays behind from an earlier load.
    std::unique_ptr<Scene> Load(const std::string& text) {
        errors.clear();
        return SceneLoader(engine.registry).LoadText(text, "scene.json", "Test", errors);
    }
    // Joins the errors one per line, for the assertions to print when a load gives another result
    // than expected.
    std::string AllErrors() const {
        std::string s;
        for (const auto& e : errors) s += e.ToString() + "\n";
        return s;
    }
    // Declared as a member so that a test can register its own component types in engine.registry
    // before it calls Load.
    Engine engine;
    std::vector<LoadError> errors;
};

// One scene that uses the main kinds of field at once. A names /B/C before B has been read, so
// both the target field and the event list can be resolved only after the whole file has been
// turned into objects.
TEST_F(Loader, ReadsObjectsFieldsAndResolvesEventLists) {
    auto scene = Load(R"({ "objects": [
        { "name": "A", "tag": "Player", "position": [1, 2], "rotation": 30, "components": [
            { "type": "Probe", "label": "hi", "count": 3, "speed": 1.5, "flag": true, "target": "/B/C",
              "points": [1, 2, 3],
              "onPing": [ { "target": "/B/C", "call": "SetCount", "arg": 7 },
                          { "target": "/B/C", "call": "SetLabel", "arg": "pinged" },
                          { "target": "/B/C", "call": "SetTarget", "arg": "/A" },
                          { "target": "/B", "call": "SetActive", "arg": false } ] } ] },
        { "name": "B", "children": [ { "name": "C", "active": false, "components": [ { "type": "Probe" } ] } ] }
    ] })");
    // Stops the test when the load failed, since the lines below go through the scene pointer; the
    // printed errors tell why it is null.
    ASSERT_TRUE(scene) << AllErrors();
    SceneObject* a = scene->Find("/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->transform.localPosition, (Vec2{1, 2}));
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->points, (std::vector<int>{1, 2, 3}));
    // The path string in the file has become a handle to the very object that Find returns, not a
    // copy of it or its name.
    EXPECT_EQ(p->target.Get(), scene->Find("/B/C"));
    EXPECT_FALSE(scene->Find("/B/C")->ActiveSelf());
    p->onPing.Invoke();  // event lists run even on inactive targets
    // C's Probe was given no fields in the file, so the values read here come from the four calls:
    // the first sets count to 7, the second the label, and the third passes an object argument,
    // "/A", which arrives as the object itself. The fourth switches off B.
    auto* c = scene->Find("/B/C")->GetComponent<Probe>();
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->label, "pinged");
    EXPECT_EQ(c->target.Get(), a);
    EXPECT_FALSE(scene->Find("/B")->ActiveSelf());
}

// Each case is a scene that must not load, with the errors it must give. The exact count matters
// as much as the text: a mistake reported twice, or one that hides another, fails the case.
TEST_F(Loader, EveryErrorIsReportedWithFileObjectComponentAndField) {
    // The text is a complete scene. The entries in expected are matched by position, so a change
    // in the order in which the loader reports errors breaks cases that have more than one.
    struct Case {
        const char* what;
        const char* text;
        std::vector<const char*> expected;  // substrings, one error each, in order
    };
    // Malformed text is placed by line and column, counted from 1: in the first case the third
    // line is two spaces, then { "name": }, and the stray brace is its 13th character. Mistakes in
    // well-formed JSON are placed by object path, component and field instead. Their order follows
    // the loader's passes: values that cannot be read, then paths and calls that cannot be
    // resolved, then checks across the scene. In the resolving pass the event list errors precede
    // the target field's, though target is written first. A bad argument is reported at the
    // element's .call, not at .arg.
    const std::vector<Case> cases = {
        {"malformed JSON gives line and column",
         "{ \"objects\": [\n  { \"name\": \"A\" },\n  { \"name\": }\n] }",
         {"scene.json:3:13: error: malformed JSON"}},
        {"a number beyond a double's range is malformed JSON, with its place",
         R"({"objects":[{"name":"A","rotation":1e400}]})",
         {"scene.json:1:36: error: malformed JSON: the number 1e400 is beyond the range of a number"}},
        {"a rotation too large for a float",
         R"({"objects":[{"name":"A","rotation":1e39}]})",
         {"scene.json: error: /A: rotation: the number 1e+39 is too large for a float"}},
        {"unknown component",
         R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         {"scene.json: error: /A: Nope: unknown component type 'Nope'"}},
        {"unknown field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","lable":"x"}]}]})",
         {"scene.json: error: /A: Probe.lable: unknown field"}},
        {"wrong field kind",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","count":"three"}]}]})",
         {"/A: Probe.count: expected a whole number, got the string \"three\""}},
        {"missing reference",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"/Nowhere"}]}]})",
         {"/A: Probe.target: no object at '/Nowhere'"}},
        // Relative paths start at the root of the file they are written in, and stay inside it.
        {"a relative path that leads nowhere in its file",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"./B/C",
                         "onPing":[{"target":"./A","call":"SetTarget","arg":"./Gone"}]}]},{"name":"B"}]})",
         {"scene.json: error: /A: Probe.onPing[0].call: no object at './Gone' in scene.json",
          "scene.json: error: /A: Probe.target: no object at './B/C' in scene.json"}},
        {"a relative path that climbs out of its file",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"../A",
                         "onPing":[{"target":"..","call":"Ping"}]}]}]})",
         {"/A: Probe.onPing[0].target: relative path '..' climbs out of scene.json",
          "/A: Probe.target: relative path '../A' climbs out of scene.json: a relative path stays inside the "
          "file it is written in"}},
        {"'.' in a file of several objects, and '..' inside a path",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","target":".",
                         "onPing":[{"target":"./A/../A","call":"Ping"}]}]}]})",
         {"/A: Probe.onPing[0].target: object path './A/../A' has a '..' step inside it",
          "/A: Probe.target: '.' is the root of scene.json, which holds a list of objects, not one: name one "
          "of them ('./Name')"}},
        {"a path that is neither absolute nor relative",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"A"}]}]})",
         {"/A: Probe.target: object path 'A' must start with '/' (from the scene root) or './' (from the "
          "root "
          "of the file it is written in)"}},
        {"unknown operation",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"Pong"}]}]}]})",
         {"/A: Probe.onPing[0].call: no operation 'Pong' on /A"}},
        {"argument of the wrong kind",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"SetCount","arg":"x"}]}]}]})",
         {"/A: Probe.onPing[0].call: expected an int argument, got the string \"x\""}},
        {"argument to an operation that takes none",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"Ping","arg":1}]}]}]})",
         {"Probe.onPing[0].call: operation takes no argument"}},
        {"ambiguous operation",
         R"({"objects":[{"name":"A","components":[{"type":"Twin"},{"type":"Probe","onPing":[{"target":"/A","call":"Ping"}]}]}]})",
         {"Probe.onPing[0].call: operation 'Ping' is ambiguous on /A: name it as Type.Operation"}},
        {"ambiguous path",
         R"({"objects":[{"name":"A"},{"name":"A"},{"name":"B","components":[{"type":"Probe","target":"/A"}]}]})",
         {"/B: Probe.target: object path '/A' is ambiguous"}},
        {"unknown object key", R"({"objects":[{"name":"A","actve":false}]})", {"/A: actve: unknown key"}},
        {"missing name", R"({"objects":[{"components":[]}]})", {"name: an object needs a non-empty name"}},
        {"all errors at once",
         R"({"objects":[{"name":"A","components":[{"type":"Nope"},{"type":"Probe","count":1.5,"flag":3,"target":"/X"}]}]})",
         {"Nope: unknown component type", "Probe.count: expected a whole number",
          "Probe.flag: expected true or false", "Probe.target: no object at '/X'"}},
        // Values that a field's type or declaration does not accept: never narrowed, wrapped or kept.
        {"an enumeration by a number outside its values",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","mood":7}]}]})",
         {"/A: Probe.mood: expected one of Calm, Busy, Gone (or their numbers 0..2), got 7"}},
        {"an enumeration by a negative number",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","mood":-1}]}]})",
         {"/A: Probe.mood: expected one of Calm, Busy, Gone (or their numbers 0..2), got -1"}},
        {"an enumeration by an unknown name",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","mood":"calm"}]}]})",
         {"/A: Probe.mood: expected one of Calm, Busy, Gone (or their numbers 0..2), got \"calm\""}},
        {"a number too large for a 16-bit field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","group":99999}]}]})",
         {"/A: Probe.group: the number 99999 does not fit an int16 (-32768..32767)"}},
        {"2^32 + 1 in an int field does not wrap to 1",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","count":4294967297}]}]})",
         {"/A: Probe.count: the number 4294967297 does not fit an int (-2147483648..2147483647)"}},
        {"ten digits in an int field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","count":-9999999999}]}]})",
         {"/A: Probe.count: the number -9999999999 does not fit an int"}},
        {"a number too large for a float",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","speed":1e39}]}]})",
         {"/A: Probe.speed: the number 1e+39 is too large for a float"}},
        {"a number outside the field's range",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","level":10}]}]})",
         {"/A: Probe.level: the number 10 is outside the range 0..9"}},
        {"a read-only field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","ticks":3}]}]})",
         {"/A: Probe.ticks: the field is read-only"}},
        {"a colour beyond 0..1",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","tint":[2, 0, 0]}]}]})",
         {"/A: Probe.tint: expected [r, g, b] or [r, g, b, a] numbers 0..1, got [2,0,0]"}},
        {"an argument outside the operation's range",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"SetLevel","arg":12}]}]}]})",
         {"/A: Probe.onPing[0].call: argument 12 is outside the range 0..9 of SetLevel"}},
        {"an int argument beyond an int",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"SetCount","arg":4294967297}]}]}]})",
         {"/A: Probe.onPing[0].call: the number 4294967297 does not fit an int"}},
        {"an enumeration argument by an unknown name or a number outside it",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"SetMood","arg":"Asleep"},
                                                                           {"target":"/A","call":"SetMood","arg":3}]}]}]})",
         {"Probe.onPing[0].call: expected one of Calm, Busy, Gone (or their numbers 0..2), got \"Asleep\"",
          "Probe.onPing[1].call: argument 3 is outside the range 0..2 of SetMood"}},
        {"a call naming a field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","onPing":[{"target":"/A","call":"ticks","arg":1}]}]}]})",
         {"/A: Probe.onPing[0].call: 'ticks' is a read-only field of Probe, not an operation: a call cannot "
          "set it"}},
        // A record's fields accept what a component's do, and say where the record stands.
        {"a record's number outside its field's range",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"weight":5},{"weight":101}]}]}]})",
         {"scene.json: error: /A: Probe.crates[1].weight: the number 101 is outside the range 0..100"}},
        {"a record's number below its field's least",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"length":-0.5}]}]}]})",
         {"/A: Probe.crates[0].length: the number -0.5 is below 0, the least it may be"}},
        {"a record's read-only field",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"stamp":3}]}]}]})",
         {"/A: Probe.crates[0].stamp: the field is read-only"}},
        {"a record's unknown field, a field of the wrong kind and a value that is no record",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"wieght":1},{"label":3},7]}]}]})",
         {"/A: Probe.crates[0].wieght: unknown field of Crate",
          "/A: Probe.crates[1].label: expected a string, got the number 3",
          "/A: Probe.crates[2]: expected a Crate object, got the number 7"}},
        {"a record's check against the whole scene, at its index, after what could not be read",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[
             {"shelf":"/B"},{"shelf":"/A","weight":101},{"shelf":"/Nowhere"}]}]},{"name":"B"}]})",
         {"/A: Probe.crates[1].weight: the number 101 is outside the range 0..100",
          "/A: Probe.crates[2].shelf: no object at '/Nowhere'",
          "/A: Probe.crates[1].shelf: a crate cannot stand on the probe's own object /A"}},
    };
    // SCOPED_TRACE adds the case's name to a failure, which would otherwise point at the same line
    // for the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single error is enough for the loader to hand back no scene at all, even when the
        // other objects were well formed.
        EXPECT_FALSE(Load(c.text));
        // Must be an ASSERT: the loop below indexes errors by the positions of expected, so a
        // shorter list would be read past its end. It returns from the test, so the cases after a
        // mismatch are not run.
        ASSERT_EQ(errors.size(), c.expected.size()) << AllErrors();
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NE(errors[i].ToString().find(c.expected[i]), std::string::npos) << errors[i].ToString();
    }
}

// The counterpart of the range errors above: the last accepted value must load. -32768 is the
// least int16, 2147483647 the greatest int, 9 the top of level's 0..9, 2 the last number of Mood,
// and tint holds both 0 and 1. The arguments cover an enumeration given by name and the lower end
// of SetLevel.
TEST_F(Loader, ValuesAtTheEdgesOfWhatAFieldAcceptsLoad) {
    auto scene = Load(R"({"objects":[{"name":"A","components":[{"type":"Probe","group":-32768,
        "count":2147483647,"level":9,"mood":2,"tint":[0, 1, 0.5],
        "onPing":[{"target":"/A","call":"SetMood","arg":"Busy"},{"target":"/A","call":"SetLevel","arg":0}]}]}]})");
    ASSERT_TRUE(scene) << AllErrors();
    auto* p = scene->Find("/A")->GetComponent<Probe>();
    EXPECT_EQ(p->group, -32768);
    EXPECT_EQ(p->count, 2147483647);
    EXPECT_EQ(p->level, 9);
    // The file gave the number 2, and Calm, Busy, Gone count from 0, so 2 is Gone.
    EXPECT_EQ(p->mood, Mood::Gone);
    // The fields hold Gone and 9 at this point, so finding Busy and 0 afterwards proves that both
    // calls ran with their converted arguments.
    p->onPing.Invoke();
    EXPECT_EQ(p->mood, Mood::Busy);
    EXPECT_EQ(p->level, 0);
}

// A screen whose target names a scene: checked against the build's list when the loader has one.
enum class Stop { Start, Second, Third };

}  // namespace
}  // namespace hr::test

// A specialization has to stand in a namespace that encloses the template, which hr::test does
// not; that is why the namespaces are closed above and opened again below. It also has to come
// before the code that registers a Stop field and so needs the names.
template <>
struct hr::EnumNames<hr::test::Stop> {
    // Indexed by the enumerator's number, so the order must be that of Stop. The number 2 in a
    // file is thus reported as 'Third'.
    static constexpr std::array<std::string_view, 3> names{"Start", "Second", "Third"};
    // Sets Stop apart from an ordinary enumeration: its names are compared with the list passed to
    // SetBuildScenes, on top of the usual test that the value is one of the enumeration.
    static constexpr bool namesScenes = true;
};

namespace hr::test {
namespace {

// A plain struct, no component: it is registered as a record so that a list of them can be a
// field, and shows that the build check reaches inside records.
struct Exit {
    Stop to = Stop::Start;
};

struct Door : Component {
    // The three fields put a scene name in three places, which give three forms of error location:
    // Door.next, Door.others[1] and Door.exits[1].to.
    static void Register(Registry& r) {
        r.Record<Exit>("Exit").Field("to", &Exit::to);
        r.Component<Door>("Door")
            .Field("next", &Door::next)
            .Field("others", &Door::others)
            .Field("exits", &Door::exits);
    }
    // The default matters to the test: a Door whose file leaves out next still names Second, so a
    // build without Second is an error even though nothing was written.
    Stop next = Stop::Second;
    std::vector<Stop> others;
    std::vector<Exit> exits;
};

// Runs the loader with a build list, in which a valid Stop can still be wrong because that scene
// is not part of the build.
TEST_F(Loader, AFieldNamingASceneMustNameOneOfTheBuild) {
    Door::Register(engine.registry);
    // The door text holds the members that follow "type":"Door" in the component, without braces,
    // and so must not be empty. An empty expected list means the scene must load.
    struct Case {
        const char* what;
        std::vector<std::string> build;
        const char* door;
        std::vector<const char*> expected;
    };
    // In the third case next is not written and falls back to Second, which a build of Start alone
    // lacks, and others [0, 2] means Start and Third, so there are two errors. In the last case
    // "Fourth" is no Stop at all: the failed field must not be checked again through its default,
    // Second, which would give a second error.
    const std::vector<Case> cases = {
        {"in the build", {"Start", "Second"}, R"("next":"Start","others":["Second"])", {}},
        {"named in data but not in the build",
         {"Start", "Second"},
         R"("next":"Third")",
         {"/D: Door.next: scene 'Third' is not in the build (build.json lists Start, Second)"}},
        {"left at a default that is not in the build",
         {"Start"},
         R"("others":[0, 2])",
         {"/D: Door.next: scene 'Second' is not in the build (build.json lists Start); the field is left at "
          "its "
          "default, so set it to a scene of the build",
          "/D: Door.others[1]: scene 'Third' is not in the build"}},
        {"in a record",
         {"Start", "Second"},
         R"("exits":[{"to":"Second"},{"to":"Third"}])",
         {"/D: Door.exits[1].to: scene 'Third' is not in the build (build.json lists Start, Second)"}},
        {"not a value of the catalogue at all: one error, not two",
         {"Start"},
         R"("next":"Fourth")",
         {"got \"Fourth\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // Made here and not through Load, which gives its loader no build list. The list has to be
        // set before LoadText, as the check is part of loading.
        SceneLoader loader(engine.registry);
        loader.SetBuildScenes(c.build);
        auto scene = loader.LoadText(
            std::string(R"({"objects":[{"name":"D","components":[{"type":"Door",)") + c.door + "}]}]}",
            "scene.json", "Test", errors);
        // Ties the two results together: a scene comes back exactly when no error is expected.
        EXPECT_EQ(scene != nullptr, c.expected.empty());
        ASSERT_EQ(errors.size(), c.expected.size()) << AllErrors();
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NE(errors[i].ToString().find(c.expected[i]), std::string::npos) << errors[i].ToString();
    }
    // Without a build list (a scene loaded on its own) nothing is checked.
    EXPECT_TRUE(Load(R"({"objects":[{"name":"D","components":[{"type":"Door","next":"Third"}]}]})"))
        << AllErrors();
}

// A tank that takes so much and drains into another: what a check across the scene looks at.
struct Tank : Component {
    // Read from the file like any field, so it stays 0 until the tank itself has been read. A
    // check made earlier would refuse a fill of 4 into a tank that holds 4.
    int capacity = 0;
    Handle<SceneObject> drain;  // an object with a Tank, or none
    int level = 0;
    // Adds without looking at capacity; the limit on a call written in a scene is kept by
    // FitsCapacity while the scene loads.
    void Fill(int n) { level += n; }

    // Checks one call of Fill: t is the tank being called, arg the value written in the list, and
    // ctx belongs to the caller. With a capacity of 4, an argument of 4 passes and 5 is reported
    // at /Tap, where the mistake was written, while the message names /Tank through t.
    static bool FitsCapacity(const Tank& t, const ArgValue& arg, LoadContext& ctx) {
        // std::get throws if the variant holds another type. It can rely on an int because a call
        // whose argument failed to convert is not checked, as the "lots" case shows.
        const int n = std::get<int>(arg);
        if (n <= t.capacity) return true;
        return ctx.Error("fills " + std::to_string(n) + " into " + t.Object().Path() + ", which holds " +
                         std::to_string(t.capacity));
    }
    // Checks the value of a field, so it is handed the component that owns the field and no
    // argument. An unset drain passes, since a tank need not drain anywhere; any other must lead
    // to an object that has a Tank.
    static bool DrainsIntoATank(const Tank& t, LoadContext& ctx) {
        const SceneObject* d = t.drain.Get();
        if (!d || d->GetComponent<Tank>()) return true;
        // The object named first is the one the field points at, and ctx.owner is the one that
        // holds the field. The test prints both to prove that ctx is set for the tank under check.
        return ctx.Error(d->Path() + " is not a tank (called from " + ctx.owner->Path() + ")");
    }
    // CheckInScene applies to what was declared just before it in the chain: the first to the
    // field drain, the second to the operation Fill. Moving either line would attach its check to
    // something else, and the two take functions of different shapes.
    static void Register(Registry& r) {
        r.Component<Tank>("Tank")
            .Field("capacity", &Tank::capacity)
            .Field("drain", &Tank::drain)
            .CheckInScene(&Tank::DrainsIntoATank, "a tank")
            .Operation("Fill", &Tank::Fill)
            .CheckInScene(&Tank::FitsCapacity, "within the capacity");
    }
};

// The checks need values from several objects, so the loader has to hold them back until
// everything has been read, and still report them at the place that asked.
TEST_F(Loader, ChecksThatLookAcrossTheSceneRunOnceItIsWholeAndNameWhereTheyWereAsked) {
    Tank::Register(engine.registry);
    // The tap comes first in the file: when its list is read, the tank's capacity is not set yet.
    auto scene = [](const char* fill, const char* drain) {
        // Fill and drain are pasted in as raw JSON, so a string must bring its own quotes, as in
        // "/Tap" or "lots", while a number or null goes in bare. Fill is the second call in the
        // list, which is why the errors say onPing[1].
        return std::string(R"({"objects":[{"name":"Tap","components":[{"type":"Probe","onPing":[
                   {"target":"/Tap","call":"SetCount","arg":1},{"target":"/Tank","call":"Fill","arg":)") +
               fill + R"(}]}]},{"name":"Tank","components":[{"type":"Tank","capacity":4,"drain":)" + drain +
               "}]}]}";
    };
    // The two texts drive one check each, fill the one on the operation and drain the one on the
    // field, so that a case can break either or both.
    struct Case {
        const char* what;
        const char* fill;
        const char* drain;
        std::vector<const char*> expected;
    };
    // The first case passes only if the check waits: 4 fits a capacity of 4, but not the 0 that
    // stands while the tap is read. Two cases make sure that a value already refused, "lots" or
    // /Nowhere, is not passed on to its check and reported twice. The last breaks both checks and
    // expects the call's error before the field's.
    const std::vector<Case> cases = {
        {"a fill the tank takes, read before the tank's capacity", "4", "null", {}},
        {"too much for the tank",
         "5",
         "null",
         {"scene.json: error: /Tap: Probe.onPing[1].call: fills 5 into /Tank, which holds 4"}},
        {"a field whose value is not what it must be",
         "1",
         R"("/Tap")",
         {"scene.json: error: /Tank: Tank.drain: /Tap is not a tank (called from /Tank)"}},
        {"a call with its own error is not checked again",
         R"("lots")",
         "null",
         {"/Tap: Probe.onPing[1].call: expected an int argument, got the string \"lots\""}},
        {"a field with its own error is not checked again",
         "1",
         R"("/Nowhere")",
         {"/Tank: Tank.drain: no object at '/Nowhere'"}},
        {"every check is reported", "9", R"("/Tap")", {"fills 9 into /Tank", "/Tap is not a tank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Load empties the error list first, so the counts below belong to this case alone.
        auto loaded = Load(scene(c.fill, c.drain));
        EXPECT_EQ(loaded != nullptr, c.expected.empty()) << AllErrors();
        ASSERT_EQ(errors.size(), c.expected.size()) << AllErrors();
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NE(errors[i].ToString().find(c.expected[i]), std::string::npos) << errors[i].ToString();
    }
}

// Two lists that must run parallel: what a whole-component check is for.
class Pairs : public Component {
  public:
    // Public so that their member pointers can be registered; the rule that ties the two lengths
    // together lives in Check.
    std::vector<int> keys, values;
    // Returns nothing: a failure is known only through ctx.Error. It gets the whole component
    // because the rule involves two fields, and neither can be judged when it is read on its own.
    static void Check(const Pairs& p, LoadContext& ctx) {
        // Values may outnumber keys. Only a key left without a value is an error.
        if (p.values.size() >= p.keys.size()) return;
        // A check of the whole component has no field of its own, so it names the one to blame
        // before reporting. This is what puts "Pairs.values" in the error.
        ctx.field = "values";
        ctx.Error("has " + std::to_string(p.values.size()) + " values for " + std::to_string(p.keys.size()) +
                  " keys");
    }
};
// Adds nothing, so whatever the loader knows of its fields and its check must come from Pairs.
class MorePairs : public Pairs {};

// Covers when the check runs, when it is left out, and that a derived type gets it without
// registering it again.
TEST_F(Loader, AWholeComponentCheckRunsOnceItsFieldsAreSetAndIsInherited) {
    engine.registry.Component<Pairs>("Pairs")
        .Field("keys", &Pairs::keys)
        .Field("values", &Pairs::values)
        .Check(&Pairs::Check);
    // The second type argument names the base, from which keys, values and the check are taken
    // over. Errors still carry the name of the type in the file, MorePairs.values.
    engine.registry.Component<MorePairs, Pairs>("MorePairs");
    struct Case {
        const char* what;
        const char* component;
        std::vector<const char*> expected;
    };
    // With keys [1, 2] and values [3] the check sees 1 < 2 and reports "1 values for 2 keys".
    // Where values is the string "three", the field could not be read and its list would look
    // short too, so the check has to be skipped or there would be a second error. In the last case
    // values is not written at all and counts as 0.
    const Case cases[] = {
        {"parallel lists load", R"({"type": "Pairs", "keys": [1, 2], "values": [3, 4]})", {}},
        {"a shorter list is an error at its field",
         R"({"type": "Pairs", "keys": [1, 2], "values": [3]})",
         {"scene.json: error: /A: Pairs.values: has 1 values for 2 keys"}},
        {"a field in error is reported alone, not checked again",
         R"({"type": "Pairs", "keys": [1, 2], "values": "three"})",
         {"Pairs.values: expected a list"}},
        {"a derived type is checked as its base",
         R"({"type": "MorePairs", "keys": [1]})",
         {"scene.json: error: /A: MorePairs.values: has 0 values for 1 keys"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene =
            Load(std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}");
        EXPECT_EQ(static_cast<bool>(scene), c.expected.empty()) << AllErrors();
        ASSERT_EQ(errors.size(), c.expected.size()) << AllErrors();
        // Either length would do as the bound, as the ASSERT above has just shown them to be
        // equal.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].ToString().find(c.expected[i]), std::string::npos) << errors[i].ToString();
    }
}

// Both components on A have a Ping, and a plain "Ping" is refused as ambiguous in the error table
// above. Putting the type in front picks one of them.
TEST_F(Loader, TypedCallNamesOneOfTwoComponentsSharingAnOperation) {
    auto scene = Load(R"({"objects":[{"name":"A","components":[{"type":"Twin"},
        {"type":"Probe","onPing":[{"target":"/A","call":"Twin.Ping"}]}]}]})");
    ASSERT_TRUE(scene) << AllErrors();
    scene->Find("/A")->GetComponent<Probe>()->onPing.Invoke();
    // Compares the whole journal, so a Probe.Ping run alongside or instead would show up as a
    // further or a different entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:TwinPing"}));
}

// Adds a folder on disk to the base fixture, because includes are paths that lead from one file to
// another and cannot be tried with text alone.
class IncludeFiles : public Loader {
  protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // files. Within one process the tests take turns, and each removes the folder before the next
    // makes it.
    IncludeFiles() : dir(fs::temp_directory_path() / ("hr-include-" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "levels");
    }
    // Also runs after a failed ASSERT, which merely returns from the test body, so the files do
    // not leak into the next test.
    ~IncludeFiles() override { fs::remove_all(dir); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a load begins. An existing file is replaced. The folder must exist already, since
    // ofstream does not create one.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Goes through LoadFile, so that the loader knows where main.json lies and can find its
    // includes from there.
    std::unique_ptr<Scene> LoadMain() {
        errors.clear();
        return SceneLoader(engine.registry).LoadFile((dir / "main.json").string(), "Main", errors);
    }
    fs::path dir;
};

// Include hangs the object of another file at the place where it is written, here below Gameplay.
// References go both ways across the border: Ctl in the main file points into the level, and Zone
// in the level calls /Ctl, which the main file lists only after the include.
TEST_F(IncludeFiles, ASubtreeComesFromItsOwnFileAndReferencesCrossFiles) {
    Write("main.json", R"({"objects":[{"name":"Gameplay","children":[{"include":"levels/l1.json"}]},
        {"name":"Ctl","components":[{"type":"Probe","target":"/Gameplay/Level1/Zone"}]}]})");
    Write("levels/l1.json", R"({"name":"Level1","children":[{"name":"Zone","components":[
        {"type":"Probe","onPing":[{"target":"/Ctl","call":"SetCount","arg":2}]}]}]})");
    auto scene = LoadMain();
    ASSERT_TRUE(scene) << AllErrors();
    EXPECT_EQ(scene->Find("/Ctl")->GetComponent<Probe>()->target.Get(), scene->Find("/Gameplay/Level1/Zone"));
}

// Two faulty includes in one scene: the cycle must neither stop the loader from reporting the
// other file nor run on forever. The path in loop.json is just "loop.json", as an include is
// looked up from the folder of the file it is written in.
TEST_F(IncludeFiles, ErrorsNameTheIncludedFileAndCyclesAreCaught) {
    Write("main.json", R"({"objects":[{"include":"levels/bad.json"},{"include":"levels/loop.json"}]})");
    Write("levels/bad.json", R"({"name":"Bad","components":[{"type":"Probe","count":"x"}]})");
    Write("levels/loop.json", R"({"name":"Loop","children":[{"include":"loop.json"}]})");
    EXPECT_FALSE(LoadMain());
    const std::string all = AllErrors();
    // The file is the included one, while the object path is that of the finished scene, so an
    // error tells both where to edit and where the object ended up.
    EXPECT_NE(all.find("levels/bad.json: error: /Bad: Probe.count"), std::string::npos) << all;
    EXPECT_NE(all.find("include cycle"), std::string::npos) << all;
}

// A document included many times is read once, and objects nested through includes count
// toward the one nesting bound.
TEST_F(IncludeFiles, NestingThroughIncludesIsBoundedAsInOneFile) {
    // Wraps inner in as many objects as depth says, each the sole child of the one before, so
    // inner itself lies at level depth + 1.
    auto nest = [](int depth, const std::string& inner) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
        s += inner;
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    // Sixty N objects and the Leaf within them: 61 levels in this file alone, well inside the
    // bound.
    Write("levels/deep.json", nest(60, R"({"name":"Leaf"})"));
    // 39 levels here and 61 from the include make 100, the deepest that still loads.
    Write("main.json", R"({"objects":[)" + nest(39, R"({"include":"levels/deep.json"})") + "]}");
    ASSERT_TRUE(LoadMain()) << AllErrors() << "100 levels is the bound itself";
    // One more wrapper makes 101. Neither file is too deep by itself, so the error appears only if
    // the count carries on across the include.
    Write("main.json", R"({"objects":[)" + nest(40, R"({"include":"levels/deep.json"})") + "]}");
    EXPECT_FALSE(LoadMain());
    ASSERT_EQ(errors.size(), 1u) << AllErrors();
    // The object that goes too deep stands in the included file, so that file is named and not
    // main.json. The path still starts with the N objects of the main file.
    EXPECT_NE(errors[0].ToString().find("levels/deep.json: error: /N/N/"), std::string::npos) << AllErrors();
    EXPECT_NE(errors[0].message.find("objects nest deeper than 100 levels"), std::string::npos)
        << AllErrors();
}

TEST_F(IncludeFiles, AMissingFileIsAnError) {
    Write("main.json", R"({"objects":[{"include":"levels/none.json"}]})");
    EXPECT_FALSE(LoadMain());
    ASSERT_EQ(errors.size(), 1u);
    // The file named is the one that could not be opened, not main.json, which asked for it.
    EXPECT_NE(errors[0].ToString().find("none.json: error: cannot open the file"), std::string::npos);
}

// A content folder with prefabs/ and a scene that places them.
class Prefabs : public Loader {
  protected:
    // Has its own folder name, apart from the one of IncludeFiles. The folders must be made before
    // the Write calls that follow. Tests below depend on the layout of the card: its three calls
    // are addressed by position as onPing[0] to [2], and Pair holds two Probes so that an override
    // has to say which one it means.
    Prefabs() : dir(fs::temp_directory_path() / ("hr-prefabs-" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "prefabs");
        fs::create_directories(dir / "scenes");
        // A card: its list reaches its own child and itself through the instance root, and a
        // scene object by an absolute path.
        Write("prefabs/Card.json", R"({ "name": "Card", "position": [1, 1], "components": [
            { "type": "Probe", "label": "card", "onPing": [
                { "target": "./Label", "call": "SetCount", "arg": 1 },
                { "target": ".", "call": "SetLabel", "arg": "pinged" },
                { "target": "/Hud", "call": "SetCount", "arg": 5 } ] } ],
          "children": [ { "name": "Label", "components": [ { "type": "Probe" } ] },
                        { "name": "Pair", "components": [ { "type": "Probe" }, { "type": "Probe" } ] } ] })");
        // A row holding a card: the card's "./" is the card, the row's is the row.
        Write("prefabs/Row.json", R"({ "name": "Row", "components": [
            { "type": "Probe", "onPing": [ { "target": "./Left/Label", "call": "SetLabel", "arg": "from row" } ] } ],
          "children": [ { "instance": "prefabs/Card.json", "name": "Left", "set": { "Probe.label": "inner" } } ] })");
    }
    ~Prefabs() override { fs::remove_all(dir); }
    // Replaces a file that is already there, which the tests use to change a prefab or a level
    // between loads.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Puts the given objects behind a Hud, so the text must hold at least one object. Each card
    // has a call to /Hud by absolute path, and without that object a scene that places a card
    // would fail to load.
    std::unique_ptr<Scene> LoadScene(const std::string& objects) {
        Write("scenes/Menu.json",
              R"({"objects":[{"name":"Hud","components":[{"type":"Probe"}]},)" + objects + "]}");
        errors.clear();
        SceneLoader loader(engine.registry);
        // An instance path such as prefabs/Card.json starts at this folder, whichever file it is
        // written in. An include, in contrast, starts at the folder of its own file, hence the
        // "../levels/" in the scenes below.
        loader.SetContentDir(dir.string());
        return loader.LoadFile((dir / "scenes/Menu.json").string(), "Menu", errors);
    }
    // Fetches the Probe at a path. Here nth counts the object's components from 0, while override
    // keys count those of one type from 1, so Pair/Probe#2 is At(s, "/Card2/Pair", 1). The cast is
    // not checked: the component at that position has to be a Probe.
    Probe& At(Scene& s, const std::string& path, std::size_t nth = 0) {
        SceneObject* o = s.Find(path);
        EXPECT_TRUE(o) << path;
        return static_cast<Probe&>(*o->Components().at(nth));
    }
    fs::path dir;
};

// Places the same prefab twice with different changes, so that a change that spreads from one
// instance to the other, or into the prefab, is noticed.
TEST_F(Prefabs, AnInstanceTakesItsOwnNamePlacementAndOverrides) {
    // Keys in set lead from the instance root to an object, then to a component and a field.
    // Probe.onPing[0].arg replaces one part of one call and leaves its target and operation as the
    // prefab has them, whereas Probe.points replaces the whole list.
    auto scene = LoadScene(R"(
        { "instance": "prefabs/Card.json", "name": "Card1", "position": [3, 4], "active": false },
        { "instance": "prefabs/Card.json", "name": "Card2", "set": {
            "Probe.label": "two", "Label/Probe.count": 7, "Probe.onPing[0].arg": 9, "Probe.points": [4, 5],
            "Pair/Probe#2.label": "b", "Pair/Probe#1.enabled": false } })");
    ASSERT_TRUE(scene) << AllErrors();
    Scene& s = *scene;
    SceneObject* card1 = s.Find("/Card1");
    ASSERT_TRUE(card1);
    // The card's own position is [1, 1]; what is written beside the instance takes its place.
    EXPECT_EQ(card1->transform.localPosition, (Vec2{3, 4}));
    EXPECT_FALSE(card1->ActiveSelf());
    EXPECT_EQ(s.Find("/Card2")->transform.localPosition, (Vec2{1, 1})) << "the prefab's own placement";
    EXPECT_EQ(At(s, "/Card1").label, "card");
    EXPECT_EQ(At(s, "/Card2").label, "two");
    EXPECT_EQ(At(s, "/Card2").points, (std::vector<int>{4, 5}));
    EXPECT_EQ(At(s, "/Card2/Label").count, 7);
    EXPECT_EQ(At(s, "/Card2/Pair", 1).label, "b");
    EXPECT_FALSE(At(s, "/Card2/Pair", 0).Enabled());
    EXPECT_TRUE(At(s, "/Card1/Pair", 0).Enabled());
    // Each instance's list reaches its own objects.
    At(s, "/Card1").onPing.Invoke();
    At(s, "/Card2").onPing.Invoke();
    EXPECT_EQ(At(s, "/Card1/Label").count, 1)
        << "an override of one instance leaves the others as the prefab is";
    // The overridden argument 9 went to Card2's own Label, while Card1's got the 1 of the prefab.
    EXPECT_EQ(At(s, "/Card2/Label").count, 9);
    EXPECT_EQ(At(s, "/Card1").label, "pinged");
    EXPECT_EQ(At(s, "/Card2").label, "pinged");
    // The one call that goes by absolute path: both cards reach the same Hud outside themselves.
    EXPECT_EQ(At(s, "/Hud").count, 5);
}

// Row places a Card as Left and sets its label to "inner"; the scene then places two rows and sets
// the label again on the first. Two questions are settled: which override counts, and which object
// "./" means for each list.
TEST_F(Prefabs, InANestedInstanceDotSlashIsTheInnermostRootAndTheOuterOverrideWins) {
    auto scene = LoadScene(
        R"({ "instance": "prefabs/Row.json", "name": "Row1", "set": { "Left/Probe.label": "outer" } },
                              { "instance": "prefabs/Row.json", "name": "Row2" })");
    ASSERT_TRUE(scene) << AllErrors();
    Scene& s = *scene;
    // Both Row.json and the scene write this field. The scene stands further out and wins; Row2,
    // without an override in the scene, keeps the value from Row.json.
    EXPECT_EQ(At(s, "/Row1/Left").label, "outer");
    EXPECT_EQ(At(s, "/Row2/Left").label, "inner");
    At(s, "/Row1/Left").onPing.Invoke();  // the card's "./Label" is its own child
    EXPECT_EQ(At(s, "/Row1/Left/Label").count, 1);
    EXPECT_EQ(At(s, "/Row1/Left").label, "pinged");
    // The row's path "./Left/Label" starts at the row and goes down through the card. With two
    // rows present, the next two checks show that it stays in the row it was written for.
    At(s, "/Row2").onPing.Invoke();
    EXPECT_EQ(At(s, "/Row2/Left/Label").label, "from row");
    EXPECT_EQ(At(s, "/Row1/Left/Label").label, "");
}

// A level file names its own objects from its root, in its own lists and in the overrides of
// the prefabs it places alike, so it plays the same placed under another name, elsewhere, or
// twice. The prefab's own paths keep starting at the instance.
TEST_F(Prefabs, AFileNamesItsOwnObjectsFromItsRootWhereverAndHoweverOftenItIsPlaced) {
    // The fixture makes only the prefabs and scenes folders.
    fs::create_directories(dir / "levels");
    // In an override the two sides start at different places: the key Left/Probe.target leads from
    // the placed instance, while the value "./Road" leads from the root of this level, because the
    // level is where it is written. Parts that are not overridden, such as the target of Goal's
    // first call, keep the prefab's starting point.
    Write("levels/level.json", R"({ "name": "Level", "children": [
        { "name": "Road", "children": [ { "name": "Gate" } ] },
        { "name": "Start", "components": [ { "type": "Probe", "target": "./Road/Gate", "onPing": [
            { "target": "./Goal", "call": "SetLabel", "arg": "open" },
            { "target": ".", "call": "SetActive", "arg": false } ] } ] },
        { "instance": "prefabs/Card.json", "name": "Goal", "set": {
            "Probe.target": "./Road/Gate",
            "Probe.onPing[0].call": "SetTarget", "Probe.onPing[0].arg": "./Road/Gate",
            "Probe.onPing[1].target": "./Start" } },
        { "instance": "prefabs/Card.json", "name": "Plain", "set": { "Probe.onPing[0].arg": 4 } },
        { "instance": "prefabs/Row.json", "name": "Row", "set": { "Left/Probe.target": "./Road" } },
        { "instance": "prefabs/Aim.json", "name": "Aim", "set": { "Probe.onPing[0].arg": "./Road/Gate" } } ] })");
    // Target and argument are the same path, "./Eye". The level replaces the argument alone, so
    // afterwards the two must be resolved from different roots: the target from the instance, the
    // argument from the level.
    Write("prefabs/Aim.json", R"({ "name": "Aim", "components": [ { "type": "Probe", "onPing": [
        { "target": "./Eye", "call": "SetTarget", "arg": "./Eye" } ] } ],
      "children": [ { "name": "Eye", "components": [ { "type": "Probe" } ] } ] })");
    // A file with a list has no single root object, so "./Sign" is looked up among the objects of
    // the list.
    Write("levels/pieces.json", R"({ "objects": [
        { "name": "Post", "components": [ { "type": "Probe", "target": "./Sign" } ] }, { "name": "Sign" } ] })");
    // The level is placed three times: under its own name, under another name beside it, and below
    // another parent. A path that depended on the name or the place would fail in at least one of
    // them.
    auto scene = LoadScene(R"(
        { "name": "Levels", "children": [ { "include": "../levels/level.json" },
                                          { "include": "../levels/level.json", "name": "Again" } ] },
        { "name": "Moved", "children": [ { "include": "../levels/level.json" } ] },
        { "include": "../levels/pieces.json" },
        { "name": "Top", "components": [ { "type": "Probe", "target": "./Sign" } ] })");
    ASSERT_TRUE(scene) << AllErrors();
    Scene& s = *scene;
    // The order in the loop matters, because each Invoke changes labels that later lines read.
    // Goal's list is run and checked before Start's, which sets Goal's label to "open" and
    // switches off the level.
    for (const std::string level : {"/Levels/Level", "/Levels/Again", "/Moved/Level"}) {
        SCOPED_TRACE(level);
        SceneObject* gate = s.Find(level + "/Road/Gate");
        ASSERT_TRUE(gate);
        EXPECT_EQ(At(s, level + "/Start").target.Get(), gate) << "a list of the level";
        EXPECT_EQ(At(s, level + "/Goal").target.Get(), gate) << "an override written in the level";
        EXPECT_EQ(At(s, level + "/Row/Left").target.Get(), s.Find(level + "/Road"))
            << "into a nested instance";
        At(s, level + "/Goal").onPing.Invoke();
        // The level turned Goal's first call from SetCount into SetTarget with "./Road/Gate". It
        // still lands on the card's own Label, and passes that level's Gate.
        EXPECT_EQ(At(s, level + "/Goal/Label").target.Get(), gate)
            << "the argument comes from the level, the call's target from the prefab";
        // The second call's target was moved from the card itself to "./Start", so the label
        // arrives there; the next line checks that the card was left alone.
        EXPECT_EQ(At(s, level + "/Start").label, "pinged");
        EXPECT_EQ(At(s, level + "/Goal").label, "card") << "the target the level replaced is not called";
        At(s, level + "/Plain").onPing.Invoke();
        EXPECT_EQ(At(s, level + "/Plain/Label").count, 4)
            << "an argument alone leaves the target the prefab's";
        EXPECT_EQ(At(s, level + "/Plain").label, "pinged");
        At(s, level + "/Aim").onPing.Invoke();
        EXPECT_EQ(At(s, level + "/Aim/Eye").target.Get(), gate)
            << "an object argument alone comes from the level, its call's target from the prefab";
        At(s, level + "/Row").onPing.Invoke();
        EXPECT_EQ(At(s, level + "/Row/Left/Label").label, "from row") << "the row's own ./ is the row";
        // Last in the loop, since it switches off the level. The label sent to "./Goal" shows that
        // a list written in the level can name an instance placed there by its new name.
        At(s, level + "/Start").onPing.Invoke();
        EXPECT_EQ(At(s, level + "/Goal").label, "open");
        EXPECT_FALSE(s.Find(level)->ActiveSelf()) << "'.' is the level itself";
    }
    EXPECT_EQ(At(s, "/Post").target.Get(), s.Find("/Sign")) << "a file of a list starts among its objects";
    // Top is written in the scene file itself, yet it finds the Sign that came in from
    // pieces.json: included objects count as objects of the file that includes them.
    EXPECT_EQ(At(s, "/Top").target.Get(), s.Find("/Sign"))
        << "and so does the scene file, with its includes'";
}

// The failing side of the rules in the previous test: a relative path must lead to an object of
// the file it was written in, and the error must say which file that was.
TEST_F(Prefabs, RelativePathsThatLeadNowhereOrClimbOutOfTheirFileAreErrors) {
    fs::create_directories(dir / "levels");
    // By itself this prefab would take "../Road" to be a sibling. Each level below has a Road next
    // to the instance, so the path is refused for leaving the prefab and not for lack of an
    // object.
    Write("prefabs/Climb.json",
          R"({ "name": "Climb", "components": [ { "type": "Probe", "target": "../Road" } ] })");
    Write("levels/list.json",
          R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "target": "." } ] } ] })");
    // Here expected holds pieces of one error's text, not one entry per error as in the tables
    // above.
    struct Case {
        const char* what;
        const char* children;  // of the level in levels/bad.json, beside its Road
        std::vector<const char*> expected;
    };
    // How an error describes the level as the start of a path: its file and where it was placed.
    // The cases keep pointers from level.c_str(), so the string must outlive them and must not be
    // changed.
    const std::string level = (dir / "levels/bad.json").string() + " (placed as /Level)";
    // When an override is at fault two files are involved: the error opens with the prefab that
    // holds the field, and then names the level from which the path was meant to start. An
    // override key is different, as it leads from the instance; it is shown with "./" put in
    // front, so "../Road" appears as './../Road'.
    const std::vector<Case> cases = {
        {"a path of the level that leads nowhere",
         R"({ "name": "Start", "components": [ { "type": "Probe", "target": "./Road/Gat" } ] })",
         {"levels/bad.json: error: /Level/Start: Probe.target: no object at './Road/Gat' in ",
          level.c_str()}},
        {"a path of the level that climbs out of it",
         R"({ "name": "Start", "components": [ { "type": "Probe", "onPing": [
                { "target": "../Hud", "call": "Ping" } ] } ] })",
         {"levels/bad.json: error: /Level/Start: Probe.onPing[0].target: relative path '../Hud' climbs out "
          "of ",
          level.c_str()}},
        {"an override written in the level that leads nowhere in it",
         R"({ "instance": "prefabs/Card.json", "name": "Goal", "set": { "Probe.target": "./Goal/Nowhere" } })",
         {"prefabs/Card.json: error: /Level/Goal: Probe.target: no object at './Goal/Nowhere' in ",
          level.c_str(), " (the instance /Level/Goal in "}},
        {"an argument written in the level that climbs out of it",
         R"({ "instance": "prefabs/Card.json", "name": "Goal", "set": {
                "Probe.onPing[0].call": "SetTarget", "Probe.onPing[0].arg": "../Hud" } })",
         {"/Level/Goal: Probe.onPing[0].call: relative path '../Hud' climbs out of ", level.c_str()}},
        {"a prefab that reaches out of its instance",
         R"({ "instance": "prefabs/Climb.json", "name": "C" })",
         {"prefabs/Climb.json: error: /Level/C: Probe.target: relative path '../Road' climbs out of the "
          "prefab "
          "instance /Level/C"}},
        {"'.' in an included list of objects",
         R"({ "include": "list.json" })",
         {"levels/list.json: error: /Level/A: Probe.target: '.' is the root of ",
          "levels/list.json, which holds "
          "a list of objects"}},
        {"an override key that climbs out of the instance",
         R"({ "instance": "prefabs/Card.json", "name": "Goal", "set": { "../Road/Probe.label": "x" } })",
         {"/Level/Goal: set: object path './../Road' has a '..' step inside it"}},
        {"a list file placed under another name",
         R"({ "include": "list.json", "name": "B" })",
         {"levels/bad.json: error: /Level: name: 'list.json' holds no object of its own (a list, an include "
          "or "
          "an instance): only a file of one object can be placed under another name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, replacing the level of the one before; the Road gives a
        // path something real to miss by a letter or to climb to.
        Write("levels/bad.json",
              std::string(R"({ "name": "Level", "children": [ { "name": "Road" }, )") + c.children + "] }");
        EXPECT_FALSE(LoadScene(R"({ "include": "../levels/bad.json" })"));
        // Ensures that errors[0] exists for the checks below, and that one bad path is not
        // reported a second time elsewhere.
        ASSERT_EQ(errors.size(), 1u) << AllErrors();
        for (const char* part : c.expected)
            EXPECT_NE(errors[0].ToString().find(part), std::string::npos) << errors[0].ToString();
    }
}

// Overrides can fail at two moments. A key that leads to no object, component or field is refused
// in the file that places the instance; a value is judged later, when the prefab's field is read
// or its list resolved.
TEST_F(Prefabs, BadInstancesAndOverridesAreErrorsThatNameTheInstanceAndTheKey) {
    // Loop.json places itself, and List.json holds a list where a prefab must be one object. Both
    // are well-formed JSON, so the errors come from the rules on instances.
    Write("prefabs/Loop.json", R"({ "name": "Loop", "children": [ { "instance": "prefabs/Loop.json" } ] })");
    Write("prefabs/List.json", R"({ "objects": [] })");
    // The objects text goes behind the Hud in the scene. Again expected lists pieces of a single
    // error.
    struct Case {
        const char* what;
        const char* objects;
        std::vector<const char*> expected;
    };
    const std::string in = " (the instance /C in ";
    // The opening file tells the two moments apart: an unknown field is reported from Menu.json,
    // where the key stands, but count set to "many" from Card.json, whose field it is. The note
    // "(the instance /C in" leads back to the override in the latter case. An index must exist in
    // the prefab's list: onPing has three calls, so [5] is refused and not appended.
    const std::vector<Case> cases = {
        {"no such object in the instance",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Nope/Probe.label": "x" } })",
         {"Menu.json: error: /C: set: no object at './Nope' in the prefab instance /C (the instance /C in ",
          "overrides \"Nope/Probe.label\")"}},
        {"an unknown component type",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Label/Widget.x": 1 } })",
         {"Menu.json: error: /C/Label: Widget: unknown component type 'Widget'"}},
        {"a type the object does not have",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Label/Twin.x": 1 } })",
         {"/C/Label: Twin: the object has no Twin"}},
        {"two of the type and no number",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Pair/Probe.label": "x" } })",
         {"/C/Pair: Probe: the object has 2 Probe components: name one as Probe#1..Probe#2"}},
        {"an unknown field",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Probe.lable": "x" } })",
         {"Menu.json: error: /C: Probe.lable: unknown field (the instance /C in "}},
        {"a read-only field",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Probe.ticks": 1 } })",
         {"/C: Probe.ticks: the field is read-only"}},
        {"an index past the prefab's list",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Probe.onPing[5].arg": 1 } })",
         {"/C: Probe.onPing[5].arg: no element [5]: the prefab's onPing has 3"}},
        {"a key that is not Type.field",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "label": 1 } })",
         {"/C: set: expected \"Type.field\" or \"Object/Path/Type.field\""}},
        {"a value of the wrong kind, found when the field is read",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Label/Probe.count": "many" } })",
         {"Card.json: error: /C/Label: Probe.count: expected a whole number, got the string \"many\" (the "
          "instance /C in "}},
        {"an argument out of range, found when the list is resolved",
         R"({ "instance": "prefabs/Card.json", "name": "C", "set": { "Probe.onPing[0].call": "SetLevel",
                                                                     "Probe.onPing[0].arg": 12 } })",
         {"/C: Probe.onPing[0].call: argument 12 is outside the range 0..9 of SetLevel (the instance /C "
          "in "}},
        {"an unknown key",
         R"({ "instance": "prefabs/Card.json", "name": "C", "colour": 1 })",
         {"Menu.json: error: /: colour: unknown key in an instance"}},
        {"a missing prefab",
         R"({ "instance": "prefabs/None.json" })",
         {"prefabs/None.json: error: cannot open the file"}},
        {"a prefab that places itself",
         R"({ "instance": "prefabs/Loop.json" })",
         {"Loop.json: error: /Loop: instance: instance cycle"}},
        {"a prefab holding a list",
         R"({ "instance": "prefabs/List.json", "name": "C" })",
         {"List.json: error: a prefab file holds one object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadScene(c.objects));
        ASSERT_EQ(errors.size(), 1u) << AllErrors();
        for (const char* part : c.expected)
            EXPECT_NE(errors[0].ToString().find(part), std::string::npos) << errors[0].ToString();
    }
    // The prefab's own mistakes name its file and the object's place in the scene.
    Write("prefabs/Card.json", R"({ "name": "Card", "components": [ { "type": "Probe", "count": "x" } ] })");
    // Comes after the loop, because the cases need the sound Card.json that this step has
    // overwritten. The new file takes effect as LoadScene makes a new loader.
    EXPECT_FALSE(LoadScene(R"({ "instance": "prefabs/Card.json", "name": "C" })"));
    ASSERT_EQ(errors.size(), 1u) << AllErrors();
    EXPECT_NE(
        errors[0].ToString().find("prefabs/Card.json: error: /C: Probe.count: expected a whole number, got "
                                  "the string \"x\""),
        std::string::npos)
        << errors[0].ToString();
    // A wrong value from the prefab itself must not carry the note that points to an override, or
    // the reader would be sent to the wrong file. The same kind of mistake with the note is among
    // the cases above.
    EXPECT_EQ(errors[0].message.find("instance"), std::string::npos) << "no override wrote it";
}

}  // namespace
}  // namespace hr::test
