// Registrations: mistakes in them are recorded for the hosts to refuse, and a type may derive
// from another registered type.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/core/Probe.h"

namespace hr::test {
namespace {

// A screen base with a field and an operation, and a screen deriving from it.
struct Screen : Component {
    // The registered range 0..3 travels with the field to a derived type, so a Menu with next 4 is
    // refused as well.
    int next = 0;
    int opened = 0;
    // Counts its calls, so a test can tell whether an event reached it once or twice.
    void Open() { ++opened; }
    // BaseType makes the name known as a base without letting a scene place it: a component of
    // type "Screen" is a load error. It has to run before Menu::Register, because a derived type
    // is refused when its base is not registered yet.
    static void Register(Registry& r) {
        r.BaseType<Screen>("Screen")
            .Field("next", &Screen::next)
            .Range(0, 3)
            .Operation("Open", &Screen::Open);
    }
};

struct Menu : Screen {
    std::string title;
    // The second template argument names the base, and the base's fields and operations come from
    // there. Only title is listed here, since listing next again would count as registering it
    // twice.
    static void Register(Registry& r) { r.Component<Menu, Screen>("Menu").Field("title", &Menu::title); }
};

// Material for the faulty registrations below. It has no Register of its own, so a case can put it
// under a free name or under one that is already taken.
struct Extra : Component {
    std::string note;
    int value = 0;
    void Poke() {}
    void Set(int v) { value = v; }
    // The ArgValue parameter marks this as a check on an operation's argument, while CheckValue
    // without it is a check on a field's value. CheckInScene accepts both shapes, and the cases
    // put each one after the wrong kind of entry.
    static bool CheckArgument(const Extra&, const ArgValue&, LoadContext&) { return true; }
    static bool CheckValue(const Extra&, LoadContext&) { return true; }
};

// Never registered, so that Leaf has a base the registry does not know.
struct Unlisted : Component {};
struct Leaf : Unlisted {};

// A record type that Probe::Register leaves out. A case can therefore register it as new, or under
// the taken name "Crate", without also running into the rule about one C++ type under two names.
struct Parcel {
    int count = 0;
    std::string note;
    static bool CheckNote(const Parcel&, LoadContext&) { return true; }
};

// Every case gets a registry with Probe, Crate and Screen in it, makes one mistake, and must leave
// exactly one error behind with the earlier types unchanged.
TEST(Registry, MistakesInRegistrationsAreRecordedAndTheFirstRegistrationStands) {
    struct Case {
        const char* what;
        std::function<void(Registry&)> add;  // after Probe and Screen are registered
        // Part of the message is enough. The case with the missing base gives only the beginning,
        // because what follows there is the base's name.
        const char* error;
    };
    const std::vector<Case> cases = {
        // The builder of a refused type keeps writing (here: fields and an operation); that must
        // land in a live type, never in freed memory.
        {"a name taken twice",
         [](Registry& r) {
             // If these writes reached the live Probe type, it would gain a field "note"; the
             // FindField check after each case looks for that.
             r.Component<Extra>("Probe")
                 .Field("note", &Extra::note)
                 .Field("value", &Extra::value)
                 .Operation("Poke", &Extra::Poke);
         },
         "component type 'Probe' is registered twice; the first registration stands"},
        {"one C++ type under two names",
         [](Registry& r) { r.Component<Probe>("Sonde").Field("label", &Probe::label); },
         "component type 'Sonde' is the C++ type already registered as 'Probe'"},
        {"a base that is not registered", [](Registry& r) { r.Component<Leaf, Unlisted>("Leaf"); },
         "component type 'Leaf' derives from"},
        {"an inherited field listed again",
         [](Registry& r) { r.Component<Menu, Screen>("Menu").Field("next", &Menu::next); },
         "component type 'Menu': field 'next' is registered twice (a derived type inherits its base's "
         "fields)"},
        {"a range on a field that is not a number",
         [](Registry& r) { r.Component<Extra>("Extra").Field("note", &Extra::note).Range(0, 1); },
         "component type 'Extra': Range() must follow a field or an operation that takes numbers"},
        {"a range on an operation that takes nothing",
         [](Registry& r) { r.Component<Extra>("Extra").Operation("Poke", &Extra::Poke).Range(0, 1); },
         "Range() must follow a field or an operation that takes numbers"},
        {"an empty range",
         [](Registry& r) { r.Component<Extra>("Extra").Field("value", &Extra::value).Range(2, 1); },
         "Range(2, 1) is empty"},
        {"an argument's check after a field",
         [](Registry& r) {
             // The check has the shape for an argument, but the entry before it is a field, so
             // there is no argument to check.
             r.Component<Extra>("Extra")
                 .Field("value", &Extra::value)
                 .CheckInScene(&Extra::CheckArgument, "");
         },
         "component type 'Extra': CheckInScene(target, arg, ctx) must follow an operation that takes an "
         "argument"},
        {"an argument's check on an operation that takes none",
         [](Registry& r) {
             r.Component<Extra>("Extra")
                 .Operation("Poke", &Extra::Poke)
                 .CheckInScene(&Extra::CheckArgument, "");
         },
         "CheckInScene(target, arg, ctx) must follow an operation that takes an argument"},
        {"a value's check after an operation",
         [](Registry& r) {
             // The opposite mix-up: Set does take an argument, but CheckValue has the shape that
             // belongs to a field.
             r.Component<Extra>("Extra").Operation("Set", &Extra::Set).CheckInScene(&Extra::CheckValue, "");
         },
         "component type 'Extra': CheckInScene(component, ctx) must follow a field"},
        {"read-only after an operation",
         [](Registry& r) { r.Component<Extra>("Extra").Operation("Poke", &Extra::Poke).ReadOnly(); },
         "component type 'Extra': ReadOnly() must follow a field"},
        // Records: the same mistakes, and the first registration's fields stand.
        {"a record registered twice",
         [](Registry& r) {
             // "note" would be a sixth field of Crate if the refused record's builder wrote into
             // the first one; the count of 5 below rules that out.
             r.Record<Crate>("Crate").Field("label", &Crate::label).Field("note", &Crate::label);
         },
         "record type 'Crate' is registered twice; the first registration stands"},
        {"a record's C++ type under another name",
         [](Registry& r) { r.Record<Crate>("Box").Field("label", &Crate::label); },
         "record type 'Box' is the C++ type already registered as 'Crate'"},
        {"a record's name taken by another type",
         [](Registry& r) { r.Record<Parcel>("Crate").Field("count", &Parcel::count); },
         "record type 'Crate' is registered twice"},
        {"a record's field listed twice",
         [](Registry& r) {
             r.Record<Parcel>("Parcel").Field("count", &Parcel::count).Field("count", &Parcel::count);
         },
         "record type 'Parcel': field 'count' is registered twice"},
        {"a bound below on a record's field that is not a number",
         [](Registry& r) { r.Record<Parcel>("Parcel").Field("note", &Parcel::note).AtLeast(0); },
         "record type 'Parcel': AtLeast() must follow a field that takes numbers"},
        {"a record's check before any field",
         [](Registry& r) {
             // Order matters in the chain: the check comes before there is a field it could belong
             // to. The field after it is valid and adds no second error.
             r.Record<Parcel>("Parcel").CheckInScene(&Parcel::CheckNote, "").Field("note", &Parcel::note);
         },
         "record type 'Parcel': CheckInScene(record, ctx) must follow a field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new registry for each case, so that neither errors nor types carry over from the case
        // before.
        Registry r;
        Probe::Register(r);
        Screen::Register(r);
        // The starting registrations must be clean, or the single error counted below could not be
        // put down to the case.
        ASSERT_TRUE(r.Errors().empty());
        c.add(r);
        // Exactly one error, even where the chain goes on after the mistake: the Field call on the
        // refused "Sonde" must not add another.
        ASSERT_EQ(r.Errors().size(), 1u);
        EXPECT_NE(r.Errors()[0].find(c.error), std::string::npos) << r.Errors()[0];
        // The name must still lead to the Probe class, also after the case in which Extra claimed
        // it.
        EXPECT_EQ(r.Find("Probe")->type, std::type_index(typeid(Probe)));
        EXPECT_EQ(r.Find("Probe")->FindField("note"), nullptr);
        ASSERT_TRUE(r.FindRecord(typeid(Crate)));
        EXPECT_EQ(r.FindRecord(typeid(Crate))->name, "Crate");
        // The five are label, weight, length, stamp and shelf, as Crate::Register lists them.
        EXPECT_EQ(r.FindRecord(typeid(Crate))->fields.size(), 5u);
    }
}

// A record's fields belong to the registry it was registered in: another registry that
// registers it otherwise (a test's, a fresh session's) changes nothing in the first.
TEST(Registry, ARecordsFieldsBelongToTheRegistryThatRegisteredThem) {
    // Both registries live at the same time and know Crate differently: `full` with all five
    // fields, `other` with label alone.
    Registry full, other;
    Probe::Register(full);
    other.Record<Crate>("Crate").Field("label", &Crate::label);
    // Only the Crate part is refused. Probe itself is new to `other` and is registered, which is
    // why the load from `other` below gets as far as the crate's fields.
    Probe::Register(other);  // the record again: refused, the first registration in `other` stands
    ASSERT_TRUE(full.Errors().empty());
    ASSERT_EQ(other.Errors().size(), 1u);
    EXPECT_EQ(full.FindRecord(typeid(Crate))->fields.size(), 5u);
    EXPECT_EQ(other.FindRecord(typeid(Crate))->fields.size(), 1u);

    // One text for both registries: weight 101 breaks the range in `full`, while in `other` the
    // field does not exist at all.
    const std::string text =
        R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"label":"x","weight":101}]}]}]})";
    std::vector<LoadError> errors;
    EXPECT_FALSE(SceneLoader(full).LoadText(text, "a.json", "A", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "a.json: error: /A: Probe.crates[0].weight: the number 101 is outside the range 0..100");
    // Emptied between loads, so that the next count of one speaks for the next load alone.
    errors.clear();
    EXPECT_FALSE(SceneLoader(other).LoadText(text, "a.json", "A", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "a.json: error: /A: Probe.crates[0].weight: unknown field of Crate");
    errors.clear();
    // With weight 100 the same scene loads, which also shows that the upper end of the range is
    // included.
    auto scene = SceneLoader(full).LoadText(
        R"({"objects":[{"name":"A","components":[{"type":"Probe","crates":[{"label":"x","weight":100}]}]}]})",
        "a.json", "A", errors);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Find("/A")->GetComponent<Probe>()->crates.at(0).weight, 100);
}

TEST(Registry, ADerivedTypeInheritsItsBasesFieldsAndOperations) {
    Engine engine;
    // Base first, then the derived type; Menu's registration looks up Screen.
    Screen::Register(engine.registry);
    Menu::Register(engine.registry);
    Probe::Register(engine.registry);
    ASSERT_TRUE(engine.registry.Errors().empty());
    const ComponentType* menu = engine.registry.Find("Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->base, engine.registry.Find("Screen"));
    // The base's fields come first: next from Screen at index 0, then title from Menu. declaredIn
    // keeps the name of the type that listed the field.
    ASSERT_EQ(menu->fields.size(), 2u);
    EXPECT_EQ(menu->fields[0].name, "next");
    EXPECT_EQ(menu->fields[0].declaredIn, "Screen");
    EXPECT_EQ(menu->fields[1].declaredIn, "Menu");
    ASSERT_TRUE(menu->FindOperation("Open"));

    std::vector<LoadError> errors;
    // The event calls the same operation twice, once by its bare name and once as "Menu.Open". The
    // bare name is clear although /M holds two components, because Probe has no Open. One Invoke
    // therefore brings opened to 2.
    auto scene =
        SceneLoader(engine.registry)
            .LoadText(R"({"objects":[{"name":"M","components":[{"type":"Menu","next":2,"title":"Garage"},
                                   {"type":"Probe","onPing":[{"target":"/M","call":"Open"},{"target":"/M","call":"Menu.Open"}]}]}]})",
                      "menu.json", "Menu", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0].ToString());
    auto* m = scene->Find("/M")->GetComponent<Menu>();
    EXPECT_EQ(m->next, 2);
    EXPECT_EQ(m->title, "Garage");
    scene->Find("/M")->GetComponent<Probe>()->onPing.Invoke();
    EXPECT_EQ(m->opened, 2);

    // The base's range holds for the derived type; the base itself cannot be placed.
    errors.clear();
    // Both mistakes are reported in one load. The error about Screen comes first although Screen
    // stands second in the list, so the expected order is not the order in the text.
    EXPECT_FALSE(
        SceneLoader(engine.registry)
            .LoadText(
                R"({"objects":[{"name":"M","components":[{"type":"Menu","next":4},{"type":"Screen"}]}]})",
                "menu.json", "Menu", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString(),
              "menu.json: error: /M: Screen: 'Screen' is a base type; place a type that derives from it");
    EXPECT_EQ(errors[1].ToString(),
              "menu.json: error: /M: Menu.next: the number 4 is outside the range 0..3");
}

}  // namespace
}  // namespace hr::test
