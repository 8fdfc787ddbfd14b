#pragma once
// The progress while its file cannot be opened (another program or copy of the game holds it,
// it is read-only, its folder cannot be made): the values read from the file, if they could be,
// kept in memory with the session's changes. Now and then the file is tried again; once it
// opens, each value changed meanwhile is written to it (in one batch) unless the file no longer
// holds what was read at the start, in which case the file's value stands; from then on every
// call goes to the file.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

namespace hr {

class FallbackStore final : public KeyValueStore {
  public:
    /// `values` were read from the file at `path` (`known`: they could be read at all).
    FallbackStore(std::string path, std::vector<std::pair<std::string, std::int32_t>> values, bool known,
                  const StoreOpenOptions& options);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;

    /// True once the file has been opened again.
    bool Reopened() const { return file_ != nullptr; }
    /// Whether what it shows was read from the file (false: the defaults).
    bool ShowsTheFile() const { return known_; }

  protected:
    void BeginBatch() override;
    void CommitBatch() override;

  private:
    using Clock = std::chrono::steady_clock;
    /// The file store when it is open, trying it again when that is due (never inside a batch).
    SqliteStore* File();
    void Merge();

    std::string path_;
    StoreOpenOptions options_;
    MemoryStore values_;                                  // what the session sees until the file opens
    std::unordered_map<std::string, std::int32_t> read_;  // what the file held when it was read
    bool known_;
    std::unordered_set<std::string> changed_;
    std::unique_ptr<SqliteStore> file_;
    Clock::time_point nextTry_;
    bool inBatch_ = false;
    bool batchOnFile_ = false;
};

}  // namespace hr
