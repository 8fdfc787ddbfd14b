// When another program holds the save, or the save is damaged, the player still sees their real
// progress: the store waits a moment for a reader, shows what the file holds while it cannot be
// opened and saves the session's changes once it can, and carries what can still be read from a
// damaged file into the fresh one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/FallbackStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Lines(const LogCapture& log, LogLevel level) {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Another program with the save open, as the sqlite3 shell or a backup tool would have it: a
// plain connection inside a read transaction, so the file is shared and cannot be held alone.
class Reader {
  public:
    explicit Reader(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        Exec("BEGIN");
        Exec("SELECT count(*) FROM progress");
    }
    ~Reader() { Close(); }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    void Close() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

void MakeStore(const std::string& path, const std::vector<std::pair<std::string, int>>& values) {
    Log::SetStderr(false);
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    for (const auto& [k, v] : values) store->SetInt(k, v);
}

TEST(StoreWhileHeld, AReaderThatLetsGoSoonIsWaitedFor) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path, {{"coin", 500}});
    Reader reader(path);
    std::thread letGo([&] {
        std::this_thread::sleep_for(300ms);
        reader.Close();
    });
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    auto store = SqliteStore::Open(path);
    const auto waited = std::chrono::steady_clock::now() - start;
    letGo.join();
    ASSERT_NE(store, nullptr) << "the open should wait out a reader of a moment";
    EXPECT_GE(waited, 250ms);
    EXPECT_EQ(store->GetInt("coin", 200), 500);
    EXPECT_TRUE(Lines(log, LogLevel::Error).empty());
}

// A reader that stays: the real progress is shown, the session's changes wait in memory and are
// saved once the file can be had, except where the other program changed a value itself.
TEST(StoreWhileHeld, AFileHeldByAnotherProgramShowsItsProgressAndSavesOnceFree) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path, {{"coin", 500}, {"level", 3}, {"tut1", 1}});
    auto reader = std::make_unique<Reader>(path);

    LogCapture log;
    std::unique_ptr<KeyValueStore> store = OpenStoreOrMemory(path, {.busyTimeoutMs = 50, .retryEvery = 0ms});
    auto* fallback = dynamic_cast<FallbackStore*>(store.get());
    ASSERT_NE(fallback, nullptr);
    const auto errors = Lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in use by another program"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("progress will not be saved"), std::string::npos) << errors[0];
    EXPECT_TRUE(AnyContains(Lines(log, LogLevel::Info), "showing the 3 values read from " + path));

    EXPECT_EQ(store->GetInt("coin", 200), 500) << "the real progress, not a fresh install's";
    EXPECT_EQ(store->GetInt("level", 0), 3);
    store->SetInt("coin", 650);
    store->SetInt("level", 4);
    store->DeleteKey("tut1");
    store->SetInt("tut2", 1);
    EXPECT_FALSE(fallback->Reopened()) << "tried again, but the reader is still there";
    // Meanwhile the other program changes one of those values itself.
    reader->Exec("COMMIT");
    reader->Exec("UPDATE progress SET value = 9 WHERE key = 'level'");
    reader.reset();

    EXPECT_EQ(store->GetInt("coin", 200), 650);
    EXPECT_TRUE(fallback->Reopened());
    EXPECT_TRUE(AnyContains(Lines(log, LogLevel::Info),
                            "can be opened again; saved the 3 values changed "
                            "meanwhile; kept the file's own 1 value that another "
                            "program changed"));
    EXPECT_EQ(store->GetInt("level", 0), 9);
    store->SetInt("coin", 700);
    EXPECT_EQ(Lines(log, LogLevel::Error).size(), 1u) << "the tries that failed said nothing more";
    store.reset();

    auto reopened = SqliteStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("coin", 200), 700);
    EXPECT_EQ(reopened->GetInt("level", 0), 9);
    EXPECT_FALSE(reopened->HasKey("tut1"));
    EXPECT_EQ(reopened->GetInt("tut2", 0), 1);
}

// Another copy of the game holds the file alone: nothing can be read, so the session starts from
// the defaults, and once the file is free what it holds is what counts.
TEST(StoreWhileHeld, AFileNothingCanBeReadFromIsNotOverwrittenLater) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    auto first = SqliteStore::Open(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("coin", 800);

    LogCapture log;
    std::unique_ptr<KeyValueStore> second = OpenStoreOrMemory(path, {.busyTimeoutMs = 0, .retryEvery = 0ms});
    ASSERT_NE(dynamic_cast<FallbackStore*>(second.get()), nullptr);
    EXPECT_TRUE(AnyContains(Lines(log, LogLevel::Info), "nothing could be read from " + path));
    EXPECT_EQ(second->GetInt("coin", 200), 200);
    second->SetInt("coin", 250);
    first->SetInt("coin", 900);
    first.reset();

    EXPECT_EQ(second->GetInt("coin", 200), 900) << "the first copy's coins stand";
    EXPECT_TRUE(AnyContains(Lines(log, LogLevel::Info), "what changed meanwhile (1 value) was not saved"));
}

// A batch lands on one store whole: a file that frees up in the middle of it is taken after it.
TEST(StoreWhileHeld, ABatchIsNotSplitBetweenMemoryAndTheFile) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path, {{"coin", 500}});
    auto reader = std::make_unique<Reader>(path);
    LogCapture log;
    std::unique_ptr<KeyValueStore> store = OpenStoreOrMemory(path, {.busyTimeoutMs = 0, .retryEvery = 0ms});
    auto* fallback = dynamic_cast<FallbackStore*>(store.get());
    ASSERT_NE(fallback, nullptr);
    {
        StoreBatch batch(*store);
        store->SetInt("coin", 100);
        reader.reset();
        store->SetInt("truck3", 1);
        EXPECT_FALSE(fallback->Reopened());
    }
    EXPECT_EQ(store->GetInt("truck3", 0), 1);
    EXPECT_TRUE(fallback->Reopened());
    store.reset();
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("coin", 200), 100);
    EXPECT_EQ(reopened->GetInt("truck3", 0), 1);
}

// A real store of 400 rows over several pages, closed so all of it is in the main file.
std::string StoreBytes(const test::TempDir& dir) {
    const std::string path = dir / "source.db";
    {
        auto store = SqliteStore::Open(path);
        for (int i = 0; i < 400; ++i)
            store->SetInt("levelselect" + std::to_string(i) + std::string(40, 'x'), i);
    }
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

TEST(DamagedStore, WhatCanStillBeReadIsCarriedIntoTheFreshStore) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    std::string bytes = StoreBytes(dir);
    std::mt19937 rng(7);
    for (std::size_t i = 4096 * 7; i < 4096 * 8; ++i) bytes[i] = static_cast<char>(rng());
    WriteBytes(path, bytes);

    LogCapture log;
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    auto key = [](int i) { return "levelselect" + std::to_string(i) + std::string(40, 'x'); };
    int carried = 0, firstLost = -1, lastLost = -1;
    for (int i = 0; i < 400; ++i) {
        if (!store->HasKey(key(i))) {
            if (firstLost < 0) firstLost = i;
            lastLost = i;
            continue;
        }
        ++carried;
        EXPECT_EQ(store->GetInt(key(i), -1), i);
    }
    // One page of rows is lost; the rows on both sides of it are not.
    EXPECT_GT(carried, 300);
    EXPECT_LT(carried, 400);
    EXPECT_GT(firstLost, 0) << "rows before the damaged page";
    EXPECT_LT(lastLost, 399) << "rows behind it, reached by reading backwards";
    const auto errors = Lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("started a fresh store with the " + std::to_string(carried) +
                             " values that could still be read from it"),
              std::string::npos)
        << errors[0];
    store.reset();
    EXPECT_EQ(SqliteStore::Open(path)->GetInt(key(399), -1), 399) << "the carried values are saved";
}

// A kill between moving a damaged file's log aside and moving the file: the log waits beside the
// name the file was going to, and the next start finishes the move before anything opens the
// file, so the log is never replayed into a file it does not belong to.
TEST(DamagedStore, AMoveAsideCutShortIsFinishedAtTheNextStart) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    const std::string target = path + ".corrupt-20240102-030405";
    {
        // The values live in the log only: the copies are taken while the store is open.
        auto store = SqliteStore::Open(dir / "source.db");
        for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i);
        WriteBytes(path, ReadBytes(dir / "source.db"));
        WriteBytes(target + "-wal", ReadBytes(dir / "source.db-wal"));
    }
    const std::string main = ReadBytes(path), wal = ReadBytes(target + "-wal");

    LogCapture log;
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(ReadBytes(target), main) << "the file joined its log";
    EXPECT_EQ(ReadBytes(target + "-wal"), wal) << "and the log was left as it was";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i), -1), i);
    const auto errors = Lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("finished moving the damaged " + path + " aside to " + target),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("with the 20 values"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace hr
