#pragma once
// The persistent key -> int32 store. Reads of an absent key give the caller's default; a write
// of the file store has been committed when it returns, so a crash of the game loses nothing
// acknowledged (a power cut may lose the last moments: see SqliteStore.h). Reached through
// Store::Current(), the store of the current session context, which the host provides (the game
// its file store, a test a memory store): a session without one is a mistake, never papered over.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/SessionContext.h"

namespace hr {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    /// Writes between Begin and the matching Commit land together or not at all (keys that
    /// belong together: coins and a bought truck's flag). Batches nest; the outermost commits.
    /// Use StoreBatch rather than calling these by hand.
    void Begin() {
        if (batchDepth_++ == 0) BeginBatch();
    }
    void Commit() {
        if (batchDepth_ > 0 && --batchDepth_ == 0) CommitBatch();
    }

  protected:
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}

  private:
    int batchDepth_ = 0;
};

/// One commit for the writes of its scope.
class StoreBatch {
  public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.Begin(); }
    ~StoreBatch() { store_.Commit(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

  private:
    KeyValueStore& store_;
};

/// For unit tests and as the fallback when no file store could be opened.
class MemoryStore final : public KeyValueStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override {
        auto it = values_.find(key);
        return it == values_.end() ? def : it->second;
    }
    void SetInt(const std::string& key, std::int32_t value) override {
        values_[key] = value;
        ++writes_;
    }
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override {
        values_.erase(key);
        ++writes_;
    }
    std::size_t Size() const { return values_.size(); }
    /// Every SetInt and DeleteKey so far, so a test can see that a change writes each key once.
    std::size_t Writes() const { return writes_; }

  private:
    std::unordered_map<std::string, std::int32_t> values_;
    std::size_t writes_ = 0;
};

/// The store the game uses: the session's. One must have been provided: asking without one
/// stops the program with a message naming the code that asked.
class Store {
  public:
    static KeyValueStore& Current(CallSite asker = {});
    /// Makes `s` the session's store (nullptr: a fresh memory store, for a run that keeps nothing).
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
