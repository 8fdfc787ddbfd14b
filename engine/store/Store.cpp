/*
 * Routes store access through the current session context, which owns a provided store but only
 * borrows an attached one.
 */
#include "engine/store/Store.h"

#include "engine/core/SessionContext.h"

namespace hr {

KeyValueStore& Store::Current(CallSite asker) {
    return SessionContext::Current().Require<KeyValueStore>(asker);
}

void Store::SetCurrent(std::unique_ptr<KeyValueStore> s) {
    if (!s) s = std::make_unique<MemoryStore>();
    SessionContext::Current().Provide<KeyValueStore>(std::move(s));
}

ScopedMemoryStore::ScopedMemoryStore() {
    SessionContext::Current().Attach<KeyValueStore>(store);
}

ScopedMemoryStore::~ScopedMemoryStore() {
    // The context may already be gone when this scope ends, leaving nothing to detach from.
    if (SessionContext* c = SessionContext::CurrentOrNull()) c->Detach<KeyValueStore>(store);
}

}  // namespace hr
