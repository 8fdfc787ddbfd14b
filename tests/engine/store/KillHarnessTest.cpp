// The kill harness: a child process plays the game's part, writing through the real store
// (coins and a truck's flag in one batch, the level, a tutorial flag set and cleared) and telling
// us each write that finished; we kill it at a random moment, again and again on the same file.
// After every kill the file must pass SQLite's integrity check, open without complaint, and hold
// every acknowledged write, with the batch's two keys always together. 200 kills here;
// `./run soak` runs 1000 (HR_KILL_TRIALS). Each run prints its seed; HR_KILL_SEED repeats it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/TempDir.h"

namespace hr {
namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The child's loop, from the coins the file holds: round i writes coin = truck = i in one batch,
// then level = i, then tut = i (cleared every seventh round), and acknowledges i.
[[noreturn]] void WriteUntilKilled(const std::string& path, int acks) {
    Log::SetStderr(false);
    auto store = SqliteStore::Open(path);
    if (!store) _exit(3);
    for (int i = store->GetInt("coin", 0) + 1;; ++i) {
        {
            StoreBatch batch(*store);
            store->SetInt("coin", i);
            store->SetInt("truck3", i);
        }
        store->SetInt("level", i);
        if (i % 7 == 0)
            store->DeleteKey("tut1");
        else
            store->SetInt("tut1", i);
        if (write(acks, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// What a tutorial flag holds after round `round` wrote it: nothing on every seventh.
int TutAfter(int round) {
    return round % 7 == 0 ? -1 : round;
}

// The keys as a kill left them (absent: level 0, tut1 -1).
struct Saved {
    int coin = 0, level = 0, tut = -1;
};

// Whether `now` is what a child started on `before` may leave: its writes land in order, so the
// file holds every round before the last one it reached, and of that one the batch, then
// perhaps the level, then perhaps the flag. What the last round has not written yet still
// holds the round before's value, which is `before`'s own for a child killed in its first round.
bool Follows(const Saved& before, const Saved& now) {
    if (now.coin == before.coin) return now.level == before.level && now.tut == before.tut;
    if (now.coin < before.coin) return false;
    const bool firstRound = now.coin == before.coin + 1;
    const int levelBefore = firstRound ? before.level : now.coin - 1;
    const int tutBefore = firstRound ? before.tut : TutAfter(now.coin - 1);
    if (now.level == now.coin) return now.tut == TutAfter(now.coin) || now.tut == tutBefore;
    return now.level == levelBefore && now.tut == tutBefore;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // As the store opens it: alone, and without folding the log into the file on close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result.empty() ? std::string("cannot be read") : result;
}

TEST(KillHarness, EveryAcknowledgedWriteSurvivesKillsAtRandomMoments) {
    const int trials = EnvInt("HR_KILL_TRIALS", 200);
    const unsigned seed =
        static_cast<unsigned>(EnvInt("HR_KILL_SEED", static_cast<int>(std::random_device{}())));
    SCOPED_TRACE("HR_KILL_SEED=" + std::to_string(seed));
    std::printf("kill harness: HR_KILL_SEED=%u repeats this run\n", seed);
    std::fflush(stdout);  // in sight even if the run never ends
    std::mt19937 rng(seed);
    // From before the store is open to some hundreds of writes in.
    std::uniform_int_distribution<int> delayUs(0, 25'000);

    test::TempDir dir;
    const std::string path = dir / "progress.db";
    Saved before;  // what the file held after the last kill
    int writing = 0, betweenKeys = 0, beforeTheFile = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1));
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            WriteUntilKilled(path, acks[1]);
        }
        close(acks[1]);
        // Three kills in four wait for the first acknowledged write, so that they land among
        // the writes however slow a loaded machine is to start the child; the rest may also
        // catch it opening the file.
        int last = before.coin, i = 0;
        if (trial % 4 != 0 && read(acks[0], &i, sizeof i) == sizeof i) last = i;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        while (read(acks[0], &i, sizeof i) == sizeof i) last = i;
        close(acks[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended otherwise: " << status;

        // A kill before the store had made its file loses nothing, as long as nothing was
        // acknowledged yet; once a write was, the file must be there.
        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(last, 0) << "the file is gone after acknowledged writes";
            ++beforeTheFile;
            continue;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok");
        LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        const Saved now{store->GetInt("coin", 0), store->GetInt("level", 0), store->GetInt("tut1", -1)};
        // One round may have gone further than its acknowledgement, never less far.
        ASSERT_TRUE(now.coin == last || now.coin == last + 1)
            << "coin " << now.coin << ", last acknowledged " << last;
        ASSERT_EQ(store->GetInt("truck3", 0), now.coin) << "the batch's keys landed apart";
        ASSERT_TRUE(Follows(before, now)) << "level " << now.level << ", tut1 " << now.tut << " after coin "
                                          << now.coin << "; the kill before left coin " << before.coin
                                          << ", level " << before.level << ", tut1 " << before.tut;
        writing += last > before.coin;
        betweenKeys += now.level != now.coin;
        before = now;
    }
    // The kills must have caught the child at work, not only while it was opening the file:
    // every kill that waited for the first acknowledgement (three in four) came among the writes.
    EXPECT_GE(writing, trials * 3 / 4) << "kills during the writes";
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("kills_between_batch_and_level", betweenKeys);
    std::printf(
        "%d kills, %d of them among the writes, %d between a batch and the next write, "
        "%d before the file existed; %d rounds written\n",
        trials, writing, betweenKeys, beforeTheFile, before.coin);
}

}  // namespace
}  // namespace hr
