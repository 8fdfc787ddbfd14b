/*
 * Checks the life of the one shared game state: reading it never creates it, the first use that
 * needs it creates the defaults and logs who asked, and an instance already set is used unchanged.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace hr::test {
namespace {

// The instance is global, so it is cleared before and after each test to keep state from leaking
// between them.
class GameState : public ::testing::Test {
  protected:
    GameState() { GameManager::SetInstance(nullptr); }
    ~GameState() override { GameManager::SetInstance(nullptr); }
    LogCapture log;
};

TEST_F(GameState, ReadingTheInstanceNeverCreatesOne) {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameState, FirstUseWithoutTheMainMenuCreatesTheDefaultsOnceAndSaysSo) {
    GameManager& gm = GameManager::GetOrCreate("GameController");
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_EQ(gm.currentLevel, 0);
    EXPECT_EQ(gm.currentPlayer, 0);
    EXPECT_EQ(gm.totalLevels, 10);
    EXPECT_EQ(gm.totalTrucks, 7);
    // A changed value shows that later calls return the same state and do not reset it to the
    // defaults.
    gm.currentLevel = 4;
    EXPECT_EQ(&GameManager::GetOrCreate("GameController"), &gm);
    EXPECT_EQ(GameManager::GetOrCreate().currentLevel, 4);
    EXPECT_EQ(log.Count("game state created on first use by GameController"), 1);
    EXPECT_EQ(log.Count("game state created"), 1);
}

TEST_F(GameState, AnInstanceTheMainMenuMadeIsUsedAsItIsAndNotLogged) {
    auto made = std::make_unique<GameManager>();
    made->currentPlayer = 3;
    // Taken before the move, since the unique_ptr is empty afterwards.
    GameManager* raw = made.get();
    GameManager::SetInstance(std::move(made));
    EXPECT_EQ(&GameManager::GetOrCreate("LevelSelection"), raw);
    EXPECT_EQ(raw->currentPlayer, 3);
    EXPECT_FALSE(log.Contains("game state created"));
}

}  // namespace
}  // namespace hr::test
