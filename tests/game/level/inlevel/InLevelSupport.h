#pragma once
// Shared by the in-level tests: a game session with one of the fixture scenes under
// tests/game/level/inlevel loaded as the game would load it, and frame counting helpers.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "game/core/GameManager.h"
#include "tests/Session.h"

namespace hr::test {

inline constexpr double kFrame = 1.0 / 60;

/// Frames a wait of `seconds` lasts at 60 fps: it ends on the first frame at or after its time.
inline int FramesOf(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60 - 1e-6));
}

/// The fixture scene `scene` (Door, Crane, Repair, Yard) as the live scene, after its first frame.
inline void LoadInLevel(Engine& engine, const std::string& scene, int level = 0) {
    auto gm = std::make_unique<GameManager>();
    gm->currentLevel = level;
    GameManager::SetInstance(std::move(gm));
    ASSERT_TRUE(engine.scenes.Configure(std::string(HR_TESTS_DIR) + "/game/level/inlevel"));
    ASSERT_TRUE(engine.scenes.LoadNow(scene));
    engine.Frame(kFrame);
}

/// Runs frames until `done` holds, at most `limit`; returns how many ran (limit + 1: never).
inline int FramesUntil(Engine& engine, const std::function<bool()>& done, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
        engine.Frame(kFrame);
        if (done()) return n;
    }
    return limit + 1;
}

/// A test-only component that counts the raises it is subscribed to.
class Counter : public Component {
  public:
    static void Register(Registry& r) { r.Component<Counter>("Counter").Operation("Count", &Counter::Count); }
    void Count() { ++count; }
    int count = 0;
};

}  // namespace hr::test
