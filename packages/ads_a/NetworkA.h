#pragma once
// Network A's stand-in SDK: banner views, interstitial, rewarded and app-open ads, and the
// app-state notifier. Calls are made on the main thread; every result, event and reward
// callback arrives on the network's own thread, so a caller must hand it to the main thread
// before it touches anything. Loads, fills and latency follow the sandbox model.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {
class Trackable;
}

namespace hr::ads_a {

/// A request with nothing in it: this game sends no keywords and no extras.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string ToString() const;
};

struct AdValue {
    std::int64_t value = 0;  // micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// An ad's event handlers, set from the main thread and read on the network's thread.
template <class H>
class LockedHandlers {
  public:
    template <class F>
    void Set(F H::*slot, F fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.*slot = std::move(fn);
    }
    H Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_;
    }

  private:
    mutable std::mutex mutex_;
    H handlers_;
};

/// The events a full-screen ad and a banner view both raise. `H` is the ad's handler record.
template <class H>
class AdEvents {
  public:
    void OnAdImpressionRecorded(std::function<void()> fn) { handlers_.Set(&H::impression, std::move(fn)); }
    void OnAdClicked(std::function<void()> fn) { handlers_.Set(&H::clicked, std::move(fn)); }
    void OnAdFullScreenContentOpened(std::function<void()> fn) { handlers_.Set(&H::opened, std::move(fn)); }
    void OnAdFullScreenContentClosed(std::function<void()> fn) { handlers_.Set(&H::closed, std::move(fn)); }

  protected:
    LockedHandlers<H> handlers_;
};

struct FullScreenHandlers {
    std::function<void(AdValue)> paid;
    std::function<void()> impression, clicked, opened, closed;
    std::function<void(AdError)> failed;
};

struct BannerHandlers {
    std::function<void()> loaded;
    std::function<void(AdError)> failed;
    std::function<void()> impression, clicked, opened, closed;
};

/// Initialises the SDK; `done` runs on the network's thread.
void Initialize(std::function<void()> done);
bool Initialized();

/// Events every full-screen ad raises. Handlers may be attached at any time from the main thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd>, public AdEvents<FullScreenHandlers> {
  public:
    virtual ~FullScreenAd() = default;
    void OnAdPaid(std::function<void(AdValue)> fn) { handlers_.Set(&Handlers::paid, std::move(fn)); }
    void OnAdFullScreenContentFailed(std::function<void(AdError)> fn) {
        handlers_.Set(&Handlers::failed, std::move(fn));
    }

    /// False once shown or destroyed: an ad is shown once.
    bool CanShowAd() const { return !destroyed_ && !used_; }
    void Destroy() { destroyed_ = true; }
    bool Destroyed() const { return destroyed_; }
    ResponseInfo GetResponseInfo() const { return response_; }
    const std::string& UnitId() const { return unitId_; }

  protected:
    FullScreenAd(sandbox::Format format, std::string unitId, ResponseInfo response);
    /// Shows the test-ad surface; `rewarded` runs before closing when the player completes it.
    void ShowSurface(std::function<void()> rewarded);

  private:
    using Handlers = FullScreenHandlers;
    void Raise(std::function<void(const Handlers&)> fn);

    sandbox::Format format_;
    std::string unitId_;
    ResponseInfo response_;
    bool destroyed_ = false;
    bool used_ = false;
};

class InterstitialAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
    void Show();

    InterstitialAd(std::string unitId, ResponseInfo r)
        : FullScreenAd(sandbox::Format::Interstitial, std::move(unitId), std::move(r)) {}
};

class RewardedAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
    /// `onReward` runs (on the network's thread) when the player has watched the whole video.
    void Show(std::function<void(Reward)> onReward);

    RewardedAd(std::string unitId, ResponseInfo r)
        : FullScreenAd(sandbox::Format::Rewarded, std::move(unitId), std::move(r)) {}
};

class AppOpenAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
    void Show();

    AppOpenAd(std::string unitId, ResponseInfo r)
        : FullScreenAd(sandbox::Format::AppOpen, std::move(unitId), std::move(r)) {}
};

/// A banner placed at a screen position. It shows itself once loaded.
class BannerView : public AdEvents<BannerHandlers> {
  public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void OnBannerAdLoaded(std::function<void()> fn) { handlers_.Set(&Handlers::loaded, std::move(fn)); }
    void OnBannerAdLoadFailed(std::function<void(AdError)> fn) {
        handlers_.Set(&Handlers::failed, std::move(fn));
    }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool Destroyed() const { return destroyed_; }
    bool Visible() const { return rect_ != 0 && visible_; }
    const std::string& UnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    ResponseInfo GetResponseInfo() const { return response_; }

  private:
    using Handlers = BannerHandlers;
    sandbox::Format Format() const;

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo response_;
    bool destroyed_ = false;
    bool visible_ = true;
    int rect_ = 0;  // the sandbox's test rectangle once loaded
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

enum class AppState { Background, Foreground };
const char* AppStateName(AppState s);  // "Background", "Foreground"

/// Reports each change of the app between background and foreground, on the network's thread.
class AppStateNotifier {
  public:
    static void Subscribe(Trackable* owner, std::function<void(AppState)> fn);
    static void Unsubscribe(Trackable* owner);
};

/// The screen rectangle (reference canvas) of a banner of `size` at `position`.
sandbox::AdSandbox::BannerRect PlaceBanner(AdSize size, AdPosition position);

}  // namespace hr::ads_a
