// Content the menu components refuse at load, with file, object, component and field; and the
// game's own prefabs, which must all load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Session.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

// Wraps a comma-separated list of objects in a one-root scene, which is why the expected paths
// begin with /Canvas.
std::string Canvas(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
           "]}]}";
}

// Loads each broken scene in a session of its own and compares the errors by number, order and
// text. A new check that reports one more problem, or the same problems in another order, fails
// here even if the old messages are unchanged.
TEST(MenuLoad, DataThatWouldBreakAPanelIsALoadErrorThatSaysWhere) {
    struct Case {
        const char* what;
        std::string scene;
        // Pieces of the expected messages in the order they are reported; an empty list means the
        // scene must load.
        std::vector<const char*> errors;
    };
    // Left open on purpose after the three icons: each case appends its own names and links and
    // then closes the component, the list and the object.
    const std::string tile = R"({"name": "Tile", "components": [{"type": "CrossPromotion",
        "gameIcons": ["a.svg", "b.svg", "c.svg"], )";
    // One mistake can break two rules. Six rewards are too few for the seven days, and the
    // prefab's seven tiles are then one too many for six rewards, so both lines are expected.
    // Limits are inclusive: a price of 0 passes and -500 does not. Names and links may outnumber
    // the icons, as four for three does, but not fall short. Of two rows for Brake, the later one
    // is reported and names the earlier; the Forward row between them is no clash.
    const Case cases[] = {
        {"fewer names than icons",
         Canvas(tile + R"("gameNames": ["A", "B"], "gameLinks": ["x", "y", "z"]}]})"),
         {"Bad.json: error: /Canvas/Tile: CrossPromotion.gameNames: has 2 names for 3 icons (gameIcons): "
          "every "
          "app needs one"}},
        {"fewer links than icons, and no names at all",
         Canvas(tile + R"("gameLinks": ["x"]}]})"),
         {"CrossPromotion.gameNames: has 0 names for 3 icons",
          "CrossPromotion.gameLinks: has 1 links for 3 icons"}},
        {"more names and links than icons load",
         Canvas(tile + R"("gameNames": ["A", "B", "C", "D"],
            "gameLinks": ["x", "y", "z", "w"]}]})"),
         {}},
        {"a coin label with no text of its own",
         Canvas(R"({"name": "Coins", "components": [{"type": "AddCoins"}]})"),
         {"Bad.json: error: /Canvas/Coins: AddCoins: needs a Text on its own object to write the coins "
          "into"}},
        {"a sound controller with no audio source",
         Canvas(R"({"name": "Engine", "components": [{"type": "SoundController", "_volume": 0.5}]})"),
         {"Bad.json: error: /Canvas/Engine: SoundController: needs an AudioSource on its own object"}},
        {"a sound controller's volume out of range",
         Canvas(
             R"({"name": "Engine", "components": [{"type": "AudioSource"}, {"type": "SoundController", "_volume": 2}]})"),
         {"SoundController._volume: the number 2 is outside the range 0..1"}},
        {"a calendar of six days",
         Canvas(R"({"instance": "prefabs/DailyRewards.json", "name": "Daily",
                    "set": {"DailyRewardPayout.rewards": [{"reward": 1}, {"reward": 2}, {"reward": 3}, {"reward": 4},
                                                          {"reward": 5}, {"reward": 6}]}})"),
         {"/Canvas/Daily: DailyRewardPayout.rewards: the calendar has 7 days: expected 7 rewards, got 6",
          "DailyRewardPayout.days: expected one tile per reward (6), got 7"}},
        {"a settings panel's listed source missing, another at a volume a source cannot have",
         Canvas(R"({"name": "Music", "components": [{"type": "AudioSource"}]},
                   {"instance": "prefabs/SettingsPanel.json", "name": "Settings",
                    "set": {"Setting.audioSources": [{"_volume": 0.5}, {"audioSource": "/Canvas/Music", "_volume": 1.5}]}})"),
         // A value that cannot be read is reported at once; what the scene must hold, once it is whole.
         {"/Canvas/Settings: Setting.audioSources[1]._volume: the number 1.5 is outside the range 0..1",
          "/Canvas/Settings: Setting.audioSources[0].audioSource: every listed source needs its audio "
          "source"}},
        {"a truck that would pay its buyer, and a stat past the end of its bar",
         Canvas(R"({"name": "Garage", "components": [{"type": "PlayerSelection", "carSpecifications": [
                      {"price": 0}, {"price": 500}, {"price": -500}, {"price": 900, "torque": 1.2}]}]})"),
         {"Bad.json: error: /Canvas/Garage: PlayerSelection.carSpecifications[2].price: the number -500 is "
          "below 0, "
          "the least it may be",
          "Bad.json: error: /Canvas/Garage: PlayerSelection.carSpecifications[3].torque: the number 1.2 is "
          "outside "
          "the range 0..1"}},
        {"a day of the calendar that takes coins and shows a picture that is not there",
         Canvas(R"({"instance": "prefabs/DailyRewards.json", "name": "Daily",
                    "set": {"DailyRewardPayout.rewards[3].reward": -1000,
                            "DailyRewardPayout.rewards[3].sprite": "no/such/picture"}})"),
         {"/Canvas/Daily: DailyRewardPayout.rewards[3].reward: the number -1000 is below 0, the least it may "
          "be",
          "/Canvas/Daily: DailyRewardPayout.rewards[3].sprite: no picture 'no/such/picture' in "}},
        {"a key row outside any key bindings panel",
         Canvas(
             R"({"instance": "prefabs/KeyBindingRow.json", "name": "Brake", "set": {"KeyBindingRow.action": "Brake"}})"),
         {"/Canvas/Brake: KeyBindingRow: stands under no KeyBindingsPanel, so its buttons would do nothing"}},
        {"two rows for one action under one key bindings panel",
         Canvas(R"({"name": "Keys", "components": [{"type": "KeyBindingsPanel"}], "children": [
                      {"instance": "prefabs/KeyBindingRow.json", "name": "Brake", "set": {"KeyBindingRow.action": "Brake"}},
                      {"instance": "prefabs/KeyBindingRow.json", "name": "Forward"},
                      {"instance": "prefabs/KeyBindingRow.json", "name": "Brake2", "set": {"KeyBindingRow.action": "Brake"}}]})"),
         {"/Canvas/Keys/Brake2: KeyBindingRow.action: the row /Canvas/Keys/Brake already shows "}},
        {"a key row for an action that does not exist",
         Canvas(
             R"({"instance": "prefabs/KeyBindingRow.json", "name": "Horn", "set": {"KeyBindingRow.action": "Horn"}})"),
         {"KeyBindingRow.action: expected one of Forward, Reverse, Left, Right, Brake, Interact, Pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session keeps the scene and state of one case from reaching the next.
        Session session;
        std::vector<LoadError> errors;
        // The return value has to agree with the list: true exactly when no error is expected.
        EXPECT_EQ(LoadMenuScene(session.engine, "Bad", errors, &c.scene), c.errors.empty());
        // This stops the test on a mismatch, because the loop indexes the expected list by the
        // number of actual errors and would read past its end if there were more of them.
        ASSERT_EQ(errors.size(), c.errors.size());
        // Matching a part of the text lets a case leave out what varies, such as the folder after
        // "no picture 'no/such/picture' in".
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].ToString().find(c.errors[i]), std::string::npos) << errors[i].ToString();
    }
}

// Places each prefab one level below the canvas, under a plain Menu object, with no name and no
// overrides. A prefab that relied on a fixed path, or on values set by the scene around it, would
// fail to load here.
TEST(MenuLoad, TheMenuPrefabsLoadWhereverTheyArePlaced) {
    for (const char* rel :
         {"prefabs/SettingsPanel.json", "prefabs/ShopPanel.json", "prefabs/DailyRewards.json",
          "prefabs/PromotionTile.json", "prefabs/CoinLabel.json", "prefabs/QualitySettings.json"}) {
        SCOPED_TRACE(rel);
        // Each prefab gets a new session, so none can lean on an object that an earlier one left
        // behind.
        Session session;
        std::vector<LoadError> errors;
        // The prefab's path is spliced into the instance entry, and Canvas adds the root around
        // it.
        const std::string scene =
            Canvas(R"({"name": "Menu", "children": [{"instance": ")" + std::string(rel) + R"("}]})");
        const bool ok = LoadMenuScene(session.engine, "Prefabs", errors, &scene);
        // All errors are joined into the failure message. The check does not end the test, so one
        // run reports every prefab that fails.
        std::string all;
        for (const LoadError& err : errors) all += err.ToString() + "\n";
        EXPECT_TRUE(ok) << all;
    }
}

}  // namespace
}  // namespace hr::test
