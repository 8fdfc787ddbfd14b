#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Input.h"

namespace hr {
namespace {

TEST(Input, ControlsAndKeysAreFoundByNameInAnyCase) {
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
        in.ReleaseAll();
        EXPECT_EQ(in.Axis(c.control), 0);
    }
}

}  // namespace
}  // namespace hr
