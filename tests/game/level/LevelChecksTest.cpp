// Bad level data is a load error with its file, object, component and field: objectives too long
// for their label, trailer indexes outside the trailer list, routes and waypoints that lead to
// no place of the level, and the controller's entries of levels and trailers. Each case changes
// one thing in a small two-level scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

// Builds a scene as JSON text for each case, loads it, and compares the load errors one by one, in
// order, with the fragments the case expects. Scene supplies the fixed surroundings, Call writes
// the event entries put into them, and ContainsInOrder does the matching. No frame is run: the
// mistakes have to be reported while loading, before any level plays. A last test loads the
// fixture level through the scene manager, to show that the same loading accepts a full level.
const char* const kTrailers =
    R"([ { "name": "flatbed", "trailer": "/Trailers/T0" }, { "name": "tanker", "trailer": "/Trailers/T1" } ])";
// Both objects are inactive in the scene, as the checks demand of a level object. The entries
// leave out the reward, which is accepted.
const char* const kLevelData =
    R"([ { "levelObject": "/Levels/Level0" }, { "levelObject": "/Levels/Level1" } ])";

// An objective label of 580 x 70 at font size 28 (two lines), two trailers, two levels with a
// zone each, a shared marker and a wall. `level0` goes into level 0's start object's list,
// `extra` among level 1's objects; `trailers` and `levelData` are the controller's lists.
std::string Scene(const std::string& level0, const std::string& extra = "",
                  const std::string& trailers = kTrailers, const std::string& levelData = kLevelData) {
    // The pieces are pasted in as raw JSON, so their commas matter. `level0` is a whole list body
    // and may be empty, with commas only between its calls. `extra` follows the Dock object
    // directly, so when it is not empty it must begin with a comma. The label stretches across its
    // 720 x 70 panel less 140 in width, which gives the 580 x 70 named in the error text.
    return R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Objective", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [720, 70] } ],
        "children": [ { "name": "Text", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-140, 0] },
          { "type": "Text", "fontSize": 28 } ] } ] } ] },
  { "name": "Markers", "children": [ { "name": "Depot", "position": [30, 0] } ] },
  { "name": "Wall", "position": [0, 20], "components": [ { "type": "BoxCollider", "size": [40, 1] } ] },
  { "name": "Trailers", "children": [ { "name": "T0", "active": false }, { "name": "T1", "active": false } ] },
  { "name": "Minimap", "components": [ { "type": "MinimapRoute" } ] },
  { "name": "Levels", "children": [
      { "name": "Level0", "active": false, "children": [
          { "name": "Yard", "position": [10, 0], "components": [
              { "type": "BoxCollider", "size": [6, 6], "trigger": true }, { "type": "ParkingPoint" } ] },
          { "name": "Bend", "position": [5, 5] },
          { "name": "Start", "components": [ { "type": "EnableDisable", "onEnable": [ )" +
           level0 + R"( ] } ] } ] },
      { "name": "Level1", "active": false, "children": [
          { "name": "Dock", "position": [-10, 0], "components": [
              { "type": "BoxCollider", "size": [6, 6], "trigger": true }, { "type": "ParkingPoint" } ] } )" +
           extra + R"( ] } ] },
  { "name": "Gameplay", "components": [ { "type": "GameController",
      "objectiveText": "/Canvas/Objective/Text", "minimapRoutes": "/Minimap",
      "trailers": )" +
           trailers + R"(, "levelData": )" + levelData + R"( } ] } ] })";
}

// `arg` is written into the JSON as it stands, so a string or path must bring its own quotes,
// while 1, -1 and null go in bare.
std::string Call(const std::string& op, const std::string& arg) {
    return R"({ "target": "/Gameplay", "call": ")" + op + R"(", "arg": )" + arg + " }";
}

// `parts` separated by '|' appear in `text` in that order.
bool ContainsInOrder(const std::string& text, const std::string& parts) {
    // `at` is where the search in `text` resumes, and `start` is where the next part begins in
    // `parts`.
    std::size_t at = 0, start = 0;
    while (true) {
        const std::size_t bar = parts.find('|', start);
        // Without a further bar the length is npos, and substr then takes all that is left as the
        // last part.
        const std::string part = parts.substr(start, bar == std::string::npos ? bar : bar - start);
        at = text.find(part, at);
        if (at == std::string::npos) return false;
        // Moving past the match keeps parts from overlapping or matching out of order: "ab|ab" is
        // found in "abcab" but not in "abc".
        at += part.size();
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

TEST(LevelChecks, BadLevelDataIsALoadErrorThatSaysWhereAndWhy) {
    // One row of the table: the scene pieces that differ and the errors they must cause. An empty
    // `expected` means that the scene has to load.
    struct Case {
        const char* what;
        std::string level0, extra;
        std::vector<std::string> expected;  // one error each, in order: parts (split by |) it contains
        // Defaults at the end let a row leave the controller's lists out; just the rows about
        // those lists replace them.
        std::string trailers = kTrailers, levelData = kLevelData;
    };
    // The first row is the control: it uses each kind of call correctly, including trailer -1 and
    // a null destination, so an over-strict check shows up there. In the others, indexes in the
    // messages are positions in the list: with three calls of which the middle one is good, the
    // errors name onEnable[0] and onEnable[2]. Levels are counted from 1 in the messages, so
    // /Levels/Level1 is level 2. A bar in an expected text skips wording that is not compared,
    // such as the rest of a long objective.
    const std::vector<Case> cases = {
        {"a level that fits: objectives, trailers, a route in its own level and to a shared marker",
         Call("SetObjective", R"("Drive the trailer to the yard and park it there")") + "," +
             Call("DelaySetObjective", R"("Well done")") + "," + Call("SpwanTrailer", "1") + "," +
             Call("SpwanTrailer", "-1") + "," +
             Call("SetMinmapRoutesDestinationPoint", R"("/Levels/Level0/Yard")") + "," +
             Call("SetMinmapRoutesDestinationPoint", R"("/Markers/Depot")") + "," +
             Call("SetMinmapRoutesDestinationPoint", "null"),
         R"(, { "name": "Bay", "components": [ { "type": "BoxCollider", "trigger": true },
               { "type": "Waypoints", "points": ["/Levels/Level1/Dock", "/Markers/Depot"] } ] })",
         {}},
        {"an objective of three lines in a label of two",
         Call(
             "SetObjective",
             R"("Drive the trailer all the way to the far yard, past the crane and the workshop, and park it in the last bay")"),
         "",
         {"Gameplay.json: error: /Levels/Level0/Start: EnableDisable.onEnable[0].call: the objective \"Drive "
          "the trailer "
          "all the way|is too long for its panel: /Canvas/Objective/Text (580 x 70 at font size 28) shows 2 "
          "lines, the "
          "text takes 3"}},
        {"a delayed objective too long",
         Call("DelaySetObjective", R"("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")"),
         "",
         {"the objective \"WWWW"}},
        {"a trailer index beyond the list",
         Call("SpwanTrailer", "2"),
         "",
         {"trailer index 2 is outside the trailer list: the GameController on /Gameplay lists 2 trailers, "
          "SpwanTrailer brings in 0..1"}},
        {"a trailer index beyond four",
         Call("SpwanTrailer", "7"),
         "",
         {"trailer index 7 is outside the trailer list"}},
        {"a route into another level",
         Call("SetMinmapRoutesDestinationPoint", R"("/Levels/Level1/Dock")"),
         "",
         {"the route's destination /Levels/Level1/Dock belongs to level 2 (/Levels/Level1), so it is not "
          "there "
          "while level 1 plays"}},
        {"a route to a widget",
         Call("SetMinmapRoutesDestinationPoint", R"("/Canvas/Objective/Text")"),
         "",
         {"the route's destination /Canvas/Objective/Text is a widget on a canvas, not a place in the "
          "world"}},
        {"a route into a wall",
         Call("SetMinmapRoutesDestinationPoint", R"("/Wall")"),
         "",
         {"the route's destination /Wall is solid scenery"}},
        {"a route to a missing zone",
         Call("SetMinmapRoutesDestinationPoint", R"("/Levels/Level0/Yrad")"),
         "",
         {"EnableDisable.onEnable[0].call: no object at '/Levels/Level0/Yrad'"}},
        {"waypoints into another level, onto a widget, to nothing and to themselves",
         "",
         R"(, { "name": "Bay", "components": [ { "type": "BoxCollider", "trigger": true },
               { "type": "Waypoints", "points": ["/Levels/Level0/Bend", "/Canvas", null, "/Levels/Level1/Bay"] } ] })",
         {"/Levels/Level1/Bay: Waypoints.points[0]: the waypoint /Levels/Level0/Bend belongs to level 1",
          "/Levels/Level1/Bay: Waypoints.points[1]: the waypoint /Canvas is a widget on a canvas",
          "/Levels/Level1/Bay: Waypoints.points[2]: a waypoint must name an object",
          "/Levels/Level1/Bay: Waypoints.points[3]: a waypoint of /Levels/Level1/Bay names the object "
          "itself"}},
        {"a waypoint naming a missing object",
         "",
         R"(, { "name": "Bay", "components": [ { "type": "Waypoints", "points": ["/Levels/Level1/Dokc"] } ] })",
         {"/Levels/Level1/Bay: Waypoints.points[0]: no object at '/Levels/Level1/Dokc'"}},
        {"every bad call at once",
         Call("SpwanTrailer", "4") + "," + Call("SetObjective", R"("ok")") + "," +
             Call("SetMinmapRoutesDestinationPoint", R"("/Levels/Level1/Dock")"),
         "",
         {"onEnable[0].call: trailer index 4", "onEnable[2].call: the route's destination"}},
        // The controller's own records: what each entry must hold, at its index.
        {"a level that takes coins, an entry without its level and a level shown from the start",
         "",
         "",
         {"Gameplay.json: error: /Gameplay: GameController.levelData[0].reward: the number -100000 is below "
          "0, "
          "the least it may be",
          "Gameplay.json: error: /Gameplay: GameController.levelData[1].levelObject: every level needs its "
          "object",
          "Gameplay.json: error: /Gameplay: GameController.levelData[2].levelObject: /Markers is active as "
          "the "
          "scene is built, so it would show in every level"},
         kTrailers,
         R"([ { "levelObject": "/Levels/Level0", "reward": -100000 }, { "reward": 50 }, { "levelObject": "/Markers" } ])"},
        {"a listed trailer without its object",
         "",
         "",
         {"Gameplay.json: error: /Gameplay: GameController.trailers[0].trailer: every listed trailer needs "
          "its "
          "object"},
         R"([ { "name": "flatbed", "trailer": null }, { "name": "tanker", "trailer": "/Trailers/T1" } ])"},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure below, since all the rows share the same
        // checks.
        SCOPED_TRACE(c.what);
        // A new engine for each row keeps one case from affecting the next. It is declared before
        // the scene, so the scene is destroyed first.
        test::Session session;
        std::vector<LoadError> errors;
        // The loader is called directly because test::LoadScene fails the test on an error, and
        // here errors are the expected result. The file name passed in is the one that the
        // messages begin with.
        auto scene = SceneLoader(session.engine.registry)
                         .LoadText(Scene(c.level0, c.extra, c.trailers, c.levelData), "Gameplay.json",
                                   "Gameplay", errors);
        // Every message is joined into one text, so a wrong count shows at once which errors were
        // extra or absent.
        std::string all;
        for (const LoadError& e : errors) all += e.ToString() + "\n";
        // One error is enough to withhold the scene: the loader must return null exactly when the
        // row expects errors.
        EXPECT_EQ(scene != nullptr, c.expected.empty()) << all;
        // This has to be an ASSERT: the loop below indexes `errors` by the expected count and
        // would read past its end if there were fewer.
        ASSERT_EQ(errors.size(), c.expected.size()) << all;
        // Errors are matched by position, so a change in the order in which the checks report also
        // fails here.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(ContainsInOrder(errors[i].ToString(), c.expected[i])) << errors[i].ToString();
    }
}

// The game's own fixture level and its stand-ins pass the checks as they are.
TEST(LevelChecks, TheFixtureLevelPasses) {
    test::Session session;
    // The assertions inside this helper return only from the helper when they fail, so the test
    // goes on to the next line either way.
    test::LoadFixtureLevel(session.engine);
    // Confirms from the outside that loading left a live scene, whatever happened inside the
    // helper.
    EXPECT_NE(session.engine.scenes.Active(), nullptr);
}

}  // namespace
}  // namespace hr
