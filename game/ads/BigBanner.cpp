/*
 * Creates and loads a medium rectangle banner each time the component is enabled and destroys it
 * when disabled. The relay is made once and kept across these rounds, then closed by the
 * destructor.
 */
#include "game/ads/BigBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "game/ads/AdWiring.h"

namespace hr {

BigBanner::~BigBanner() {
    if (relay_) relay_->Close();
}

void BigBanner::OnEnable() {
    // Chosen again at each enable, so a changed AdMode takes effect the next time.
    bigBannerId = AdMode == ADS::Live ? admobBigBannerId : sample_units::kBanner;
    RequestBanner();
}

void BigBanner::OnDisable() {
    if (banner_) banner_->Destroy();
}

void BigBanner::RequestBanner() {
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine().mainThread);
    banner_ =
        std::make_shared<ads_a::BannerView>(bigBannerId, ads_a::AdSize::MediumRectangle(), bannerPosition);
    // Handlers go on before LoadAd, so that no result can arrive unheard. No loaded flag is
    // passed, as none is kept here.
    WireBannerView(banner_, *relay_, this);
    banner_->LoadAd(ads_a::AdRequest{});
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
