#pragma once
// Generational handles: code that must outlive a frame keeps a Handle<T>, never a raw pointer.
// A handle to a destroyed object or component resolves to nullptr.
#include <cstdint>
#include <vector>

namespace hr {

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default id is null
    constexpr bool operator==(const HandleId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class Trackable;

/// The table of live trackables. Main thread only.
class HandleTable {
  public:
    static HandleId Add(Trackable* t);
    static void Remove(HandleId id);
    static Trackable* Resolve(HandleId id) {
        const auto& slots = Slots();
        if (id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    static std::size_t LiveCount();

  private:
    struct Slot {
        Trackable* ptr = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeList();
};

/// Base of everything a handle can point at: scene objects and components.
class Trackable {
  public:
    Trackable() : id_(HandleTable::Add(this)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { HandleTable::Remove(id_); }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* p)
        : id_(p ? static_cast<const Trackable*>(p)->Id() : HandleId{}) {}  // NOLINT: implicit by design
    static Handle FromId(HandleId id) {
        Handle h;
        h.id_ = id;
        return h;
    }
    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    HandleId Id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

  private:
    HandleId id_;
};

}  // namespace hr
