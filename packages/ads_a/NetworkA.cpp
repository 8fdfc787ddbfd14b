/*
 * Turns the sandbox's decisions into network A's loads, shows and banners. A load draws its result
 * at once, waits out the model's latency in a main-thread timer, and only then builds the ad or
 * the error and hands the callback to the network's thread. A show goes the other way: the
 * sandbox's surface reports an outcome, which becomes handler calls on that thread. Event handler
 * records are copied before the hand-over, so the network's thread works on its own copy. The
 * initialised flag and the response counter belong to the session.
 */
#include "packages/ads_a/NetworkA.h"

#include "engine/core/Handle.h"
#include "engine/core/SessionContext.h"
#include "engine/platform/Platform.h"

namespace hr::ads_a {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::LoadResult;
using sandbox::Network;

namespace {

// What the SDK keeps for the session: whether it was initialised, the responses it has issued.
struct SdkState {
    bool initialized = false;
    int responses = 0;
};
SdkState& Sdk() {
    return SessionContext::Current().GetOrCreate<SdkState>();
}

// Uses the sandbox of the session that is current at the call. While hand-overs are synchronous,
// which is the default, this returns only after `fn` has run, so `fn` must never wait for the main
// thread.
void OnNetworkThread(std::function<void()> fn) {
    AdSandbox::Current().NetworkAThread().Run(std::move(fn));
}

// An empty unit id wins over the drawn result: even a Filled load reports code 1. An empty
// optional means the load succeeded.
std::optional<AdError> ErrorFor(LoadResult r, const std::string& unitId) {
    if (unitId.empty()) return AdError{1, "Invalid request: the ad unit id is empty."};
    switch (r) {
        case LoadResult::Filled:
            return std::nullopt;
        case LoadResult::NoFill:
            return AdError{3, "No fill."};
        case LoadResult::Error:
            break;
    }
    return AdError{0, "Internal error."};
}

// Banners and full-screen ads share the counter, and it goes up before use: the third filled load
// of a session gets "sandbox-a-3". Failed loads take no number.
ResponseInfo NewResponse() {
    return {"sandbox-a-" + std::to_string(++Sdk().responses), "SandboxAdapter"};
}

// Every full-screen format loads the same way: decide now, answer after the latency.
template <class Ad>
void LoadFullScreen(Format f, const std::string& unitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    AdSandbox& sb = AdSandbox::Current();
    // Drawn at the call and not when the timer fires, so results follow the order of the load
    // calls whatever the latencies are.
    const LoadResult r = sb.DecideLoad(Network::A, f, unitId);
    sb.After(sb.Model(Network::A, f).latency, [r, unitId, done = std::move(done)] {
        std::optional<AdError> error = ErrorFor(r, unitId);
        std::shared_ptr<Ad> ad;
        // The ad is built only on success, so `done` gets either an ad or an error, never both.
        if (!error) ad = std::make_shared<Ad>(unitId, NewResponse());
        OnNetworkThread([done, ad, error] { done(ad, error); });
    });
}

}  // namespace

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ ResponseId: " + responseId + ", Adapter: " + adapter + " }";
}

void Initialize(std::function<void()> done) {
    // Set before the hand-over, so the flag is already true when `done` runs.
    Sdk().initialized = true;
    if (done) OnNetworkThread(std::move(done));
}

bool Initialized() {
    return Sdk().initialized;
}

// ---------------------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(Format format, std::string unitId, ResponseInfo response)
    : format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}

// The snapshot is taken here, at the time of the event, so a handler attached later does not hear
// it. Its lock is released before `fn` runs, so a handler may attach other handlers without a
// deadlock.
void FullScreenAd::Raise(std::function<void(const Handlers&)> fn) {
    OnNetworkThread([h = handlers_.Snapshot(), fn = std::move(fn)] { fn(h); });
}

// A destroyed ad returns silently, while one already used reports code 4.
void FullScreenAd::ShowSurface(std::function<void()> rewarded) {
    if (destroyed_) return;
    if (used_) {
        Raise([](const Handlers& h) {
            if (h.failed) h.failed({4, "The ad has already been shown."});
        });
        return;
    }
    // Stays set even if the sandbox refuses the surface below: that ad reports code 6 now and code
    // 4 on a further try.
    used_ = true;
    const bool paid = format_ != Format::Interstitial;
    // The outcome callback holds a shared pointer to the ad, so the ad outlives its caller's
    // reference while the surface is up. This needs an ad owned by a shared_ptr, as the load above
    // makes it.
    const bool shown = AdSandbox::Current().ShowFullScreen(
        Network::A, format_, [self = shared_from_this(), rewarded](sandbox::Outcome o) {
            if (o == sandbox::Outcome::FailShow) {
                self->Raise([](const Handlers& h) {
                    if (h.failed) h.failed({5, "The ad failed to present full screen content."});
                });
                return;
            }
            // The reward is handed over before the closed event, so a listener hears them in that
            // order. Skip and Close raise closed alone.
            if (o == sandbox::Outcome::Complete && rewarded) rewarded();
            self->Raise([](const Handlers& h) {
                if (h.closed) h.closed();
            });
        });
    if (!shown) {
        Raise([](const Handlers& h) {
            if (h.failed) h.failed({6, "Another full screen ad is already showing."});
        });
        return;
    }
    // Interstitials raise no paid event. The value is in micros, so 1500 is 0.0015 USD.
    Raise([paid](const Handlers& h) {
        if (paid && h.paid) h.paid({1500, "USD"});
        if (h.impression) h.impression();
        if (h.opened) h.opened();
    });
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<InterstitialAd>(Format::Interstitial, unitId, std::move(done));
}
void InterstitialAd::Show() {
    ShowSurface(nullptr);
}

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<RewardedAd>(Format::Rewarded, unitId, std::move(done));
}
void RewardedAd::Show(std::function<void(Reward)> onReward) {
    ShowSurface([onReward] {
        // Read on completion, so a change of the amount while the video runs still counts.
        const double amount = AdSandbox::Current().rewardAmount;
        if (onReward) OnNetworkThread([onReward, amount] { onReward({"Reward", amount}); });
    });
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<AppOpenAd>(Format::AppOpen, unitId, std::move(done));
}
void AppOpenAd::Show() {
    ShowSurface(nullptr);
}

// ---------------------------------------------------------------------------------------------

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

// A waiting load timer holds only a weak reference to `alive_`, so it finds the view gone and
// leaves its members untouched.
BannerView::~BannerView() {
    *alive_ = false;
    if (rect_) AdSandbox::Current().RemoveBanner(rect_);
}

// Only the height decides: 320x50 is a Banner, 300x250 a BigBanner. The answer picks the model
// that gives fill and latency.
Format BannerView::Format() const {
    return size_.height > AdSize::Banner().height ? Format::BigBanner : Format::Banner;
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    AdSandbox& sb = AdSandbox::Current();
    const sandbox::Format f = Format();
    const LoadResult r = sb.DecideLoad(Network::A, f, unitId_);
    std::weak_ptr<bool> alive = alive_;
    sb.After(sb.Model(Network::A, f).latency, [this, alive, r, f] {
        auto a = alive.lock();
        // Destroy leaves the object alive, so `destroyed_` is checked besides the lifetime flag.
        if (!a || !*a || destroyed_) return;
        const std::optional<AdError> error = ErrorFor(r, unitId_);
        const Handlers h = handlers_.Snapshot();
        // A failed reload leaves the earlier rectangle and response in place.
        if (error) {
            OnNetworkThread([h, e = *error] {
                if (h.failed) h.failed(e);
            });
            return;
        }
        response_ = NewResponse();
        AdSandbox& s = AdSandbox::Current();
        // The old rectangle goes before the new one is added, so a view has at most one.
        if (rect_) s.RemoveBanner(rect_);
        const std::string label =
            std::string("Test ") + (f == sandbox::Format::BigBanner ? "large banner" : "banner") +
            " - network A " + std::to_string(size_.width) + "x" + std::to_string(size_.height);
        rect_ = s.AddBanner(Network::A, f, label, PlaceBanner(size_, position_));
        // Honours a Hide made while the load was still waiting.
        s.SetBannerVisible(rect_, visible_);
        OnNetworkThread([h] {
            if (h.loaded) h.loaded();
            if (h.impression) h.impression();
        });
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    if (rect_) AdSandbox::Current().SetBannerVisible(rect_, true);
}

void BannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    if (rect_) AdSandbox::Current().SetBannerVisible(rect_, false);
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (rect_) AdSandbox::Current().RemoveBanner(rect_);
    // Zero means no rectangle, so the destructor does not remove it a second time.
    rect_ = 0;
}

// The canvas is 1280x720 with y growing downwards. A 320x50 banner lands at (960, 670) for
// BottomRight and at (480, 335) for Center.
sandbox::AdSandbox::BannerRect PlaceBanner(AdSize size, AdPosition position) {
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    const float right = 1280 - w, bottom = 720 - h, midX = right / 2, midY = bottom / 2;
    switch (position) {
        case AdPosition::Top:
            return {midX, 0, w, h};
        case AdPosition::Bottom:
            return {midX, bottom, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {right, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            break;
    }
    return {midX, midY, w, h};
}

// ---------------------------------------------------------------------------------------------

const char* AppStateName(AppState s) {
    return s == AppState::Foreground ? "Foreground" : "Background";
}

void AppStateNotifier::Subscribe(Trackable* owner, std::function<void(AppState)> fn) {
    // The callback is copied into each hand-over because the subscription needs it again for the
    // next change.
    Platform::Current().Subscribe(owner, [fn = std::move(fn)](bool paused) {
        const AppState s = paused ? AppState::Background : AppState::Foreground;
        OnNetworkThread([fn, s] { fn(s); });
    });
}

void AppStateNotifier::Unsubscribe(Trackable* owner) {
    Platform::Current().Unsubscribe(owner);
}

}  // namespace hr::ads_a
