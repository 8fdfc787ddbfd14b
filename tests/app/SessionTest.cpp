// A game session is a context of its own: what it starts is its own, and what it leaves
// behind is nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/NotifyingStore.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {
namespace {

// The session is constructed but never started: construction alone makes its context current, and
// its destructor at the inner closing brace brings the outer one back. The checks inside the block
// therefore read the new context, and those after it read the old one.
TEST(GameSessionTest, ItsServicesAreItsOwnAndTheOuterSessionComesBackUntouched) {
    // The 1 here and the 4 below are markers. They differ from the inner session's 4096 and 9, so
    // a value that crossed over in either direction would show in the checks.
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
        EXPECT_NE(ScriptCommands::Current().Find("ads fill"), nullptr) << "started with the session";
        // Writes to a manager made in the inner context. If it reached the outer manager instead,
        // the final check would read 9 rather than 4.
        GameManager::GetOrCreate("the test").currentLevel = 9;
    }
    EXPECT_EQ(Platform::Current().systemMemoryMB, 1);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->currentLevel, 4);
    EXPECT_EQ(ScriptCommands::Current().Find("ads fill"), nullptr);
}

TEST(GameSessionTest, CheckingContentLeavesTheSessionThatAsksAsItWas) {
    const std::vector<LoadError> errors = CheckContent(DefaultContentDir());
    EXPECT_TRUE(errors.empty());
    SessionContext& here = SessionContext::Current();
    // Find gives null for a service the context does not hold, so these lines show that the check
    // left no engine, sandbox or command table behind in the caller's context.
    EXPECT_EQ(here.Find<Engine>(), nullptr);
    EXPECT_EQ(here.Find<sandbox::AdSandbox>(), nullptr);
    EXPECT_EQ(here.Find<ScriptCommands>(), nullptr);
    EXPECT_EQ(GameController::OnAfterConnectTrailer.Count(), 0u);
}

TEST(GameSessionTest, ASecondCopyOnTheSameSaveRefusesToStartAndLeavesTheProgressAlone) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from sharing one save, which
    // would itself set off the refusal tested here.
    const fs::path dir = fs::temp_directory_path() / ("hr_session_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    GameOptions options;
    options.headless = true;
    options.savePath = (dir / "progress.db").string();
    // Capturing has to begin before the second session tries to start, since the refusal is also
    // printed to stderr and checked at the end.
    testing::internal::CaptureStderr();
    {
        GameSession first(options);
        ASSERT_TRUE(first.Start());
        Store::Current().SetInt("coin", 1234);
        {
            // Same options, so the same save path, while `first` still holds it. `second` is gone
            // by its closing brace, so Store::Current() below is the first session's store again.
            GameSession second(options);
            EXPECT_FALSE(second.Start()) << "no made-up progress shown as the player's";
            EXPECT_NE(second.SaveProblem().find("in use by another copy"), std::string::npos)
                << second.SaveProblem();
        }
        EXPECT_EQ(Store::Current().GetInt("coin", 0), 1234) << "the first copy plays on";
        EXPECT_TRUE(first.SaveProblem().empty());
    }
    {
        GameSession again(options);  // once the first copy has gone, the save is free again
        ASSERT_TRUE(again.Start());
        EXPECT_EQ(Store::Current().GetInt("coin", 0), 1234);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("haulroad: Your progress is in use by another copy"), std::string::npos) << said;
    fs::remove_all(dir);
}

// What the browser build relies on: the host's wrapper hears of every write the game was told
// is saved (a batch once, at its end), and the log and analytics go where the host keeps them,
// apart from the save.
TEST(GameSessionTest, AHostsStoreWrapperHearsEveryAcknowledgedWriteAndTracesGoWhereAsked) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hr_wrapped_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could hold a stale log and spoil
    // the existence checks. Start must also cope with the save folder not being there yet.
    fs::remove_all(dir);
    GameOptions options;
    options.headless = true;
    options.savePath = (dir / "save" / "progress.db").string();
    options.traceDir = (dir / "traces").string();
    int written = 0;
    {
        GameSession session(options);
        // Installed before Start, so the store is already wrapped when it becomes current. The
        // wrapper takes ownership of the inner store, and its callback refers to `written`, which
        // is declared outside the block to outlive the session.
        session.SetStoreWrapper([&](std::unique_ptr<KeyValueStore> store) {
            return std::make_unique<NotifyingStore>(std::move(store), [&] { ++written; });
        });
        ASSERT_TRUE(session.Start());
        KeyValueStore& store = Store::Current();
        ASSERT_NE(dynamic_cast<NotifyingStore*>(&store), nullptr);
        const int atStart = written;  // start-up may store a first-run choice
        store.SetInt("coin", 700);
        EXPECT_EQ(written, atStart + 1);
        {
            // Two writes in nested batches count once: the end of the inner batch reports nothing,
            // and the count moves from atStart + 1 to atStart + 2 when the outer one closes.
            StoreBatch batch(store);
            store.SetInt("coin", 200);
            {
                StoreBatch inner(store);
                store.SetInt("truck1", 1);
            }
            EXPECT_EQ(written, atStart + 1) << "nothing is acknowledged before the batch ends";
        }
        EXPECT_EQ(written, atStart + 2);
        { StoreBatch empty(store); }
        EXPECT_EQ(written, atStart + 2) << "a batch that wrote nothing says nothing";
        store.DeleteKey("truck1");
        EXPECT_EQ(written, atStart + 3);
        EXPECT_EQ(store.GetInt("coin", 0), 200);
    }
    EXPECT_TRUE(fs::exists(dir / "traces" / "haulroad.log"));
    EXPECT_FALSE(fs::exists(dir / "save" / "haulroad.log")) << "the save's folder holds the save only";
    EXPECT_FALSE(fs::exists(dir / "save" / "analytics.jsonl"));
    {
        // Opened without a wrapper, so the 200 and the missing truck1 come from what the first
        // session really saved.
        GameSession again(options);
        ASSERT_TRUE(again.Start());
        EXPECT_EQ(Store::Current().GetInt("coin", 0), 200) << "the wrapped store stored";
        EXPECT_FALSE(Store::Current().HasKey("truck1"));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
