/*
 * Keeps one entry per type key in a vector whose order also decides the ending order, last entry
 * first. Each removal or replacement updates the table before it calls the old service's destroy
 * function, so a destructor that looks something up never finds the dying entry. Contexts form a
 * chain through a saved pointer to the one before.
 */
#include "engine/core/SessionContext.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hr {

void ServiceTable::Clear() {
    while (!entries_.empty()) {
        Entry e = entries_.back();
        entries_.pop_back();
        if (e.destroy) e.destroy(e.ptr);
    }
}

void ServiceTable::Put(Key key, void* ptr, void (*destroy)(void*)) {
    for (Entry& e : entries_) {
        if (e.key != key) continue;
        Entry old = e;
        // A replacement keeps its predecessor's place in the ending order. Putting the same
        // pointer again only changes who owns it.
        e = {key, ptr, destroy};
        if (old.destroy && old.ptr != ptr) old.destroy(old.ptr);
        return;
    }
    entries_.push_back({key, ptr, destroy});
}

void ServiceTable::Drop(Key key, void* only) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != key) continue;
        // A late detach must not remove a newer service that has since taken the key.
        if (only && it->ptr != only) return;
        Entry old = *it;
        entries_.erase(it);
        if (old.destroy) old.destroy(old.ptr);
        return;
    }
}

void ServiceTable::Missing(const char* mangledType, const CallSite& asker) const {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
    const std::string type = status == 0 && plain ? plain : mangledType;
    std::free(plain);
    std::fprintf(stderr, "haulroad: the %s has no %s, which %s (%s:%u) requires; it must be provided first\n",
                 owner_, type.c_str(), asker.function, asker.file, asker.line);
    std::abort();
}

SessionContext::SessionContext() : ServiceTable("session"), previous_(current_) {
    current_ = this;
}

SessionContext::~SessionContext() {
    // Ended while still current: a service's end may reach for another through the accessors.
    Clear();
    // Correct only if contexts end in the reverse order of their making.
    current_ = previous_;
}

SessionContext& SessionContext::Current() {
    if (!current_) {
        std::fprintf(stderr, "haulroad: a service was asked for with no session context made\n");
        std::abort();
    }
    return *current_;
}

}  // namespace hr
