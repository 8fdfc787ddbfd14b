#include "engine/store/Store.h"

namespace hr {
namespace {
KeyValueStore* g_current = nullptr;
MemoryStore& Fallback() {
    static MemoryStore s;
    return s;
}
}  // namespace

KeyValueStore& Store::Current() {
    return g_current ? *g_current : Fallback();
}

void Store::SetCurrent(KeyValueStore* s) {
    g_current = s;
    if (!s) Fallback() = MemoryStore();
}

}  // namespace hr
