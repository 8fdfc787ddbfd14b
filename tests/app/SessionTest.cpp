// A game session is a context of its own: what it starts is its own, and what it leaves
// behind is nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {
namespace {

TEST(GameSessionTest, ItsServicesAreItsOwnAndTheOuterSessionComesBackUntouched) {
    Platform::Current().systemMemoryMB = 1;
    GameManager::SetInstance(std::make_unique<GameManager>());
    GameManager::Instance()->currentLevel = 4;
    {
        GameOptions options;
        options.seed = 11;
        options.headless = true;
        GameSession session(options);
        EXPECT_EQ(&SessionContext::Current(), &session.Context());
        EXPECT_EQ(Platform::Current().systemMemoryMB, 4096) << "a fresh device";
        EXPECT_EQ(GameManager::Instance(), nullptr) << "no game state until the main menu makes one";
        EXPECT_EQ(sandbox::AdSandbox::Current().Seed(), 11u);
        EXPECT_NE(ScriptCommands::Current().Find("ads"), nullptr) << "started with the session";
        GameManager::GetOrCreate("the test").currentLevel = 9;
    }
    EXPECT_EQ(Platform::Current().systemMemoryMB, 1);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->currentLevel, 4);
    EXPECT_EQ(ScriptCommands::Current().Find("ads"), nullptr);
}

TEST(GameSessionTest, CheckingContentLeavesTheSessionThatAsksAsItWas) {
    const std::vector<LoadError> errors = CheckContent(DefaultContentDir());
    EXPECT_TRUE(errors.empty());
    SessionContext& here = SessionContext::Current();
    EXPECT_EQ(here.Find<Engine>(), nullptr);
    EXPECT_EQ(here.Find<sandbox::AdSandbox>(), nullptr);
    EXPECT_EQ(here.Find<ScriptCommands>(), nullptr);
    EXPECT_EQ(GameController::OnAfterConnectTrailer.Count(), 0u);
}

}  // namespace
}  // namespace hr
