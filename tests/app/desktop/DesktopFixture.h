#pragma once
// An engine with the widget, media and minimap components registered, scenes loaded from
// text, and golden-picture comparison for what the presenter draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Platform.h"

namespace hr {

inline const std::string kFixtureContent = HR_TESTS_DIR "/app/desktop/fixture";

class DesktopFixture : public ::testing::Test {
  protected:
    DesktopFixture();
    ~DesktopFixture() override;

    /// Loads `text` as the live scene; a failure is reported with every load error.
    void Load(const std::string& text);
    SceneObject& Obj(const char* path) { return *engine.scenes.Find(path); }

    LogCapture log;
    Engine engine;
};

/// Compares the picture with tests/app/desktop/golden/NAME.png, allowing small differences
/// (font smoothing, rounding). HR_UPDATE_GOLDENS=1 rewrites the golden instead.
void ExpectMatchesGolden(const Offscreen& picture, const std::string& name);

/// Pixels count as the same when no channel differs by more than this.
inline constexpr int kChannelTolerance = 40;

}  // namespace hr
