#pragma once
// One game session's services, looked up by type: the engine, the store, the platform, the
// log, audio, the ad sandbox, every package's and the game's shared state. A test makes a fresh
// context and replaces what it needs.
//
// A context becomes current when it is made and hands back to the one before it when it ends
// (contexts nest, so a checker or a test may run one inside another). The pointer to the
// current context is process-wide, for the accessors the game's rules name (Store::Current,
// GameManager::Instance, the static events); code that has an object, an engine or a context
// at hand asks that instead. Main thread only.
//
// A service is reached in one of three ways, and the call says which is meant:
//   Require<T>()     it must be there; a missing one stops the program with a message naming the
//                    service and the line that asked (a session or a fixture forgot to provide it);
//   GetOrCreate<T>() made now on first use, where laziness is the point (a library's own state);
//   Find<T>()        optional: nullptr when there is none.
//
// Services come in two kinds. Owned ones (Provide, Emplace, GetOrCreate) are destroyed with the
// table, newest first. Attached ones (Attach) live elsewhere and only detach; an engine attaches
// itself, and its owner ends it before the context, so the scenes shut down while every other
// service is still there.
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace hr {

/// Where a call was made, filled in at the caller by the default arguments. It stands in for
/// std::source_location, which clang 14 cannot build over libstdc++ 12 (the fuzz preset).
struct CallSite {
    constexpr CallSite(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                       const char* function = __builtin_FUNCTION())
        : file(file), line(line), function(function) {}
    const char* file;
    unsigned line;
    const char* function;
};

/// Services by type; the session context is one, an engine keeps another for its own.
class ServiceTable {
  public:
    /// `owner` names the table in errors: "session", "engine".
    explicit ServiceTable(const char* owner) : owner_(owner) {}
    ~ServiceTable() { Clear(); }
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    /// The T that must be there; a missing one is a mistake of the code that set the session up,
    /// so the program stops, naming T and `asker`.
    template <class T>
    T& Require(CallSite asker = {}) const {
        if (T* s = Find<T>()) return *s;
        Missing(typeid(T).name(), asker);
    }

    /// The T, made now (and owned here) when there is none yet. For state that a library keeps
    /// for itself and makes when first needed; a service someone must provide is Required.
    template <class T>
    T& GetOrCreate() {
        static_assert(std::is_default_constructible_v<T>, "GetOrCreate makes the service with no arguments");
        if (T* s = Find<T>()) return *s;
        return Provide<T>(std::make_unique<T>());
    }

    /// The T, or nullptr; never makes one.
    template <class T>
    T* Find() const {
        const Entry* e = FindEntry(KeyOf<T>());
        return e ? static_cast<T*>(e->ptr) : nullptr;
    }

    /// Takes `service` as the T of this table; one there before is destroyed first.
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

    /// Uses `service`, owned elsewhere, as the T of this table until it is detached.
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

    /// Ends every service, newest first: one made on first use by another is gone before the one
    /// it used. A destructor that reaches for a service again may add one; that ends too.
    void Clear();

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
    [[noreturn]] void Missing(const char* mangledType, const CallSite& asker) const;

    const char* owner_;
    std::vector<Entry> entries_;
};

class SessionContext : public ServiceTable {
  public:
    SessionContext();
    ~SessionContext();
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    /// The current context; a program that reaches for a service with none made stops with a
    /// message naming the mistake (a session or a test fixture is missing).
    static SessionContext& Current();
    static SessionContext* CurrentOrNull() { return current_; }

  private:
    SessionContext* previous_ = nullptr;
    // Which session's services the accessors without an object at hand reach.
    inline static SessionContext* current_ = nullptr;
};

}  // namespace hr
