#include "engine/store/FallbackStore.h"

#include "engine/core/Log.h"

namespace hr {

FallbackStore::FallbackStore(std::string path, std::vector<std::pair<std::string, std::int32_t>> values,
                             bool known, const StoreOpenOptions& options)
    : path_(std::move(path)), options_(options), known_(known), nextTry_(Clock::now() + options.retryEvery) {
    for (const auto& [key, value] : values) {
        values_.SetInt(key, value);
        read_[key] = value;
    }
}

SqliteStore* FallbackStore::File() {
    if (file_) return file_.get();
    // A batch lands whole on one store; the file is tried again after it.
    if (inBatch_ || Clock::now() < nextTry_) return nullptr;
    nextTry_ = Clock::now() + options_.retryEvery;
    std::vector<LogLine> messages;
    // Inside a frame: never wait for the file. A try that fails the same way again has nothing
    // new to say, so it logs nothing.
    std::unique_ptr<SqliteStore> store = SqliteStore::Attempt(path_, 0, messages);
    if (!store) return nullptr;
    for (const LogLine& m : messages) Log::Write(m.level, m.text);
    file_ = std::move(store);
    Merge();
    return file_.get();
}

void FallbackStore::Merge() {
    std::size_t saved = 0, kept = 0;
    {
        StoreBatch batch(*file_);
        for (const std::string& key : changed_) {
            // The session's value goes in only where the file still holds what was read from it:
            // a value another program (or copy of the game) changed meanwhile stands.
            const auto it = read_.find(key);
            const bool had = it != read_.end();
            const bool has = file_->HasKey(key);
            if (!known_ || had != has || (has && file_->GetInt(key, 0) != it->second)) {
                ++kept;
                continue;
            }
            if (values_.HasKey(key))
                file_->SetInt(key, values_.GetInt(key, 0));
            else
                file_->DeleteKey(key);
            ++saved;
        }
    }
    auto values = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); };
    std::string text = "progress store: " + path_ + " can be opened again; ";
    if (!known_)
        text += "what it held could not be read before, so what changed meanwhile (" + values(kept) +
                ") was not saved and the game goes on with what it holds";
    else {
        text += "saved the " + values(saved) + " changed meanwhile";
        if (kept > 0) text += "; kept the file's own " + values(kept) + " that another program changed";
    }
    Log::Info(text);
    changed_.clear();
    read_.clear();
    values_ = MemoryStore();
}

std::int32_t FallbackStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    if (SqliteStore* f = File()) return f->GetInt(key, defaultValue);
    return values_.GetInt(key, defaultValue);
}

void FallbackStore::SetInt(const std::string& key, std::int32_t value) {
    if (SqliteStore* f = File()) return f->SetInt(key, value);
    values_.SetInt(key, value);
    changed_.insert(key);
}

bool FallbackStore::HasKey(const std::string& key) {
    if (SqliteStore* f = File()) return f->HasKey(key);
    return values_.HasKey(key);
}

void FallbackStore::DeleteKey(const std::string& key) {
    if (SqliteStore* f = File()) return f->DeleteKey(key);
    values_.DeleteKey(key);
    changed_.insert(key);
}

void FallbackStore::BeginBatch() {
    SqliteStore* f = File();
    inBatch_ = true;
    batchOnFile_ = f != nullptr;
    if (f) f->Begin();
}

void FallbackStore::CommitBatch() {
    if (batchOnFile_) file_->Commit();
    inBatch_ = false;
    batchOnFile_ = false;
}

}  // namespace hr
