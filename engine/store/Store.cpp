/*
 * Finds, replaces and temporarily overrides the key-value store held by the current session
 * context, creating a memory store on first use when none is there.
 */
#include "engine/store/Store.h"

#include "engine/core/SessionContext.h"

namespace hr {

KeyValueStore& Store::Current() {
    SessionContext& c = SessionContext::Current();
    if (KeyValueStore* s = c.Find<KeyValueStore>()) return *s;
    return c.Provide<KeyValueStore>(std::make_unique<MemoryStore>());
}

void Store::SetCurrent(std::unique_ptr<KeyValueStore> s) {
    if (!s) s = std::make_unique<MemoryStore>();
    SessionContext::Current().Provide<KeyValueStore>(std::move(s));
}

ScopedMemoryStore::ScopedMemoryStore() {
    SessionContext::Current().Attach<KeyValueStore>(store);
}

ScopedMemoryStore::~ScopedMemoryStore() {
    // The session context may already be gone when the scope ends; then there is nothing to detach
    // from.
    if (SessionContext* c = SessionContext::CurrentOrNull()) c->Detach<KeyValueStore>(store);
}

}  // namespace hr
