#pragma once
// A store that says when a write has been acknowledged: after each write outside a batch, and
// once at the end of the outermost batch (its writes land together). What it wraps does the
// storing; this only forwards and tells. The browser build uses it to copy its storage mount
// to the browser's own storage after every write the game was told is saved.
#include <functional>
#include <memory>
#include <string>

#include "engine/store/Store.h"

namespace hr {

class NotifyingStore final : public KeyValueStore {
  public:
    NotifyingStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> written);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;

    KeyValueStore& Inner() { return *inner_; }

  protected:
    void BeginBatch() override;
    void CommitBatch() override;

  private:
    void Written();

    std::unique_ptr<KeyValueStore> inner_;
    std::function<void()> written_;
    bool inBatch_ = false;
    bool batchWrote_ = false;
};

}  // namespace hr
