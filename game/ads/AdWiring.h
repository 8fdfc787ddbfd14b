#pragma once
// The handlers every network A ad gets, written once. A full-screen ad (interstitial, rewarded,
// app-open) logs each event under its name and reloads after it closes; a banner view logs its
// events and may keep a loaded flag. Every handler runs on the main thread through the owner's
// relay, and only while the owner lives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/ads/MainThreadRelay.h"
#include "packages/ads_a/NetworkA.h"

namespace hr {

struct FullScreenWiring {
    std::string name;              // "Rewarded ad": how every log line of this ad begins
    bool paid = true;              // the interstitial has no paid handler
    bool reloadOnFailure = false;  // the app-open ad loads again when it fails to open
};

/// A network A load result. A failure is logged as an error (`failed` + the error) and, while
/// `counter` is 1 or less, followed by `reload` and counted: at most two automatic reloads for
/// the owner's life. An ad that arrived is logged (`loaded` + its response); true then, and the
/// caller holds and wires it.
template <class T, class Ad>
bool TakeLoadResult(T& owner, const std::shared_ptr<Ad>& ad, const std::optional<ads_a::AdError>& error,
                    const std::string& failed, const std::string& loaded, std::int32_t& counter,
                    void (T::*reload)()) {
    if (!ad || error) {
        Log::Error(failed + (error ? error->ToString() : std::string("no ad was returned")));
        if (counter <= 1) {
            (owner.*reload)();
            ++counter;
        }
        return false;
    }
    Log::Info(loaded + ad->GetResponseInfo().ToString());
    return true;
}

/// Attaches, in this order: paid, impression recorded, clicked, full-screen content opened,
/// closed (then `reload`), failed (then `reload` when asked).
template <class T>
void WireFullScreenAd(ads_a::FullScreenAd& ad, MainThreadRelay& relay, T* owner, const FullScreenWiring& w,
                      void (T::*reload)()) {
    const std::string name = w.name;
    if (w.paid)
        ad.OnAdPaid(relay.To(owner, [name](T&, ads_a::AdValue v) {
            Log::Info(name + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
        }));
    ad.OnAdImpressionRecorded(relay.To(owner, [name](T&) { Log::Info(name + " recorded an impression."); }));
    ad.OnAdClicked(relay.To(owner, [name](T&) { Log::Info(name + " was clicked."); }));
    ad.OnAdFullScreenContentOpened(
        relay.To(owner, [name](T&) { Log::Info(name + " full screen content opened."); }));
    ad.OnAdFullScreenContentClosed(relay.To(owner, [name, reload](T& t) {
        Log::Info(name + " full screen content closed.");
        (t.*reload)();
    }));
    const bool again = w.reloadOnFailure;
    ad.OnAdFullScreenContentFailed(relay.To(owner, [name, reload, again](T& t, ads_a::AdError e) {
        Log::Error(name + " failed to open full screen content with error : " + e.ToString());
        if (again) (t.*reload)();
    }));
}

/// Attaches, in this order: loaded, load failed, impression recorded, clicked, full-screen
/// content opened, closed. `loaded` (when given) keeps whether the last load succeeded.
template <class T>
void WireBannerView(const std::shared_ptr<ads_a::BannerView>& banner, MainThreadRelay& relay, T* owner,
                    bool T::*loaded = nullptr) {
    std::weak_ptr<ads_a::BannerView> weak = banner;
    banner->OnBannerAdLoaded(relay.To(owner, [weak, loaded](T& t) {
        const auto b = weak.lock();
        Log::Info("Banner view loaded an ad with response : " + (b ? b->GetResponseInfo().ToString() : ""));
        if (loaded) t.*loaded = true;
    }));
    banner->OnBannerAdLoadFailed(relay.To(owner, [loaded](T& t, ads_a::AdError e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
        if (loaded) t.*loaded = false;
    }));
    banner->OnAdImpressionRecorded(
        relay.To(owner, [](T&) { Log::Info("Banner view recorded an impression."); }));
    banner->OnAdClicked(relay.To(owner, [](T&) { Log::Info("Banner view was clicked."); }));
    banner->OnAdFullScreenContentOpened(
        relay.To(owner, [](T&) { Log::Info("Banner view full screen content opened."); }));
    banner->OnAdFullScreenContentClosed(
        relay.To(owner, [](T&) { Log::Info("Banner view full screen content closed."); }));
}

}  // namespace hr
