#pragma once
// One game session's services, looked up by type: the engine, the store, the platform, the
// log, audio, the ad sandbox, every package's and the game's shared state. Nothing else in the
// process keeps state of its own; a test makes a fresh context and replaces what it needs.
//
// A context becomes current when it is made and hands back to the one before it when it ends
// (contexts nest, so a checker or a test may run one inside another). The pointer to the
// current context is the one piece of process-wide state. Main thread only.
//
// Services come in two kinds. Owned ones (Provide, Emplace, or made on first use by Get for a
// default-constructible type) are destroyed with the context, newest first. Attached ones
// (Attach) live elsewhere and only detach; an engine attaches itself, and its owner ends it
// before the context, so the scenes shut down while every other service is still there.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace hr {

class SessionContext {
  public:
    SessionContext();
    ~SessionContext();
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    /// The current context; a program that reaches for a service with none made stops with a
    /// message naming the mistake (a session or a test fixture is missing).
    static SessionContext& Current();
    static SessionContext* CurrentOrNull() { return current_; }

    /// The service of type T: the one provided, else (for a default-constructible T) a new one
    /// made now and owned by the context.
    template <class T>
    T& Get() {
        if (T* s = Find<T>()) return *s;
        if constexpr (std::is_default_constructible_v<T>) {
            return Provide<T>(std::make_unique<T>());
        } else {
            Missing(typeid(T).name());
        }
    }

    /// The service of type T, or nullptr; never makes one.
    template <class T>
    T* Find() const {
        const Entry* e = FindEntry(KeyOf<T>());
        return e ? static_cast<T*>(e->ptr) : nullptr;
    }

    /// Takes `service` as the T of this context; one there before is destroyed first.
    template <class T>
    T& Provide(std::unique_ptr<T> service) {
        T& ref = *service;
        Put(KeyOf<T>(), service.release(), [](void* p) { delete static_cast<T*>(p); });
        return ref;
    }
    template <class T, class... A>
    T& Emplace(A&&... args) {
        return Provide<T>(std::make_unique<T>(std::forward<A>(args)...));
    }

    /// Uses `service`, owned elsewhere, as the T of this context until it is detached.
    template <class T>
    void Attach(T& service) {
        Put(KeyOf<T>(), &service, nullptr);
    }
    /// Forgets the T if it is `service` (owned services are destroyed).
    template <class T>
    void Detach(T& service) {
        Drop(KeyOf<T>(), &service);
    }
    /// Destroys (or detaches) the T, if there is one.
    template <class T>
    void Remove() {
        Drop(KeyOf<T>(), nullptr);
    }

  private:
    using Key = const void*;
    // One address per type, fixed at link time: a key without a type registry of its own.
    template <class T>
    struct KeyTag {
        static constexpr char id = 0;
    };
    template <class T>
    static Key KeyOf() {
        return &KeyTag<std::remove_cv_t<T>>::id;
    }

    struct Entry {
        Key key;
        void* ptr;
        void (*destroy)(void*);  // nullptr: attached, not owned
    };

    const Entry* FindEntry(Key key) const {
        for (const Entry& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }
    void Put(Key key, void* ptr, void (*destroy)(void*));
    void Drop(Key key, void* only);
    [[noreturn]] static void Missing(const char* type);

    std::vector<Entry> entries_;
    SessionContext* previous_ = nullptr;
    // The one process-wide pointer: which session's services a call reaches.
    inline static SessionContext* current_ = nullptr;
};

}  // namespace hr
