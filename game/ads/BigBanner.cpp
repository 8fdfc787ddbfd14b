#include "game/ads/BigBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace hr {

BigBanner::~BigBanner() {
    if (relay_) relay_->Close();
}

void BigBanner::OnEnable() {
    bigBannerId = AdMode == ADS::Live ? admobBigBannerId : sample_units::kBanner;
    RequestBanner();
}

void BigBanner::OnDisable() {
    if (banner_) banner_->Destroy();
}

void BigBanner::RequestBanner() {
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine::Current().mainThread);
    auto banner =
        std::make_shared<ads_a::BannerView>(bigBannerId, ads_a::AdSize::MediumRectangle(), bannerPosition);
    banner_ = banner;
    std::weak_ptr<ads_a::BannerView> weak = banner;
    banner->OnBannerAdLoaded(relay_->To(this, [weak](BigBanner&) {
        const auto b = weak.lock();
        Log::Info("Banner view loaded an ad with response : " + (b ? b->GetResponseInfo().ToString() : ""));
    }));
    banner->OnBannerAdLoadFailed(relay_->To(this, [](BigBanner&, ads_a::AdError e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
    }));
    banner->OnAdImpressionRecorded(
        relay_->To(this, [](BigBanner&) { Log::Info("Banner view recorded an impression."); }));
    banner->OnAdClicked(relay_->To(this, [](BigBanner&) { Log::Info("Banner view was clicked."); }));
    banner->OnAdFullScreenContentOpened(
        relay_->To(this, [](BigBanner&) { Log::Info("Banner view full screen content opened."); }));
    banner->OnAdFullScreenContentClosed(
        relay_->To(this, [](BigBanner&) { Log::Info("Banner view full screen content closed."); }));
    banner->LoadAd(ads_a::AdRequest{});
}

void BigBanner::Register(Registry& r) {
    r.Component<BigBanner>("BigBanner")
        .Field("AdMode", &BigBanner::AdMode)
        .Field("bannerPosition", &BigBanner::bannerPosition)
        .Field("admobBigBannerId", &BigBanner::admobBigBannerId)
        .Field("bigBannerId", &BigBanner::bigBannerId)
        .ReadOnly();  // chosen from AdMode when enabled
}

}  // namespace hr
