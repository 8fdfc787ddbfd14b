#pragma once
// Keeps one app-open ad of network A loaded and shows it when the app returns to the
// foreground and when start-up asks for it.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/Ads.h"
#include "game/ads/MainThreadRelay.h"

namespace hr {

class Registry;

class AppOpenAds : public Component {
  public:
    static void Register(Registry& r);
    ~AppOpenAds() override;

    /// The session's live app-open component, or nullptr.
    static AppOpenAds* Instance();

    ADS AdMode = ADS::Test;
    std::string admobApOpenId;
    std::string apOpenId;
    std::int32_t appopenloadCounter = 0;

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(ads_a::AppState state);
    void RegisterEventHandlers(const std::shared_ptr<ads_a::AppOpenAd>& ad);

    const std::shared_ptr<ads_a::AppOpenAd>& HeldAd() const { return ad_; }

    void OnCreate() override;
    void OnDestroy() override;

  private:
    MainThreadRelay& Relay();
    void OnLoaded(std::shared_ptr<ads_a::AppOpenAd> ad, std::optional<ads_a::AdError> error);

    std::shared_ptr<MainThreadRelay> relay_;
    std::shared_ptr<ads_a::AppOpenAd> ad_;
    bool subscribed_ = false;
};

}  // namespace hr
