#include "engine/core/SessionContext.h"

#include <cstdio>
#include <cstdlib>

namespace hr {

SessionContext::SessionContext() : previous_(current_) {
    current_ = this;
}

SessionContext::~SessionContext() {
    // Newest first: a service made on first use by another is gone before the one it used.
    // A destructor that reaches for a service again may add one; the loop takes that too.
    while (!entries_.empty()) {
        Entry e = entries_.back();
        entries_.pop_back();
        if (e.destroy) e.destroy(e.ptr);
    }
    current_ = previous_;
}

SessionContext& SessionContext::Current() {
    if (!current_) {
        std::fprintf(stderr, "haulroad: a service was asked for with no session context made\n");
        std::abort();
    }
    return *current_;
}

void SessionContext::Put(Key key, void* ptr, void (*destroy)(void*)) {
    for (Entry& e : entries_) {
        if (e.key != key) continue;
        Entry old = e;
        e = {key, ptr, destroy};
        if (old.destroy && old.ptr != ptr) old.destroy(old.ptr);
        return;
    }
    entries_.push_back({key, ptr, destroy});
}

void SessionContext::Drop(Key key, void* only) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != key) continue;
        if (only && it->ptr != only) return;
        Entry old = *it;
        entries_.erase(it);
        if (old.destroy) old.destroy(old.ptr);
        return;
    }
}

void SessionContext::Missing(const char* type) {
    std::fprintf(stderr, "haulroad: no %s was provided to the session context\n", type);
    std::abort();
}

}  // namespace hr
