/*
 * Reveals texts character by character over game time. Tweens::Text appends an entry to a runner
 * shared by copies of Tweens, and the engine's late hook calls Step, which works out each entry's
 * progress, hands the revealed text to its callback and removes finished entries. A Tween holds
 * only a weak pointer and an id, so its calls do nothing once the entry has ended or the runner is
 * gone. Killing just marks an entry dead; Step removes it later.
 */
#include "packages/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace hr {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // Fast at first, then slowing: t = 0.5 gives 1 - 0.25 = 0.75.
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

namespace {
// UTF-8 bytes after the first of a character have the top bits 10.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Cuts only at the first byte of the next character: for 2 characters of "aéb" (4 bytes)
        // it stops at the "b" and returns 3 bytes.
        if (seen == characters) return text.substr(0, i);
        ++seen;
    }
    return text;
}

namespace detail {

struct TweenRunner {
    struct Entry {
        std::uint64_t id = 0;
        HandleId owner;
        std::string target;
        std::size_t characters = 0;
        double seconds = 0;
        double start = 0;              // game time when it began
        std::uint64_t startFrame = 0;  // it first moves on the frame after this one
        Ease ease = Ease::OutQuad;
        std::function<void(const std::string&)> onUpdate;
        std::function<void()> onComplete;
        bool dead = false;
    };

    // An empty owner id means the tween has no owner and counts as alive.
    static bool OwnerAlive(const Entry& e) { return !e.owner || HandleTable::Resolve(e.owner); }

    // The pointer holds only until the list grows or is pruned, so don't keep it across a
    // callback.
    Entry* Find(std::uint64_t id) {
        for (Entry& e : entries)
            if (e.id == id && !e.dead) return &e;
        return nullptr;
    }

    void Step() {
        if (!engine) return;
        const double now = engine->clock.time;
        const std::uint64_t frame = engine->clock.frameCount;
        // Tweens started by a callback wait for the next frame; the list may grow meanwhile.
        const std::size_t n = entries.size();
        // Goes by index, since a callback that starts a tween can reallocate the list and would
        // break references and iterators.
        for (std::size_t i = 0; i < n; ++i) {
            if (entries[i].dead || entries[i].startFrame >= frame) continue;
            if (!OwnerAlive(entries[i])) {
                entries[i].dead = true;
                continue;
            }
            // Waits end within a hair of their length, as timed sequences do: summed frame
            // times fall just short of round numbers.
            const double elapsed = now - entries[i].start;
            // A length of 0 is done on its first step, which also keeps the division below from
            // dividing by zero.
            const bool done = entries[i].seconds <= 0 || elapsed + 1e-9 >= entries[i].seconds;
            const float progress = done ? 1.0f : static_cast<float>(elapsed / entries[i].seconds);
            const float eased = Evaluate(entries[i].ease, progress);
            // With 20 characters over 2 seconds and OutQuad, 1 second in gives progress 0.5, eased
            // 0.75 and 15 characters. The last step takes the full count, so rounding can't leave
            // a character out.
            const std::size_t shown =
                done ? entries[i].characters
                     : std::min(entries[i].characters,
                                static_cast<std::size_t>(
                                    std::floor(eased * static_cast<float>(entries[i].characters))));
            const std::string text(FirstCharacters(entries[i].target, shown));
            const auto onUpdate = entries[i].onUpdate;  // the entry may move while it runs
            if (onUpdate) onUpdate(text);
            // Checked again because onUpdate may have killed this tween, and then onComplete must
            // not run.
            if (!done || entries[i].dead) continue;
            // Marked before onComplete runs, so inside that callback the tween already reads as
            // inactive.
            entries[i].dead = true;
            const auto onComplete = entries[i].onComplete;
            if (onComplete) onComplete();
        }
        // Removal waits until the loop is over, so the indices stay valid while callbacks kill
        // tweens.
        std::erase_if(entries, [](const Entry& e) { return e.dead; });
    }

    Engine* engine = nullptr;  // cleared when the engine ends
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    Ease defaultEase = Ease::OutQuad;
};

}  // namespace detail

namespace {
using Runner = detail::TweenRunner;

// An engine's tweens, kept as a service of that engine: it hooks the runner into the engine's
// late step, and when the engine ends, takes the hook away and the runner's way back to it.
struct EngineTweens {
    EngineTweens(Engine& e, std::shared_ptr<Runner> r) : engine(e), runner(std::move(r)) {
        runner->engine = &engine;
        hook = engine.AddLateHook([run = runner.get()](double) { run->Step(); });
    }
    ~EngineTweens() {
        // The hook holds a bare pointer to the runner, so it goes before the runner can be
        // released.
        engine.RemoveHook(hook);
        runner->engine = nullptr;
    }
    EngineTweens(const EngineTweens&) = delete;
    EngineTweens& operator=(const EngineTweens&) = delete;
    Engine& engine;
    std::shared_ptr<Runner> runner;
    Engine::HookId hook = 0;
};
}  // namespace

Tweens Tweens::Of(Engine& engine) {
    if (EngineTweens* t = engine.services.Find<EngineTweens>()) return Tweens(t->runner);
    return Tweens(engine.services.Emplace<EngineTweens>(engine, std::make_shared<Runner>()).runner);
}

Tween Tweens::Text(const Trackable* owner, std::string target, double seconds,
                   std::function<void(const std::string&)> onUpdate) {
    Runner::Entry e;
    e.id = runner_->nextId++;
    e.owner = owner ? owner->Id() : HandleId{};
    e.characters = CharacterCount(target);
    e.target = std::move(target);
    // Negative, infinite and NaN lengths become 0: the whole text shows on the first step.
    e.seconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    e.ease = runner_->defaultEase;
    e.onUpdate = std::move(onUpdate);
    if (const Engine* eng = runner_->engine) {
        e.start = eng->clock.time;
        e.startFrame = eng->clock.frameCount;
    }
    const std::uint64_t id = e.id;
    runner_->entries.push_back(std::move(e));
    return Tween(runner_, id);
}

void Tweens::KillAll(const Trackable* owner) {
    if (!owner) return;
    for (Runner::Entry& e : runner_->entries)
        if (e.owner == owner->Id()) e.dead = true;
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(std::count_if(runner_->entries.begin(), runner_->entries.end(),
                                                  [](const Runner::Entry& e) { return !e.dead; }));
}

void Tweens::SetDefaultEase(Ease ease) {
    runner_->defaultEase = ease;
}
Ease Tweens::DefaultEase() const {
    return runner_->defaultEase;
}

void Tween::Kill() {
    if (auto r = runner_.lock())
        if (Runner::Entry* e = r->Find(id_)) e->dead = true;
}

// An entry whose owner is gone stays in the list until the next step, so the owner is checked here
// as well; Count() doesn't do that.
bool Tween::IsActive() const {
    auto r = runner_.lock();
    const Runner::Entry* e = r ? r->Find(id_) : nullptr;
    return e && Runner::OwnerAlive(*e);
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto r = runner_.lock())
        if (Runner::Entry* e = r->Find(id_)) e->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto r = runner_.lock())
        if (Runner::Entry* e = r->Find(id_)) e->ease = ease;
    return *this;
}

}  // namespace hr
