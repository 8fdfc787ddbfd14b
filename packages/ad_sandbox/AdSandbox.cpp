/*
 * Simulates two ad networks inside a session. A load's answer is drawn from a seeded random
 * stream, delayed work waits in a timer list that a scheduler coroutine serves through Pump once a
 * frame, and ads, banners and the consent form are built from ordinary UI objects. A full-screen
 * ad or form keeps its caller's callback until Finish or DismissConsentForm takes it, clears the
 * surface and calls it. The two callback threads are stopped before anything else is torn down.
 * Without an engine the same state is kept, but nothing is drawn and no pump is started.
 */
#include "packages/ad_sandbox/AdSandbox.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SessionContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hr::sandbox {
namespace {

// The parsers cast a position in these tables back to the enum, so the order must follow the
// enum's.
constexpr const char* kFormatNames[kFormats] = {"banner", "interstitial", "rewarded", "app-open",
                                                "big-banner"};
constexpr const char* kPresetNames[] = {"fill", "none", "flaky"};

// splitmix64: a small, portable stream, so that a seed gives the same draws everywhere.
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Uniform(std::uint64_t& state) {
    // The top 53 bits over 2^53 give a value from 0 up to but not including 1, so "draw < rate"
    // always holds at rate 1 and never at rate 0.
    return static_cast<double>(Next(state) >> 11) * (1.0 / 9007199254740992.0);
}

// The pump lives in the engine's scheduler; when the engine ends it, the guard says so.
Sequence PumpLoop(AdSandbox* sandbox, std::weak_ptr<bool> token) {
    struct Guard {
        std::weak_ptr<bool> token;
        // Runs whenever the coroutine frame is destroyed, so a later EnsurePump can start a new
        // loop; once the sandbox is gone the weak token makes it do nothing.
        ~Guard() {
            if (auto p = token.lock()) *p = false;
        }
    } guard{token};
    for (;;) {
        co_await NextFrame{};
        // The raw sandbox pointer may dangle after a wait; the sandbox owns the flag, so a failed
        // lock means it must not be touched.
        auto alive = token.lock();
        if (!alive || !*alive) co_return;
        sandbox->Pump();
    }
}

SceneObject& AddRect(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
    SceneObject& o = parent.AddChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

void AddLabel(SceneObject& parent, const std::string& text, int size) {
    SceneObject& o = AddRect(parent, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = {0, 0, 0, 1};
}

}  // namespace

const char* NetworkName(Network n) {
    return n == Network::A ? "a" : "b";
}
const char* FormatName(Format f) {
    return kFormatNames[static_cast<int>(f)];
}
std::optional<Network> ParseNetwork(const std::string& s) {
    if (s == "a") return Network::A;
    if (s == "b") return Network::B;
    return std::nullopt;
}
std::optional<Format> ParseFormat(const std::string& s) {
    for (int i = 0; i < kFormats; ++i)
        if (s == kFormatNames[i]) return static_cast<Format>(i);
    return std::nullopt;
}
const char* PresetName(Preset p) {
    return kPresetNames[static_cast<int>(p)];
}
std::optional<Preset> ParsePreset(const std::string& s) {
    for (int i = 0; i < 3; ++i)
        if (s == kPresetNames[i]) return static_cast<Preset>(i);
    return std::nullopt;
}
bool Serves(Network n, Format f) {
    return n == Network::A || f == Format::Banner || f == Format::Interstitial || f == Format::Rewarded;
}

// ---------------------------------------------------------------------------------------------

CallbackThread::CallbackThread(bool ownThread) {
    // Without a thread of its own the object stays unjoinable, which is how Run and Flush tell the
    // inline mode.
    if (ownThread) thread_ = std::thread([this] { Loop(); });
}

CallbackThread::~CallbackThread() {
    Stop();
}

// Calls fn at once when already on the callback thread, since waiting there would block the one
// thread that empties the queue. With no thread it runs inline, still keeping the counts;
// otherwise it is queued and, in synchronous mode, awaited.
void CallbackThread::Run(std::function<void()> fn) {
    if (OnThisThread()) {
        fn();
        return;
    }
    if (!thread_.joinable()) {
        if (stopping_) return;
        ++posted_;
        ++inlineDepth_;
        fn();
        --inlineDepth_;
        ++finished_;
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(fn));
    // The queue is first in, first out, so finished_ reaching the ticket means this call has run:
    // with 3 posted and 1 finished, the new ticket is 4 and the wait lasts three more completions.
    const std::uint64_t ticket = ++posted_;
    wake_.notify_one();
    if (synchronous_) done_.wait(lock, [&] { return finished_ >= ticket || stopping_; });
}

// Waits for what was posted before the call, not for later work; stopping ends the wait too,
// because dropped calls never count as finished.
void CallbackThread::Flush() {
    if (OnThisThread() || !thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = posted_;
    done_.wait(lock, [&] { return finished_ >= ticket || stopping_; });
}

// The flag is set under the mutex so that a worker about to sleep cannot miss it, and both
// conditions are signalled because callers may be waiting too. The lock is released before the
// join, as the worker needs the mutex to leave.
void CallbackThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        done_.notify_all();
    }
    if (thread_.joinable() && !OnThisThread()) thread_.join();
}

void CallbackThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            queue_.clear();  // what was not delivered before the end is dropped
            return;
        }
        std::function<void()> fn = std::move(queue_.front());
        queue_.pop_front();
        // Running unlocked lets fn, or another thread, post more work meanwhile; the call counts
        // as finished only after the lock is held again.
        lock.unlock();
        fn();
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

// ---------------------------------------------------------------------------------------------

AdSandbox& AdSandbox::Current() {
    // First use without an explicit install gets seed 1, so its draws repeat from run to run.
    SessionContext& c = SessionContext::Current();
    if (AdSandbox* s = c.Find<AdSandbox>()) return *s;
    return Install(c, 1);
}

AdSandbox& AdSandbox::Install(SessionContext& context, std::uint64_t seed) {
    context.Remove<AdSandbox>();  // joins the old threads before the new ones start
    return context.Provide(std::unique_ptr<AdSandbox>(new AdSandbox(context, seed)));
}

AdSandbox::AdSandbox(SessionContext& session, std::uint64_t seed)
    : session_(&session),
      seed_(seed),
      pumping_(std::make_shared<bool>(false)),
      threadA_(std::make_unique<CallbackThread>()),
      threadConsent_(std::make_unique<CallbackThread>()) {
    for (int i = 0; i < 2 * kFormats; ++i) {
        // Gives each of the 10 network and format pairs a stream of its own, so loads of one do
        // not shift the draws of another; i + 1 keeps the seed mixed for index 0 too.
        std::uint64_t mix = seed ^ (0xA5A5A5A5ull * static_cast<std::uint64_t>(i + 1));
        models_[i].state = Next(mix);
    }
}

AdSandbox::~AdSandbox() {
    threadA_->Stop();
    threadConsent_->Stop();
    // At exit the engine and the handle table may be gone already: then there is nothing to remove.
    Engine* e = SessionEngine();
    if (!e) return;
    ClearSurface();
    for (Banner& b : banners_)
        if (SceneObject* o = b.object.Get()) e->Destroy(o->Root());
    if (SceneObject* o = consentSurface_.Get()) e->Destroy(*o);
}

Engine* AdSandbox::SessionEngine() const {
    return session_->Find<Engine>();
}

void AdSandbox::SetFill(Network n, Format f, double rate) {
    FormatModel& m = Model(n, f);
    m.fillRate = std::clamp(rate, 0.0, 1.0);
    m.failLoads = false;
}
void AdSandbox::SetLatency(Network n, Format f, double seconds) {
    Model(n, f).latency = std::max(0.0, seconds);
}
void AdSandbox::SetFail(Network n, Format f) {
    Model(n, f).failLoads = true;
}

// Overwrites rate and latency for both networks in all formats, and lifts forced failures through
// SetFill: fill sets 1 and 0.5 s, none 0 and 0.5 s, flaky 0.5 and 2 s.
void AdSandbox::ApplyPreset(Preset preset) {
    double rate = 1, latency = 0.5;
    if (preset == Preset::None) {
        rate = 0;
    } else if (preset == Preset::Flaky) {
        rate = 0.5;
        latency = 2.0;
    }
    for (int n = 0; n < 2; ++n)
        for (int f = 0; f < kFormats; ++f) {
            SetFill(static_cast<Network>(n), static_cast<Format>(f), rate);
            SetLatency(static_cast<Network>(n), static_cast<Format>(f), latency);
        }
}

LoadResult AdSandbox::DecideLoad(Network n, Format f, const std::string& unitId) {
    requests_.push_back({n, f, unitId});
    FormatModel& m = Model(n, f);
    const double draw = Uniform(m.state);  // drawn every time, so one format's stream never shifts
    if (m.failLoads) return LoadResult::Error;
    return draw < m.fillRate ? LoadResult::Filled : LoadResult::NoFill;
}

double AdSandbox::Now() const {
    Engine* e = SessionEngine();
    return e ? e->clock.unscaledTime : 0;
}

// A negative delay counts as zero. With no engine the timer is still kept, and a later call that
// finds one starts the pump.
void AdSandbox::After(double seconds, std::function<void()> fn) {
    timers_.push_back({Now() + std::max(0.0, seconds), timerOrder_++, std::move(fn)});
    EnsurePump();
}

// The flag goes up before the loop is handed over, so the loop finds it set and a second one is
// not started beside it.
void AdSandbox::EnsurePump() {
    if (*pumping_) return;
    Engine* e = SessionEngine();
    if (!e) return;
    *pumping_ = true;
    e->scheduler.Adopt(PumpLoop(this, pumping_));
}

void AdSandbox::Pump() {
    // The margin absorbs rounding: a timer due at 0.1 + 0.2, slightly above 0.3, fires at 0.3.
    const double now = Now() + 1e-9;
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        // Equal times run in queue order, which std::sort alone would not keep.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The due timers have left timers_ by now, so a callback may call After; what it adds waits
    // for a later Pump even with no delay.
    for (Timer& t : due) t.fn();
}

// ---------------------------------------------------------------------------------------------

SceneObject* AdSandbox::Overlay(const std::string& name, int sortingOrder) {
    Engine* e = SessionEngine();
    if (!e) return nullptr;
    auto root = std::make_unique<SceneObject>(name);
    root->AddComponent<Canvas>().sortingOrder = sortingOrder;
    return &e->scenes.Persistent().AddRoot(std::move(root));
}

bool AdSandbox::ShowFullScreen(Network n, Format f, std::function<void(Outcome)> finish) {
    // One full-screen ad at a time, and none over the consent form; a refusal never calls finish.
    if (shown_ || ConsentFormShown()) return false;
    shown_ = Shown{n, f, Now(), std::move(finish)};
    // The test ad covers every canvas and takes the taps meant for what lies beneath.
    if (SceneObject* root = Overlay("TestAd", 10000)) {
        surface_ = root;
        SceneObject& panel = AddRect(*root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel.AddComponent<Image>().color = {0.92f, 0.92f, 0.85f, 1};
        AddLabel(panel,
                 std::string("Test ad - network ") + (n == Network::A ? "A" : "B") + " " + FormatName(f), 36);
        const char* names[] = {"Complete", "Skip", "Close"};
        const Outcome outcomes[] = {Outcome::Complete, Outcome::Skip, Outcome::Close};
        // Listeners capture nothing; each button finishes the ad its own way.
        using Click = void (*)(Button&);
        const Click clicks[] = {[](Button&) { AdSandbox::Current().Finish(Outcome::Complete); },
                                [](Button&) { AdSandbox::Current().Finish(Outcome::Skip); },
                                [](Button&) { AdSandbox::Current().Finish(Outcome::Close); }};
        for (int i = 0; i < 3; ++i) {
            // The offsets come to -220, 0 and 220, so buttons 200 wide stand 20 apart.
            SceneObject& b = AddRect(panel, names[i], {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                     {-220.0f + 220.0f * i, -40}, {200, 70});
            b.AddComponent<Image>().color = {0.75f, 0.8f, 0.95f, 1};
            Button& button = b.AddComponent<Button>();
            button.AddListener(&button, clicks[i]);
            // The back key closes a test ad, as a phone's would.
            if (outcomes[i] == Outcome::Close) b.AddComponent<InputBinding>().control = BindingControl::Back;
            AddLabel(b, names[i], 28);
        }
    }
    return true;
}

bool AdSandbox::FullScreenShown(Network n, Format f) const {
    return shown_ && shown_->network == n && shown_->format == f;
}

void AdSandbox::ClearSurface() {
    if (Engine* e = SessionEngine())
        if (SceneObject* o = surface_.Get()) e->Destroy(*o);
    surface_ = {};
}

// Returns an empty string when the ad ended, else the reason it did not. Skip and Close work at
// any time; Complete on a rewarded ad is refused until kRewardedSeconds have passed, and the ad
// stays up.
std::string AdSandbox::Finish(Outcome o) {
    if (!shown_) return "no full-screen ad is shown";
    if (o == Outcome::Complete && shown_->format == Format::Rewarded) {
        const double ran = Now() - shown_->shownAt;
        if (ran + 1e-9 < kRewardedSeconds)
            return "the rewarded ad has run " + std::to_string(ran).substr(0, 4) + " s of " +
                   std::to_string(kRewardedSeconds).substr(0, 3) + " s; it cannot be completed yet";
    }
    Shown s = std::move(*shown_);
    // Cleared before the callback so that it can show the next ad, which ShowFullScreen would
    // refuse while this one counts as shown.
    shown_.reset();
    ClearSurface();
    if (s.finish) s.finish(o);
    return "";
}

int AdSandbox::AddBanner(Network n, Format f, const std::string& label, BannerRect r) {
    const int id = nextBanner_++;
    Banner b{id, n, f, true, {}};
    if (SceneObject* root = Overlay("TestBanner" + std::to_string(id), 9000)) {
        SceneObject& rect = AddRect(*root, "Banner", {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        auto& img = rect.AddComponent<Image>();
        img.color = n == Network::A ? Color{0.85f, 0.95f, 0.85f, 1} : Color{0.95f, 0.88f, 0.8f, 1};
        // Taps pass through to what lies beneath, unlike those on a full-screen ad.
        img.raycastTarget = false;
        AddLabel(rect, label, 20);
        // The handle is to the rectangle, not the canvas, which is why hiding and removal go
        // through Root().
        b.object = &rect;
    }
    banners_.push_back(std::move(b));
    return id;
}

void AdSandbox::SetBannerVisible(int id, bool on) {
    for (Banner& b : banners_)
        if (b.id == id) {
            b.visible = on;
            if (SceneObject* o = b.object.Get()) o->Root().SetActive(on);
        }
}

void AdSandbox::RemoveBanner(int id) {
    for (auto it = banners_.begin(); it != banners_.end(); ++it)
        if (it->id == id) {
            if (Engine* e = SessionEngine())
                if (SceneObject* o = it->object.Get()) e->Destroy(o->Root());
            banners_.erase(it);
            return;
        }
}

bool AdSandbox::BannerShown(Network n, Format f) const {
    return std::any_of(banners_.begin(), banners_.end(),
                       [&](const Banner& b) { return b.network == n && b.format == f && b.visible; });
}

void AdSandbox::ShowConsentForm(std::function<void()> dismissed) {
    consentDismissed_ = std::move(dismissed);
    // One step above a full-screen ad's 10000, so the form stays on top.
    if (SceneObject* root = Overlay("ConsentForm", 10001)) {
        consentSurface_ = root;
        SceneObject& panel = AddRect(*root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel.AddComponent<Image>().color = {0.9f, 0.9f, 0.95f, 1};
        AddLabel(panel, "Test consent form", 36);
        SceneObject& b = AddRect(panel, "Close", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {200, 70});
        b.AddComponent<Image>().color = {0.75f, 0.8f, 0.95f, 1};
        Button& close = b.AddComponent<Button>();
        close.AddListener(&close, [](Button&) { AdSandbox::Current().DismissConsentForm(); });
        AddLabel(b, "Close", 28);
    }
}

bool AdSandbox::DismissConsentForm() {
    if (!consentDismissed_) return false;
    // The callback is moved out and its slot emptied first, then called last, so it may open
    // another form or an ad without this call clearing it.
    auto fn = std::move(consentDismissed_);
    consentDismissed_ = nullptr;
    if (SceneObject* o = consentSurface_.Get())
        if (Engine* e = SessionEngine()) e->Destroy(*o);
    consentSurface_ = {};
    fn();
    return true;
}

}  // namespace hr::sandbox
