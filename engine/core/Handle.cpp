/*
 * Hands out slots in one shared table and recycles them, pairing each index with a generation so
 * that an id kept after removal no longer matches its slot.
 */
#include "engine/core/Handle.h"

namespace hr {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so index 0 never resolves by accident
    return slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
}

HandleId HandleTable::Add(Trackable* t) {
    auto& slots = Slots();
    auto& free = FreeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].ptr = t;
    return {index, slots[index].generation};
}

void HandleTable::Remove(HandleId id) {
    auto& slots = Slots();
    // A repeated removal fails the generation test, which keeps an index from entering the free
    // list twice.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& s = slots[id.index];
    s.ptr = nullptr;
    // Id {5, 1} stops matching once slot 5 moves to generation 2. The wrap skips 0, the mark of a
    // null id.
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

std::size_t HandleTable::LiveCount() {
    std::size_t n = 0;
    for (const Slot& s : Slots())
        if (s.ptr) ++n;
    return n;
}

}  // namespace hr
