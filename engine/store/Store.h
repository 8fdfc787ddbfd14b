#pragma once
// The persistent key -> int32 store. Reads of an absent key give the caller's default; every
// write is durable before it returns (in the SQLite store). Reached through Store::Current(),
// the store of the current session context.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace hr {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

/// For unit tests and as the fallback when no file store could be opened.
class MemoryStore final : public KeyValueStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override {
        auto it = values_.find(key);
        return it == values_.end() ? def : it->second;
    }
    void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    std::size_t Size() const { return values_.size(); }

  private:
    std::unordered_map<std::string, std::int32_t> values_;
};

/// The store the game uses: the session's. Until a host provides one, a memory store of the
/// session serves.
class Store {
  public:
    static KeyValueStore& Current();
    /// Makes `s` the session's store; nullptr goes back to a fresh memory store.
    static void SetCurrent(std::unique_ptr<KeyValueStore> s);
};

/// A fresh memory store as the session's store for one scope (tests).
class ScopedMemoryStore {
  public:
    ScopedMemoryStore();
    ~ScopedMemoryStore();
    ScopedMemoryStore(const ScopedMemoryStore&) = delete;
    ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;
    MemoryStore store;
};

}  // namespace hr
