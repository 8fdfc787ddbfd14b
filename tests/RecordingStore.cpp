/*
 * Applies each write to the values at once and also notes it in a list of entries, from which
 * Record, Batches and Loose are worked out. A batch only groups the notes: reads inside it already
 * see its writes.
 */
#include "tests/RecordingStore.h"

namespace hr::test {

std::int32_t RecordingStore::GetInt(const std::string& key, std::int32_t def) {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void RecordingStore::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
    Note(key, value);
}

bool RecordingStore::HasKey(const std::string& key) {
    return values_.count(key) != 0;
}

void RecordingStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // A delete is noted even when the key was absent.
    Note(key, std::nullopt);
}

void RecordingStore::Note(const std::string& key, std::optional<std::int32_t> value) {
    ++writes_;
    // A Forget inside a batch starts the record with the rest of that batch.
    if (!open_ || record_.empty() || !record_.back().batch) record_.push_back({open_, {}});
    // Within a batch a later write replaces an earlier one: coin set to 5 and then 0 reads coin=0,
    // though writes_ has counted both.
    record_.back().writes[key] = value;
}

void RecordingStore::BeginBatch() {
    open_ = true;
    record_.push_back({true, {}});
}

void RecordingStore::CommitBatch() {
    open_ = false;
}

std::string RecordingStore::Record() const {
    std::string out;
    for (const Entry& e : record_) {
        if (!out.empty()) out += ' ';
        // A batch without writes still shows, as {}.
        if (e.batch) out += '{';
        bool first = true;
        for (const auto& [key, value] : e.writes) {
            if (!first) out += ' ';
            first = false;
            out += value ? key + "=" + std::to_string(*value) : "-" + key;
        }
        if (e.batch) out += '}';
    }
    return out;
}

int RecordingStore::Batches() const {
    int n = 0;
    for (const Entry& e : record_) n += e.batch;
    return n;
}

int RecordingStore::Loose() const {
    int n = 0;
    for (const Entry& e : record_)
        if (!e.batch) n += static_cast<int>(e.writes.size());
    return n;
}

}  // namespace hr::test
