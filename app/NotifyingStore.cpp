/*
 * Hands each call to the wrapped store and, after a write, either runs the callback at once or
 * marks the batch so that its commit runs it.
 */
#include "app/NotifyingStore.h"

namespace hr {

NotifyingStore::NotifyingStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> written)
    : inner_(std::move(inner)), written_(std::move(written)) {}

std::int32_t NotifyingStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    return inner_->GetInt(key, defaultValue);
}

void NotifyingStore::SetInt(const std::string& key, std::int32_t value) {
    inner_->SetInt(key, value);
    Written();
}

bool NotifyingStore::HasKey(const std::string& key) {
    return inner_->HasKey(key);
}

void NotifyingStore::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    Written();
}

void NotifyingStore::BeginBatch() {
    inner_->Begin();
    inBatch_ = true;
    batchWrote_ = false;
}

// The inner commit comes first, so the callback runs once the batch has been handed over. A batch
// without writes stays silent.
void NotifyingStore::CommitBatch() {
    inner_->Commit();
    inBatch_ = false;
    if (batchWrote_ && written_) written_();
}

void NotifyingStore::Written() {
    if (inBatch_) {
        batchWrote_ = true;
        return;
    }
    if (written_) written_();
}

}  // namespace hr
