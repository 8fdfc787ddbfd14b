#pragma once
// The progress store on disk: one SQLite table in write-ahead-log mode. Every SetInt is one
// upsert, committed to the log before it returns: a killed or crashed process loses nothing it
// was told was saved. The log reaches the disk itself at checkpoints (synchronous NORMAL), so a
// power cut or a crash of the whole system may lose the last moments of play, never the file's
// consistency. A file that is not a readable store is moved aside, with what can still be read
// from it carried into a fresh one. The file is held locked while open: one store per file, on
// the main thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

/// How hard to try a store's file.
struct StoreOpenOptions {
    /// How long an open waits for another program (a backup, the sqlite3 shell) to let go of
    /// the file before it gives up: a short while, at start-up only.
    int busyTimeoutMs = 2000;
    /// When the file could not be opened, how often it is tried again during the session.
    std::chrono::milliseconds retryEvery{10'000};
};

class SqliteStore final : public KeyValueStore {
  public:
    /// Opens or creates the store at `path`, creating its parent directories. A damaged or
    /// foreign file is moved to `<path>.corrupt-YYYYMMDD-HHMMSS` first (companions first, so a
    /// kill half-way never leaves a log beside a file it does not belong to; the next open
    /// finishes such a move), and the values that can still be read from a damaged one are
    /// written into the fresh store. Waits up to `busyTimeoutMs` for a file another program
    /// holds. Returns nullptr, after logging one error, when no store can be opened there at
    /// all (also when another store, in this process or another, has the file open).
    static std::unique_ptr<SqliteStore> Open(const std::string& path,
                                             int busyTimeoutMs = StoreOpenOptions{}.busyTimeoutMs);
    /// Open without the logging: what it would log is appended to `messages` (a retry that
    /// fails again has nothing new to say).
    static std::unique_ptr<SqliteStore> Attempt(const std::string& path, int busyTimeoutMs,
                                                std::vector<LogLine>& messages);
    /// Reads the values of the store at `path` without opening it as the store: read-only,
    /// alongside another program that reads it, never waiting. False when they cannot be read
    /// (a writer holds the file, or it is not a store); a missing file holds no values.
    static bool ReadValues(const std::string& path, std::vector<std::pair<std::string, std::int32_t>>& rows);

    /// `$XDG_DATA_HOME/haulroad/progress.db`, else `$HOME/.local/share/haulroad/progress.db`;
    /// empty when neither is set. A relative XDG_DATA_HOME does not count.
    static std::string DefaultPath();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;

    const std::string& Path() const { return path_; }

  protected:
    // One transaction: a kill mid-batch leaves none of its writes, never half of them.
    void BeginBatch() override;
    void CommitBatch() override;

  private:
    SqliteStore(std::string path, sqlite3* db);
    bool Prepare();
    void ReportFailure(const char* what, const std::string& key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Keys whose stored value is not an int32 and were already reported, so a label that reads
    // every frame logs once.
    std::unordered_set<std::string> reportedForeign_;
    // A failing read is logged when it starts failing, not on every frame after.
    bool readFailing_ = false;
};

/// The store the app runs on: the file store at `path`; when it cannot be opened (after its
/// error was logged), a FallbackStore that shows what the file holds, saves nothing and tries
/// the file again now and then. An empty path means memory only.
std::unique_ptr<KeyValueStore> OpenStoreOrMemory(const std::string& path,
                                                 const StoreOpenOptions& options = {});

}  // namespace hr
