#pragma once
// The progress store on disk: one SQLite table in write-ahead-log mode. Every SetInt is one
// upsert that is in the log before it returns, so a killed process loses nothing it was told
// was saved. A file that is not a readable store is moved aside and a fresh one started. The
// file is held locked while open: one store per file, on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

class SqliteStore final : public KeyValueStore {
  public:
    /// Opens or creates the store at `path`, creating its parent directories. A damaged or
    /// foreign file is moved to `<path>.corrupt-YYYYMMDD-HHMMSS` first. Returns nullptr, after
    /// logging one error, when no store can be opened there at all (also when another store,
    /// in this process or another, has the file open).
    static std::unique_ptr<SqliteStore> Open(const std::string& path);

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

/// The store the app runs on: the file store at `path`, or (after its error was logged) a
/// memory store for this session when none can be opened. An empty path means memory only.
std::unique_ptr<KeyValueStore> OpenStoreOrMemory(const std::string& path);

}  // namespace hr
