// The tutorial panel is shown once per install, whichever component of a state shows it first.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/SessionContext.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "game/level/Tutorial.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::LoadScene;
using test::Obj;

// Checks that a tutorial panel opens only while its state's flag is missing from the store, and
// that opening it writes the flag. Components with the same state share one flag, so a tap on one
// silences the others. The first test reads the flags in a memory store; the second runs two
// games, one after the other, over the same database file to show that the flag outlives a run.
constexpr const char* kTutorials = R"({ "objects": [
    { "name": "Panel1", "active": false }, { "name": "Panel2", "active": false },
    { "name": "First", "components": [ { "type": "Tutorial", "state": "tut1", "TutorialPanel": "/Panel1" } ] },
    { "name": "Again", "components": [ { "type": "Tutorial", "state": "tut1", "TutorialPanel": "/Panel1" } ] },
    { "name": "Second", "components": [ { "type": "Tutorial", "state": "tut2", "TutorialPanel": "/Panel2" } ] },
    { "name": "Odd", "components": [ { "type": "Tutorial", "state": "tut2", "TutorialPanel": "/Panel2" } ] } ] })";

// One run of the game, with its own engine and an empty memory store in use. The constructor body
// can load the scene because the members below are already built by then.
struct Game {
    Game() {
        LoadScene(engine, kTutorials);
        // Data cannot give a state outside the enumeration; code still could.
        Get<Tutorial>(engine, "/Odd").state = static_cast<Tutorial::State>(7);
    }
    test::Session session;
    Engine& engine = session.engine;
    ScopedMemoryStore store;
    // Looks at the panel's own switch, which SetTutorial turns on and a test turns off to stand
    // for closing it.
    bool Shown(const char* panel) { return Obj(engine, panel).ActiveSelf(); }
    void Tap(const char* tutorial) { Get<Tutorial>(engine, tutorial).SetTutorial(); }
};

TEST(TutorialTest, EachStateShowsItsPanelOnceAndStoresTheFlag) {
    Game game;
    MemoryStore& store = game.store.store;
    game.Tap("/First");
    EXPECT_TRUE(game.Shown("/Panel1"));
    EXPECT_EQ(store.GetInt("tut1", 0), 1);
    EXPECT_FALSE(store.HasKey("tut2"));

    // Closed by hand, since otherwise the panel would still be open from the first tap and the
    // later taps would prove nothing.
    Obj(game.engine, "/Panel1").SetActive(false);  // the panel's own close button
    game.Tap("/First");
    game.Tap("/Again");
    EXPECT_FALSE(game.Shown("/Panel1")) << "the flag is shared by every tut1 component";

    // Odd names Panel2 and holds the value 7. Its tap must leave the tut2 flag unset as well, or
    // the tap on Second that follows would not open the panel.
    game.Tap("/Odd");
    EXPECT_FALSE(game.Shown("/Panel2")) << "a state outside tut1 and tut2 does nothing";
    game.Tap("/Second");
    EXPECT_TRUE(game.Shown("/Panel2"));
    EXPECT_EQ(store.GetInt("tut2", 0), 1);
}

TEST(TutorialTest, StaysShownAcrossARestartOnTheSameStore) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier process with the same id may have left. Nothing here creates
    // the folder, so opening the store has to.
    const fs::path dir = fs::temp_directory_path() / ("hr_level_tutorial_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "progress.db").string();
    {
        Game game;  // a run of the game, with the file as its store
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store);
        // Done after Game is built, because building it puts its memory store in use, and the flag
        // would then never reach the file.
        Store::SetCurrent(std::move(store));
        game.Tap("/First");
        EXPECT_TRUE(game.Shown("/Panel1"));
    }
    {
        // The first game has ended with its block, so the file is the only way the flag can get to
        // this one.
        Game game;
        auto store = SqliteStore::Open(path);  // as a new process would find it
        ASSERT_TRUE(store);
        Store::SetCurrent(std::move(store));
        game.Tap("/First");
        EXPECT_FALSE(game.Shown("/Panel1"));
        // Only tut1 was stored, so the other panel must still open: the file holds a flag for each
        // state, not one for the tutorial as a whole.
        game.Tap("/Second");
        EXPECT_TRUE(game.Shown("/Panel2"));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
