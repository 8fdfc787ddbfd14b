// Key bindings kept on the save: a rebind holds across a restart of the game on the same save
// file, an edited save never binds one key twice or a number that is no key, and a change
// writes only what it changes.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/menus/KeyBindingsPanel.h"
#include "tests/Session.h"
#include "tests/game/core/TempDir.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

// The object that holds the KeyBindingsPanel; the rows for the actions lie under it, as in kKeys +
// "/Brake/Primary/Label".
const std::string kKeys = "/Canvas/Settings/Window/Keys";

// A key pressed and let go while the panel waits, a frame apart, as a player would.
void Press(Engine& engine, Key key) {
    // The frame after the key goes down lets the panel see it held, and the frame after it comes
    // up leaves the key released for the next press.
    engine.input.SetKey(key, true);
    engine.Frames(1);
    engine.input.SetKey(key, false);
    engine.Frames(1);
}

TEST(KeyBindings, ARebindHoldsAcrossARestartOnTheSameSave) {
    TempDir dir;
    GameOptions options;
    options.headless = true;
    options.contentDir = std::string(HR_TESTS_DIR) + "/scenarios/fixtures/basic";
    // Both games below use these same options, and the save path is what carries the bindings from
    // one to the other. The directory is declared first, so it outlasts both.
    options.savePath = (dir.path / "progress.db").string();
    {
        // The inner block ends this game before the second one starts, so the two never have the
        // save file open together.
        GameSession game(options);
        LogCapture log;
        ASSERT_TRUE(game.Start());
        LoadMenuScene(game.GetEngine(), "Settings");
        // ChangePrimary starts a wait for slot 0 and the next press ends it; ChangeSecondary does
        // the same for slot 1. Each wait is finished before the next one begins.
        Find<KeyBindingsPanel>(game.GetEngine(), kKeys).ChangePrimary(Action::Brake);
        Press(game.GetEngine(), Key::LeftShift);
        Find<KeyBindingsPanel>(game.GetEngine(), kKeys).ChangeSecondary(Action::Forward);
        Press(game.GetEngine(), Key::I);
    }
    GameSession game(options);
    LogCapture log;
    ASSERT_TRUE(game.Start());
    const Input& input = game.GetEngine().input;
    EXPECT_EQ(input.Bindings().Get(Action::Brake, 0), Key::LeftShift) << "in force before any panel opens";
    EXPECT_EQ(input.Bindings().Get(Action::Forward, 1), Key::I);
    // The slot beside the changed one still has its default, so storing the secondary key did not
    // disturb the primary.
    EXPECT_EQ(input.Bindings().Get(Action::Forward, 0), Key::Up);
    LoadMenuScene(game.GetEngine(), "Settings");
    EXPECT_EQ(Find<Text>(game.GetEngine(), kKeys + "/Brake/Primary/Label").text, "Left Shift");
    EXPECT_EQ(Find<Text>(game.GetEngine(), kKeys + "/Forward/Secondary/Label").text, "I");
}

TEST(KeyBindings, AnEditedSaveNeverBindsAKeyTwiceNorANumberThatIsNoKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        Action action;
        int slot;
        // An empty value means the slot is left without any key, which is not the same as falling
        // back to its default.
        std::optional<Key> want;
    };
    // A number that is no key gives the slot its default, so 999 and -1 both leave brake on Space.
    // A real key that is already taken empties the slot instead: with Q stored for brake and
    // pause, brake keeps it and pause has none.
    const Case cases[] = {
        {"a number past the last key", {{"keybrake1", 999}}, Action::Brake, 0, Key::Space},
        {"a negative number", {{"keybrake1", -1}}, Action::Brake, 0, Key::Space},
        {"a key stored for two slots: the later one goes without",
         {{"keybrake1", static_cast<int>(Key::Q)}, {"keypause1", static_cast<int>(Key::Q)}},
         Action::Pause,
         0,
         std::nullopt},
        {"a stored key that a default already holds: that default's slot keeps it",
         {{"keyinteract1", static_cast<int>(Key::W)}},
         Action::Interact,
         0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        ScopedMemoryStore store;
        // The store is filled before StoredBindings reads it; no scene or panel is needed for
        // that.
        for (const auto& [k, v] : c.stored) store.store.SetInt(k, v);
        const KeyBindings b = KeyBindingsPanel::StoredBindings();
        EXPECT_EQ(b.Get(c.action, c.slot), c.want);
        // Counts the places of each key over all actions and slots, so a clash between slots the
        // case does not name is found as well. An empty slot equals no key and adds nothing.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            int places = 0;
            for (int a = 0; a < static_cast<int>(Action::Count); ++a)
                for (int s = 0; s < KeyBindings::kSlots; ++s)
                    places += b.Get(static_cast<Action>(a), s) == static_cast<Key>(k) ? 1 : 0;
            EXPECT_LE(places, 1) << KeyName(static_cast<Key>(k));
        }
        // Each of these saves must also leave a line in the log, so a dropped binding does not go
        // unnoticed.
        EXPECT_TRUE(session.log.Contains("key bindings:"));
    }
}

TEST(KeyBindings, ARebindWritesOneKeyARefusalNoneAndAResetDeletesWhatWasStored) {
    Session session;
    ScopedMemoryStore store;
    LoadMenuScene(session.engine, "Settings");
    KeyBindingsPanel& panel = Find<KeyBindingsPanel>(session.engine, kKeys);
    // Taken after the panel has loaded; the counts below are all measured from here, so they add
    // up from step to step.
    const std::size_t start = store.store.Writes();
    panel.ChangePrimary(Action::Brake);
    Press(session.engine, Key::B);
    EXPECT_EQ(store.store.Writes() - start, 1u);
    panel.ChangePrimary(Action::Interact);
    // The refusal leaves the wait open, which is why the next press needs no new ChangePrimary.
    Press(session.engine, Key::B);  // brake's now
    EXPECT_TRUE(panel.Waiting()) << "refused, still waiting";
    EXPECT_EQ(store.store.Writes() - start, 1u);
    Press(session.engine, Key::E);  // its own key again: nothing changes, nothing written
    EXPECT_FALSE(panel.Waiting());
    EXPECT_EQ(store.store.Writes() - start, 1u);
    panel.ResetKeys();
    // Writes counts a deletion too: one for the rebind and one for the reset make 2. Interact was
    // never stored, so there is nothing of it to delete.
    EXPECT_EQ(store.store.Writes() - start, 2u) << "one delete: only keybrake1 was stored";
    EXPECT_EQ(session.engine.input.Bindings(), KeyBindings::Defaults());
}

TEST(KeyBindings, AKeyHeldWhenTheWaitBeginsCountsOnlyOnceLetGo) {
    Session session;
    ScopedMemoryStore store;
    LoadMenuScene(session.engine, "Settings");
    KeyBindingsPanel& panel = Find<KeyBindingsPanel>(session.engine, kKeys);
    // The key has to be down before the wait starts; otherwise this would be an ordinary press.
    session.engine.input.SetKey(Key::G, true);  // held while the player taps the button
    panel.ChangePrimary(Action::Brake);
    session.engine.Frames(3);
    EXPECT_TRUE(panel.Waiting());
    // The frame after the release lets the panel see the key up. Only then does the same key,
    // pressed afresh, count as the answer.
    session.engine.input.SetKey(Key::G, false);
    session.engine.Frames(1);
    Press(session.engine, Key::G);
    EXPECT_EQ(session.engine.input.Bindings().Get(Action::Brake, 0), Key::G);
}

}  // namespace
}  // namespace hr::test
