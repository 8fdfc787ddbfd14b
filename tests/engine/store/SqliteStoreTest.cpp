// The file store's own promises: progress survives a killed process and a reopen, a bad file is
// moved aside with one clear error, and a store that cannot be opened leaves the game running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/FallbackStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so all bytes are in the file before a caller opens
// it.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The same seed gives the same bytes again, so a test can rebuild what it wrote instead of keeping
// it.
std::string Garbage(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs SQL on a file directly, as another program would.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the assertion can return, so failed SQL does not leave the file open.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A real store with enough rows to span several pages, closed so all of it is in the main file.
std::string WrittenStoreBytes(const test::TempDir& dir) {
    const std::string path = dir / "source.db";
    {
        // The inner scope closes the store before the bytes are read. The source file stays in the
        // folder, so a caller that looks at the folder afterwards has to remove it.
        auto store = SqliteStore::Open(path);
        for (int i = 0; i < 400; ++i)
            store->SetInt("levelselect" + std::to_string(i) + std::string(40, 'x'), i);
    }
    return ReadFile(path);
}

// "progress.db.corrupt-YYYYMMDD-HHMMSS", with "-N" when that second was taken already.
bool IsMovedAsideName(const std::string& name) {
    const std::string prefix = "progress.db.corrupt-";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // Checks the length before it looks at a character, so a short name gives false instead of a
    // read past the end.
    auto digits = [&](std::size_t from, std::size_t n) {
        if (rest.size() < from + n) return false;
        for (std::size_t i = from; i < from + n; ++i)
            if (rest[i] < '0' || rest[i] > '9') return false;
        return true;
    };
    // The stamp is 8 digits, a dash and 6 digits, 15 characters in all: "20240102-030405" passes
    // here and returns true on the next line.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    // "20240102-030405-2" passes, as everything from position 16 on is a digit.
    // "20240102-030405-wal" fails on the 'w', so a log moved along with its file is not counted as
    // another moved file.
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

std::vector<std::string> MovedAside(const test::TempDir& dir) {
    // Directory order is unspecified, so callers with more than one match have to sort before they
    // compare.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (IsMovedAsideName(e.path().filename().string())) out.push_back(e.path().string());
    return out;
}

TEST(SqliteStore, ReopenKeepsValuesAndDeletions) {
    LogCapture log;
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    {
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("coin", -350);
        store->SetInt("quality", 2);
        store->SetInt("truck3", 1);
        store->SetInt("levelselect10", 1);
        store->DeleteKey("truck3");
    }
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coin", 200), -350);
    EXPECT_EQ(store->GetInt("quality", -1), 2);
    EXPECT_EQ(store->GetInt("levelselect10", 0), 1);
    EXPECT_FALSE(store->HasKey("truck3"));
    EXPECT_TRUE(Errors(log).empty());
}

// A batch's writes land together: a process killed inside one leaves none of them, and a
// finished batch is all there after a kill. Nested batches commit with the outermost.
TEST(SqliteStore, BatchLandsWholeOrNotAtAll) {
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "killed after the batch" : "killed inside the batch");
        test::TempDir dir;
        const std::string path = dir / "progress.db";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never return into gtest, or it would run the remaining tests a second
        // time. Each way out of this block is a signal or _exit.
        if (child == 0) {
            Log::SetStderr(false);
            auto store = SqliteStore::Open(path);
            // An exit code instead of a signal makes the parent's WIFSIGNALED check fail, so a
            // child that could not open the store is not taken for a killed one.
            if (!store) _exit(3);
            store->SetInt("coin", 500);
            {
                StoreBatch outer(*store);
                store->SetInt("coin", 100);
                {
                    StoreBatch inner(*store);
                    store->SetInt("truck3", 1);
                }
                // The inner batch has already ended here while the outer one is open. If the inner
                // one committed by itself, the parent would find coin 100 and truck3 1 instead of
                // 500 and nothing.
                if (!finish) raise(SIGKILL);
            }
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
        LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("coin", -1), finish ? 100 : 500);
        EXPECT_EQ(store->GetInt("truck3", 0), finish ? 1 : 0);
        EXPECT_TRUE(Errors(log).empty());
    }
}

TEST(SqliteStore, OpenCreatesMissingFolders) {
    LogCapture log;
    test::TempDir dir;
    const std::string path = dir / "a/b/haulroad/progress.db";
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coin", 1);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(Errors(log).empty());
}

// Every write the child was told had finished must be there after SIGKILL; the child either
// kills itself straight after its last SetInt or is killed by us in the middle of its writes.
TEST(SqliteStore, AcknowledgedWritesSurviveSigkill) {
    enum class Kill { SelfAfterLastWrite, ByParentMidStream };
    constexpr int kKeys = 50;
    for (Kill kill : {Kill::SelfAfterLastWrite, Kill::ByParentMidStream}) {
        SCOPED_TRACE(kill == Kill::SelfAfterLastWrite ? "self after last write" : "by parent mid-stream");
        test::TempDir dir;
        const std::string path = dir / "progress.db";
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            Log::SetStderr(false);
            auto store = SqliteStore::Open(path);
            if (!store) _exit(3);
            store->SetInt("gone", 1);
            // With 700 writes the child ends itself at i = 699. The million is only a bound the
            // parent's kill should come well before; running out of it reaches _exit(5), which the
            // parent reports as a failure.
            const int writes = kill == Kill::SelfAfterLastWrite ? 700 : 1'000'000;
            for (int i = 0; i < writes; ++i) {
                if (kill == Kill::SelfAfterLastWrite && i == writes - 1) {
                    // The last delete and the last write are followed directly by the kill, with
                    // no acknowledgement and no orderly close that could save them later.
                    store->DeleteKey("gone");
                    store->SetInt("k" + std::to_string(i % kKeys), i);
                    raise(SIGKILL);
                }
                store->SetInt("k" + std::to_string(i % kKeys), i);
                // An int is far below the pipe's atomic write size, so the parent reads whole
                // numbers and never half of one.
                if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(5);
        }
        // The parent has to drop its own copy of the write end. While it is open, read would wait
        // for more after the child's death instead of reporting the end.
        close(acks[1]);
        int last = -1, got = 0, i = 0;
        while (read(acks[0], &i, sizeof i) == sizeof i) {
            last = i;
            // The 300th acknowledgement carries i = 299, hence the lower bound on last further
            // down. The loop keeps reading after the kill to collect acknowledgements still in the
            // pipe. The :: is needed because the loop variable hides the function.
            if (kill == Kill::ByParentMidStream && ++got == 300) ::kill(child, SIGKILL);
        }
        close(acks[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        ASSERT_GE(last, 299);
        // Checked before the store is opened again, since opening may change the log. A log with
        // content shows that the kill left no time for a clean close.
        EXPECT_GT(fs::file_size(path + "-wal"), 0u) << "the values should be coming back from the log";

        LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        if (kill == Kill::SelfAfterLastWrite) {
            // The pipe ended at 698, so this makes last 699.
            ++last;  // its final write had returned before the kill, though never acknowledged by pipe
            EXPECT_FALSE(store->HasKey("gone"));
        }
        for (int k = 0; k < kKeys; ++k) {
            // The largest number up to last that was written to key k. With last = 699, k0 gives
            // 699 - 49 = 650 and k49 gives 699. With last = 300, k1 gives 251, and one more
            // unacknowledged write, i = 301, would make it read 251 + 50. As last is at least 299,
            // every key has been written by then.
            const int acked = last - ((last - k) % kKeys + kKeys) % kKeys;
            const std::int32_t v = store->GetInt("k" + std::to_string(k), -1);
            // One write may have finished after the last acknowledgement: then it is the next one.
            EXPECT_TRUE(v == acked || (kill == Kill::ByParentMidStream && v == acked + kKeys))
                << "k" << k << " read " << v << ", last acknowledged " << acked;
        }
        EXPECT_TRUE(Errors(log).empty());
    }
}

// One way to spoil a save. make has to leave its file at path, and gets the folder as well so that
// it can build a real store there to cut up.
struct BadFile {
    const char* name;
    std::function<void(const test::TempDir&, const std::string& path)> make;
};

TEST(SqliteStore, FileThatIsNotAStoreIsMovedAsideWithOneError) {
    const std::vector<BadFile> cases = {
        {"garbage bytes with journal companions",
         [](const test::TempDir&, const std::string& p) {
             WriteFile(p, Garbage(8192, 1));
             WriteFile(p + "-wal", Garbage(4096, 2));
             WriteFile(p + "-shm", Garbage(4096, 3));
         }},
        {"a text file",
         [](const test::TempDir&, const std::string& p) { WriteFile(p, "coin=200\nsound=0\n"); }},
        {"database header over garbage",
         [](const test::TempDir&, const std::string& p) {
             // The explicit length of 16 keeps the closing NUL, which belongs to SQLite's file
             // signature and which the constructor without a length would drop. The file thus
             // looks like a database until its next bytes are read.
             WriteFile(p, std::string("SQLite format 3\0", 16) + Garbage(8192 - 16, 4));
         }},
        {"cut inside the header",
         [](const test::TempDir& d, const std::string& p) {
             // SQLite's header is 100 bytes long, so 60 bytes hold the signature but not the whole
             // header.
             WriteFile(p, WrittenStoreBytes(d).substr(0, 60));
         }},
        {"truncated to half",
         [](const test::TempDir& d, const std::string& p) {
             std::string bytes = WrittenStoreBytes(d);
             WriteFile(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"truncated off a page boundary",
         [](const test::TempDir& d, const std::string& p) {
             std::string bytes = WrittenStoreBytes(d);
             // 1500 is less than one 4096-byte page, so the file ends in the middle of its last
             // page.
             WriteFile(p, bytes.substr(0, bytes.size() - 1500));
         }},
        {"a damaged page",
         [](const test::TempDir& d, const std::string& p) {
             std::string bytes = WrittenStoreBytes(d);
             // Overwrites the third page only. The first, with the header and the schema, stays
             // intact, so the damage does not show from the start of the file.
             bytes.replace(4096 * 2, 4096, Garbage(4096, 5));
             WriteFile(p, bytes);
         }},
        {"another program's database",
         [](const test::TempDir&, const std::string& p) {
             // A sound database that opens without an SQLite error. It has to be turned away for
             // lacking the progress table.
             RawSql(p,
                    "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES (1, "
                    "'a');");
         }},
        {"a progress table of another shape",
         [](const test::TempDir&, const std::string& p) {
             // The table name fits but the columns do not. The text value must not be carried over
             // either: coin is expected to read its default below, and the error to say that
             // nothing could be read.
             RawSql(p,
                    "CREATE TABLE progress (key TEXT, value TEXT); INSERT INTO progress VALUES ('coin', "
                    "'lots');");
         }},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir / "progress.db";
        c.make(dir, path);
        // Clears what WrittenStoreBytes left behind. For the cases that never made it, remove just
        // returns false.
        fs::remove(dir / "source.db");
        // Both files are read before the open, as afterwards the path belongs to the fresh store
        // and there would be nothing to compare the moved files with.
        const std::string original = ReadFile(path);
        const std::optional<std::string> wal =
            fs::exists(path + "-wal") ? std::optional(ReadFile(path + "-wal")) : std::nullopt;

        LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);

        std::vector<std::string> moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadFile(moved[0]), original)
            << "the moved-aside file must be the player's file, untouched";
        if (wal) {
            EXPECT_EQ(ReadFile(moved[0] + "-wal"), *wal) << "its log goes with it";
            // The fresh store may have a log of its own under this name, so its existence alone is
            // no failure. Only one of the old log's size is.
            EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") == wal->size());
        }
        std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(moved[0]), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line: " << errors[0];

        EXPECT_EQ(store->GetInt("coin", 200), 200);
        // What could still be read from the damaged file comes along, each value as it was.
        int carried = 0;
        // Tries every key WrittenStoreBytes writes. The files that were not made from it have none
        // of them, so carried stays 0 and the error must say that nothing could be read.
        for (int i = 0; i < 400; ++i) {
            const std::string key = "levelselect" + std::to_string(i) + std::string(40, 'x');
            if (!store->HasKey(key)) continue;
            ++carried;
            EXPECT_EQ(store->GetInt(key, -1), i) << key;
        }
        EXPECT_NE(errors[0].find(carried == 0 ? std::string("nothing in it could be read")
                                              : "with the " + std::to_string(carried) + " values"),
                  std::string::npos)
            << errors[0];
        store->SetInt("coin", 75);
        // The old store has to go first. In a plain assignment the new Open would run while the
        // old store still held the file, and would be refused as in use.
        store.reset();
        store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("coin", 200), 75);
        EXPECT_EQ(Errors(log).size(), 1u) << "the fresh store opens without complaint";
    }
}

TEST(SqliteStore, EmptyFileIsAFreshStore) {
    LogCapture log;
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    // SQLite takes a file of zero bytes for a new database, so there is nothing to move aside or
    // to report.
    WriteFile(path, "");
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coin", 3);
    EXPECT_EQ(store->GetInt("coin", 200), 3);
    EXPECT_TRUE(MovedAside(dir).empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST(SqliteStore, RepeatedDamageKeepsEveryMovedAsideFile) {
    LogCapture log;
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    for (unsigned round = 0; round < 3; ++round) {
        // The round is also the seed, so each file has its own content and a replaced one would be
        // missed below. The rounds can fall within one second, which is when the names need their
        // "-N" ending.
        WriteFile(path, Garbage(4096, round));
        // Removes what the previous round's store may have left, so that each round has only the
        // damaged file to deal with.
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        ASSERT_NE(SqliteStore::Open(path), nullptr);
    }
    std::vector<std::string> moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 3u) << "a later move must not replace an earlier one";
    std::vector<std::string> contents;
    for (const std::string& m : moved) contents.push_back(ReadFile(m));
    // The files come in directory order and not by round, so both lists are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {Garbage(4096, 0), Garbage(4096, 1), Garbage(4096, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
    EXPECT_EQ(Errors(log).size(), 3u);
}

// No store can be had there: one error, and the app carries on with a memory store.
TEST(SqliteStore, UnopenablePathLogsOnceAndFallsBackToMemory) {
    struct Case {
        const char* name;
        std::function<std::string(const test::TempDir&)> path;
    };
    const std::vector<Case> cases = {
        {"a file where a folder should be",
         [](const test::TempDir& d) {
             // A plain file takes the folder's name, so the folder for the save can be neither
             // created nor entered.
             WriteFile(d / "haulroad", "not a folder");
             return d / "haulroad/progress.db";
         }},
        {"a folder where the file should be",
         [](const test::TempDir& d) {
             fs::create_directories(d / "progress.db");
             return d / "progress.db";
         }},
        {"no path at all", [](const test::TempDir&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = c.path(dir);
        LogCapture log;
        EXPECT_EQ(SqliteStore::Open(path), nullptr);
        std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("progress will not be saved"), std::string::npos) << errors[0];
        if (!path.empty()) {
            EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        }

        // This opens the path a second time. The errors were copied before it, so what it logs
        // does not disturb the count of one above.
        std::unique_ptr<KeyValueStore> fallback = OpenStoreOrMemory(path);
        // With a path the file is tried again later; with none there is nothing to try.
        if (path.empty())
            ASSERT_NE(dynamic_cast<MemoryStore*>(fallback.get()), nullptr);
        else
            ASSERT_NE(dynamic_cast<FallbackStore*>(fallback.get()), nullptr);
        fallback->SetInt("coin", 10);
        EXPECT_EQ(fallback->GetInt("coin", 200), 10);
        EXPECT_TRUE(MovedAside(dir).empty());
        // True only for the case that put a folder there. It must still be empty: the failed opens
        // may not leave files inside it.
        if (fs::is_directory(dir / "progress.db")) {
            EXPECT_TRUE(fs::is_empty(dir / "progress.db"));
        }
    }
}

TEST(SqliteStore, OpenStoreOrMemoryGivesTheFileStoreWhenItOpens) {
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store = OpenStoreOrMemory(dir / "progress.db");
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
}

// Values another program left in the table that are not 32-bit integers read as the default
// and are reported once, not on every read.
TEST(SqliteStore, ForeignValueReadsAsDefaultAndIsReportedOnce) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"text", "'lots'"},
        {"a fraction", "1.5"},
        {"binary data", "x'00ff'"},
        {"above int32", "2147483648"},
        {"below int32", "-2147483649"},
        {"far above", "9223372036854775807"},
    };
    for (const auto& [what, literal] : cases) {
        SCOPED_TRACE(what);
        test::TempDir dir;
        const std::string path = dir / "progress.db";
        // The temporary store creates the table and is closed at the end of this statement, which
        // frees the file for the raw SQL on the next line.
        SqliteStore::Open(path)->SetInt("level", 4);
        RawSql(path, std::string("INSERT INTO progress VALUES ('coin', ") + literal + ")");

        LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("coin", 200), 200);
        // The second read is the point: it must give the default again without adding to the
        // single error expected below.
        EXPECT_EQ(store->GetInt("coin", 200), 200);
        EXPECT_EQ(store->GetInt("level", 0), 4);
        std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"coin\""), std::string::npos) << errors[0];

        // An ordinary write replaces the foreign value, after which the key reads normally and
        // nothing more is reported.
        store->SetInt("coin", 300);
        EXPECT_EQ(store->GetInt("coin", 200), 300);
        EXPECT_EQ(Errors(log).size(), 1u);
    }
}

// A second store on a file already open would interleave its writes with the first: it is
// refused with one error, the first carries on, and the app falls back to memory.
TEST(SqliteStore, FileInUseIsRefusedAndTheFirstStoreCarriesOn) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    auto first = SqliteStore::Open(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("coin", 500);

    // The capture starts after the first store is open, so the one error counted belongs to the
    // second.
    LogCapture log;
    std::unique_ptr<KeyValueStore> second = OpenStoreOrMemory(path);
    ASSERT_NE(dynamic_cast<FallbackStore*>(second.get()), nullptr);
    std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("in use"), std::string::npos) << errors[0];
    EXPECT_TRUE(MovedAside(dir).empty()) << "a file in use is not damaged";

    first->SetInt("coin", 600);
    EXPECT_EQ(first->GetInt("coin", 200), 600);
    first.reset();
    // The second store still exists here, so this open succeeds only if that store is not holding
    // the file itself.
    EXPECT_EQ(SqliteStore::Open(path)->GetInt("coin", 200), 600);
}

// A write the disk refuses (here: a file-size limit, as a full disk would) is logged, the game
// goes on, and writes land again once there is room.
TEST(SqliteStore, FailedWriteIsLoggedAndTheStoreCarriesOn) {
    test::TempDir dir;
    const std::string path = dir / "progress.db";
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coin", 100);

    LogCapture log;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which is
    // what the store would see on a full disk.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // The limit is the log's present size, so a write that would make it grow fails while the file
    // can still be read. Only the soft limit is lowered, which lets the process raise it again
    // afterwards.
    tight.rlim_cur = static_cast<rlim_t>(fs::file_size(path + "-wal"));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store->SetInt("coin", 150);
    store->SetInt("truck2", 1);
    // The value is kept and checked later, because the limit applies to the whole process and
    // should be lifted before gtest has anything to write.
    const std::int32_t during = store->GetInt("coin", 200);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(during, 100) << "a refused write must not read back as saved";
    std::vector<std::string> errors = Errors(log);
    // One error for each refused write, in the order of the writes.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"coin\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"truck2\""), std::string::npos) << errors[1];

    store->SetInt("coin", 175);
    EXPECT_EQ(store->GetInt("coin", 200), 175);
    store.reset();
    store = SqliteStore::Open(path);
    EXPECT_EQ(store->GetInt("coin", 200), 175);
    // The refused write is dropped, not kept for later: once there is room only the new coin value
    // lands.
    EXPECT_FALSE(store->HasKey("truck2"));
    EXPECT_EQ(Errors(log).size(), 2u);
}

// Sets or unsets a variable for one scope and puts back what was there before. No value means
// unset, which differs from set but empty, and the path cases below need both.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied at once, since the pointer from getenv may no longer hold after
        // the setenv that follows.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SqliteStore, DefaultPathFollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // An absolute XDG folder wins, with or without a slash at its end. An empty, unset or relative
    // one gives way to HOME, and with neither the path is empty, which Open refuses.
    const std::vector<Case> cases = {
        {"/data/me", "/home/me", "/data/me/haulroad/progress.db"},
        {"/data/me/", "/home/me", "/data/me/haulroad/progress.db"},
        {"", "/home/me", "/home/me/.local/share/haulroad/progress.db"},
        {std::nullopt, "/home/me", "/home/me/.local/share/haulroad/progress.db"},
        {"relative/data", "/home/me", "/home/me/.local/share/haulroad/progress.db"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
        // Both guards end with each round, so no case sees the variables of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SqliteStore::DefaultPath(), c.expected);
    }
}

}  // namespace
}  // namespace hr
