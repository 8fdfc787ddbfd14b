#pragma once
// A memory store that remembers how it was written: each committed batch with what it wrote,
// and every write that came outside a batch, in order. Every test's session starts with one
// (TestMain.cpp, Session.h), so a test can say which keys must land together, and a change that
// drops a batch fails it where a plain memory store would not notice.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/Store.h"

namespace hr::test {

class RecordingStore final : public KeyValueStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    std::size_t Size() const { return values_.size(); }

    /// Every SetInt and DeleteKey so far (Forget leaves it), so a test can see that a change
    /// writes each key once.
    std::size_t Writes() const { return writes_; }

    /// What was written since the last Forget, oldest first, one entry per write outside a
    /// batch (`level=4`) or per batch (`{coin=0 truck1=1}`: each key's last value in it, keys
    /// sorted); a deleted key reads `-tut1`. Empty when nothing was written.
    std::string Record() const;
    /// Batches since the last Forget (an empty one counts).
    int Batches() const;
    /// Writes outside any batch since the last Forget.
    int Loose() const;
    /// Starts the record afresh; the values stay.
    void Forget() { record_.clear(); }

  protected:
    void BeginBatch() override;
    void CommitBatch() override;

  private:
    void Note(const std::string& key, std::optional<std::int32_t> value);

    struct Entry {
        bool batch = false;
        std::map<std::string, std::optional<std::int32_t>> writes;  // nullopt: deleted
    };
    std::unordered_map<std::string, std::int32_t> values_;
    std::vector<Entry> record_;
    bool open_ = false;
    std::size_t writes_ = 0;
};

}  // namespace hr::test
