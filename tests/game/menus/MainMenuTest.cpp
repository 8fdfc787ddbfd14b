/*
 * Loads small menu scenes and checks two things about the main menu: that it sets up the game
 * state the other screens rely on, and that its buttons open a page only when its address is
 * known. A rating takes two calls, RateStar to pick and RateUsSend to act on it, and the outcome
 * is read from the list of addresses the platform was asked to open and from which prompt objects
 * are shown.
 */
#include "game/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/media/SpriteRenderer.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace hr::test {
namespace {

// Starts with no game state; each test that needs one gets it by loading the menu.
class MainMenuTest : public MenuTest {
  protected:
    /// A menu with a prompt and the page settings given as JSON members (", ..." or empty).
    void LoadMenu(const std::string& settings) {
        // The settings are spliced in right behind the last member of the component, which is why
        // a non-empty text has to begin with a comma.
        Load(R"({"objects":[{"name":"Prompt","children":[{"name":"Feedback","active":false}]},
                {"name":"Menu","components":[{"type":"MainMenu","rateusPanel":"/Prompt",
                 "feedBackText":"/Prompt/Feedback")" +
             settings + "}]}]}");
    }
    MainMenu& Menu() { return Get<MainMenu>("/Menu"); }
    // The list grows over a whole test, so a test that loads several menus has to compare its
    // length before and after.
    const std::vector<std::string>& Opened() { return Platform::Current().OpenedUrls(); }
};

TEST_F(MainMenuTest, TheFirstVisitMakesTheGameStateAndAReturnKeepsIt) {
    ASSERT_EQ(GameManager::Instance(), nullptr);
    LoadMenu("");
    GameManager* made = GameManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->currentLevel, 0);
    EXPECT_EQ(made->currentPlayer, 0);
    EXPECT_EQ(made->totalLevels, 10);
    // Values that differ from the fresh ones, so a state reset on return would show even if the
    // object were kept.
    made->currentLevel = 4;
    made->currentPlayer = 2;
    LoadMenu("");
    // The same address after a second load: the state lives outside the scene that was replaced.
    EXPECT_EQ(GameManager::Instance(), made);
    EXPECT_EQ(made->currentLevel, 4);
    EXPECT_EQ(made->currentPlayer, 2);
}

TEST_F(MainMenuTest, TheGameStateExistsBeforeAnyStartStepOfTheMenuScene) {
    // The truck dresser comes first in the scene and reads the game state when it starts.
    Load(R"({"objects":[{"name":"Truck","components":[{"type":"SpriteRenderer"},
               {"type":"TruckMaterialSelection","material":"/Truck","texture":["a.svg"]}]},
             {"name":"Menu","components":[{"type":"MainMenu"}]}]})");
    // That line would mean the truck got to the state before the menu had made it, although the
    // menu stands later in the scene.
    EXPECT_FALSE(log.Contains("game state created on first use"));
    EXPECT_EQ(Get<SpriteRenderer>("/Truck").material.MainTexture(), "a.svg");
}

TEST_F(MainMenuTest, TheStorePageNamesThePlatformsIdentifierWhenTheMenuSetsNone) {
    // Set before the menu loads and without any identifier among its settings, so the id in the
    // address can have come from here alone.
    Platform::Current().applicationIdentifier = "org.haulroad.test";
    LoadMenu(R"(, "storeHost":"store.haulroad.example")");
    Menu().RateStar(MainMenu::kTopStar);
    Menu().RateUsSend();
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], "https://store.haulroad.example/store/apps/details?id=org.haulroad.test");
    EXPECT_FALSE(Shown("/Prompt"));
}

TEST_F(MainMenuTest, APageWithoutItsSettingsOpensNothingAndSaysWhichIsMissing) {
    // The publisher's name alone is not enough for its page, as the message expected below shows:
    // that address needs the store host as well.
    LoadMenu(R"(, "developerId":"Haulroad Games")");  // no store host, no privacy page
    Menu().RateStar(MainMenu::kTopStar);
    Menu().RateUsSend();
    Menu().MoreGames();
    Menu().PrivacyPolicy();
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(Shown("/Prompt"));  // the prompt still closes
    // One message per page, each once, so a missing setting can be told from the log.
    EXPECT_EQ(log.Count("MainMenu has no address for the store page; nothing opened"), 1);
    EXPECT_EQ(log.Count("MainMenu has no address for the publisher's page; nothing opened"), 1);
    EXPECT_EQ(log.Count("MainMenu has no address for the privacy policy; nothing opened"), 1);
}

TEST_F(MainMenuTest, OnlyTheTopStarItselfLeadsToTheStore) {
    struct Case {
        int star;
        bool store;
    };
    // Values above the top star are in the list because a test for "at least 4" would send 5 and 7
    // to the store too.
    for (const Case& c : {Case{4, true}, Case{5, false}, Case{7, false}, Case{3, false}, Case{0, false}}) {
        SCOPED_TRACE("star " + std::to_string(c.star));
        LoadMenu(R"(, "storeHost":"store.haulroad.example")");
        const std::size_t before = Opened().size();
        Menu().RateStar(c.star);
        Menu().RateUsSend();
        EXPECT_EQ(Opened().size() - before, c.store ? 1u : 0u);
        // The two outcomes exclude each other: either an address is opened or the feedback text is
        // shown.
        EXPECT_EQ(Shown("/Prompt/Feedback"), !c.store);
    }
}

}  // namespace
}  // namespace hr::test
