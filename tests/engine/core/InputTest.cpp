/*
 * Checks how held keys, the pad and the key bindings combine into control values and actions.
 * Names must survive a round trip, inputs on one control add up and are clamped, and rebinding
 * changes only the slots that were set. Bindings are edited on a copy and take effect through
 * SetBindings, while Input keeps the state of the keys and the pad.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Input.h"

namespace hr {
namespace {

TEST(Input, ControlsAndKeysAreFoundByNameInAnyCase) {
    // Walks the enum up to Count, so a control added without a name that can be looked up fails
    // here. The loop over keys does the same.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Control::Count); ++i) {
        const auto c = static_cast<Control>(i);
        SCOPED_TRACE(ControlName(c));
        EXPECT_EQ(ControlFromName(ControlName(c)), c);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const auto k = static_cast<Key>(i);
        SCOPED_TRACE(KeyName(k));
        EXPECT_EQ(KeyFromName(KeyName(k)), k);
    }
    EXPECT_EQ(ControlFromName("Throttle"), Control::Throttle);
    EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
    // Matching ignores case but nothing else: a trailing space, a synonym or an empty name finds
    // no control.
    for (const char* typo : {"throtle", "", "gas", "steer "}) EXPECT_FALSE(ControlFromName(typo)) << typo;
    EXPECT_FALSE(KeyFromName("shift"));
    EXPECT_EQ(ControlNames(), "throttle, steer, brake, interact");
}

TEST(Input, KeysAndThePadAddUpWithinRange) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Control control;
        float pad;
        float want;
    };
    // Expected values are the sum of keys and pad, then limited. Right gives 1 and the pad -0.25,
    // so 0.75; Up and W give 2, limited to 1; a pad at -3 becomes -1. NaN needs its own case
    // because comparisons with it are false, so an ordinary clamp may let it through.
    const Case cases[] = {
        {"up arrow", {Key::Up}, Control::Throttle, 0, 1},
        {"W and the up arrow do not exceed full", {Key::Up, Key::W}, Control::Throttle, 0, 1},
        {"reverse", {Key::S}, Control::Throttle, 0, -1},
        {"left and right cancel", {Key::Left, Key::D}, Control::Steer, 0, 0},
        {"a key and the pad against it", {Key::Right}, Control::Steer, -0.25f, 0.75f},
        {"the pad alone, clamped", {}, Control::Steer, -3, -1},
        {"a nonsense pad value is no input", {}, Control::Brake, std::numeric_limits<float>::quiet_NaN(), 0},
        {"space brakes", {Key::Space}, Control::Brake, 0, 1},
        {"E interacts", {Key::E}, Control::Interact, 0, 1},
        {"another control's key", {Key::E}, Control::Brake, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        for (Key k : c.keys) in.SetKey(k, true);
        in.SetPadAxis(c.control, c.pad);
        EXPECT_FLOAT_EQ(in.Axis(c.control), c.want);
        // Has to reset the pad as well as the keys, since some cases use only the pad.
        in.ReleaseAll();
        EXPECT_EQ(in.Axis(c.control), 0);
    }
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST(KeyBindings, RebindingAKeyMovesItsControlAndNothingElse) {
    Input in;
    KeyBindings b = in.Bindings();
    b.Set(Action::Brake, 0, Key::LeftShift);
    // Slot 1 of Forward held W, so setting it replaces W, while the up arrow in slot 0 stays.
    b.Set(Action::Forward, 1, Key::I);  // W is free now
    in.SetBindings(b);
    struct Case {
        const char* what;
        Key key;
        Control control;
        float want;
    };
    const Case cases[] = {
        {"the new brake key brakes", Key::LeftShift, Control::Brake, 1},
        {"the old one does nothing", Key::Space, Control::Brake, 0},
        {"the other forward key drives", Key::I, Control::Throttle, 1},
        {"the up arrow still drives", Key::Up, Control::Throttle, 1},
        {"W, now unbound, drives no more", Key::W, Control::Throttle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the keys of earlier cases would still be down: LeftShift from the first
        // would make the brake read 1 in the second. The bindings are not reset by it.
        in.ReleaseAll();
        in.SetKey(c.key, true);
        EXPECT_FLOAT_EQ(in.Axis(c.control), c.want);
    }
}

TEST(KeyBindings, AKeyStandsInOneSlotOnly) {
    const KeyBindings b = KeyBindings::Defaults();
    // Conflict names the action and slot that already hold the key. Slots count from 0, so W is
    // the second key of Forward.
    const auto taken = b.Conflict(Action::Brake, 0, Key::W);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->action, Action::Forward);
    EXPECT_EQ(taken->slot, 1);
    EXPECT_FALSE(b.Conflict(Action::Brake, 0, Key::Space)) << "its own key is no conflict";
    EXPECT_TRUE(b.Conflict(Action::Brake, 1, Key::Space)) << "nor may one action hold a key twice";
    EXPECT_FALSE(b.Conflict(Action::Brake, 1, Key::LeftShift));
    EXPECT_FALSE(b.Get(Action::Brake, 1)) << "the second slot of brake starts empty";
    // A slot number past the last one gives an empty result, not an error.
    EXPECT_FALSE(b.Get(Action::Brake, 2)) << "there is no third slot";
}

TEST(KeyBindings, PauseFollowsItsKeyAndThePadsButtonWhateverTheKeys) {
    Input in;
    in.SetKey(Key::Escape, true);
    EXPECT_TRUE(in.ActionHeld(Action::Pause));
    KeyBindings b = in.Bindings();
    b.Set(Action::Pause, 0, Key::P);
    b.Set(Action::Brake, 1, Key::Escape);
    in.SetBindings(b);
    EXPECT_FALSE(in.ActionHeld(Action::Pause)) << "Escape brakes now";
    // Escape has been held since before the rebinding and now counts for Brake, so held keys are
    // stored as keys and translated through the bindings when they are read.
    EXPECT_FLOAT_EQ(in.Axis(Control::Brake), 1);
    in.ReleaseAll();
    // The pad's pause button does not go through the key bindings, so it works although Pause has
    // moved to P, and it does not brake.
    in.SetPadPause(true);
    EXPECT_TRUE(in.ActionHeld(Action::Pause)) << "the pad keeps its layout";
    EXPECT_FLOAT_EQ(in.Axis(Control::Brake), 0);
    // Clears the pad's pause button too; otherwise the last check would still find Pause held.
    in.ReleaseAll();
    EXPECT_FALSE(in.ActionHeld(Action::Pause));
}

}  // namespace
}  // namespace hr
