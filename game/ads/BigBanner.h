#pragma once
// A large banner of network A, shown for as long as its object is enabled (a panel that
// carries it shows the banner while the panel is open).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/Ads.h"
#include "game/ads/MainThreadRelay.h"

namespace hr {

class Registry;

class BigBanner : public Component {
  public:
    static void Register(Registry& r);
    ~BigBanner() override;

    ADS AdMode = ADS::Test;
    ads_a::AdPosition bannerPosition = ads_a::AdPosition::Center;
    std::string admobBigBannerId;
    std::string bigBannerId;

    const std::shared_ptr<ads_a::BannerView>& HeldBanner() const { return banner_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void RequestBanner();
    std::shared_ptr<MainThreadRelay> relay_;
    std::shared_ptr<ads_a::BannerView> banner_;
};

}  // namespace hr
