/*
 * Runs the scene manager against a small build written to a temporary folder: a list of scene
 * names in build.json and one JSON file per scene. Tests load a first scene at once, request
 * another one asynchronously, then step frames and look at which scene is active. The journal
 * shows what happened to the old scene's objects, and the captured log shows why a load was
 * refused or failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

class Scenes : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test programs running at the same time out of each
    // other's files.
    Scenes() : dir(fs::temp_directory_path() / ("hr-scenes-" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "scenes");
        Probe::Register(engine.registry);
        // The journal is shared by the whole process, so entries from earlier tests must go before
        // this one searches it.
        Journal().clear();
        Write("First", R"({"objects":[{"name":"One","components":[{"type":"Probe"}]},
                                      {"name":"Keeper","persistent":true,"components":[{"type":"Probe"}]}]})");
        Write("Second", R"({"objects":[{"name":"Two","components":[{"type":"Probe"}]}]})");
        // Listed in the build but with an unknown component type, so the request is accepted and
        // the load itself fails.
        Write("Broken", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
        std::ofstream(dir / "build.json") << R"({"scenes":["First","Second","Broken"]})";
        // Comes last because the folder and build.json must exist by then.
        EXPECT_TRUE(engine.scenes.Configure(dir.string()));
    }
    ~Scenes() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "scenes" / (name + ".json")) << text;
    }
    Engine engine;
    LogCapture log;
    fs::path dir;
};

TEST_F(Scenes, AHeldLoadWaitsForItsSwitchThenReplacesTheScene) {
    ASSERT_TRUE(engine.scenes.LoadNow("First"));
    auto op = engine.scenes.LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load can finish but the switch waits. Done therefore means
    // ready here, not active.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->IsDone());
    engine.Frame(1.0 / 60);  // loads on a later frame than the request
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine.scenes.Active()->Name(), "First");
    engine.Frames(10);
    EXPECT_EQ(engine.scenes.Active()->Name(), "First");
    op->allowSceneActivation = true;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.scenes.Active()->Name(), "Second");
    // The old scene's objects were disabled and destroyed; the persistent one lives on.
    const auto disable = std::find(Journal().begin(), Journal().end(), "One:disable");
    const auto destroy = std::find(Journal().begin(), Journal().end(), "One:destroy");
    ASSERT_NE(destroy, Journal().end());
    // If the disable entry were missing, its iterator would be end() and this comparison would
    // fail too.
    EXPECT_LT(disable, destroy);
    EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "Keeper:disable"), Journal().end());
    EXPECT_TRUE(engine.scenes.Find("/Keeper"));
    EXPECT_TRUE(engine.scenes.Find("/Two"));
}

TEST_F(Scenes, ANameNotInTheBuildIsRefusedAtOnce) {
    ASSERT_TRUE(engine.scenes.LoadNow("First"));
    // A name outside the build gives a null operation right away, so a caller must check the
    // result before using it.
    EXPECT_EQ(engine.scenes.LoadSceneAsync("Gameplay"), nullptr);
    EXPECT_TRUE(log.Contains("scene 'Gameplay' is not in the build; load refused"));
    engine.Frames(3);
    EXPECT_EQ(engine.scenes.Active()->Name(), "First");
}

TEST_F(Scenes, ASceneWithErrorsFailsToLoadAndTheCurrentOneStays) {
    ASSERT_TRUE(engine.scenes.LoadNow("First"));
    auto op = engine.scenes.LoadSceneAsync("Broken");
    engine.Frames(3);
    // The operation ends as failed instead of staying pending, and First remains the active scene.
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(engine.scenes.Active()->Name(), "First");
    EXPECT_TRUE(log.Contains("Broken.json: error: /X: Nope: unknown component type"));
}

}  // namespace
}  // namespace hr::test
