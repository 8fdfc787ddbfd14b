#pragma once
// The one component that talks to both ad networks: it loads, keeps, shows and reloads their
// ads, turns a completed rewarded video of either network into OnRewardedVideoComplete, and
// decides per placement which network serves it. It lives on an object that survives scene
// changes, once for the whole run.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/SessionEvent.h"
#include "game/ads/Ads.h"
#include "game/ads/MainThreadRelay.h"

namespace hr {

class Registry;
class SceneObject;

/// The session's list behind the reward event.
struct RewardEvents {
    MulticastEvent<> rewardedVideoComplete;
};

/// A reward handler: a component's operation taking nothing, subscribed to the reward event.
template <class T>
using GivenReward = void (T::*)();

class MyAdsManager : public Component,
                     public ads_b::InitializationListener,
                     public ads_b::LoadListener,
                     public ads_b::ShowListener {
  public:
    static void Register(Registry& r);
    ~MyAdsManager() override;

    /// The session's live manager, or nullptr.
    static MyAdsManager* Instance();
    /// Raised once per completed rewarded video of either network. Subscribing appends (the same
    /// handler may stand twice), unsubscribing removes the last equal entry, a raise calls the
    /// list as it stood when it began, and a handler whose component is gone is skipped.
    static constexpr SessionEvent<RewardEvents, &RewardEvents::rewardedVideoComplete>
        OnRewardedVideoComplete{};

    ADS AdMode = ADS::Test;
    bool vexaTestMode = true;
    ADPiority adPiority = ADPiority::Admob;
    ads_a::AdPosition bannerPosition = ads_a::AdPosition::Top;
    ads_b::BannerPosition bannerPositionVexa = ads_b::BannerPosition::TopCenter;
    std::string admobBanner, admobInterstitial, admobRewarded;
    std::string admobBannerId, admobInterstitialId, admobRewardedId;
    std::string vexaId;
    std::string bannerAdUnit, interstitialAdUnit, rewardedAdUnit;
    std::int32_t interstitialCounter = 0;
    std::int32_t rewardCounter = 0;
    bool isVexaInterstialLoaded = false;
    bool isVexaRewardedLoaded = false;
    bool isAdmobBannerLoaded = false;
    Handle<SceneObject> adLoadingPanel;

    // Network A.
    void LoadAndShowAdmobBanner();
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void DestroyAdmobBanner();
    void LoadAdmobInterstitial();
    bool IsAdmobInterstitialLoaded() const;
    void ShowAdmobInterstitial();
    void LoadAdmobRewarded();
    void ShowAdmobRewarded();
    bool IsAdmobRewardedLoaded() const;

    // Network B.
    void LoadVexaInterstitial();
    void ShowVexaInterstitial();
    void LoadVexaRewarded();
    void ShowVexaRewarded();
    void LoadVexaBanner();
    void ShowVexaBanner();
    void HideVexaBanner();

    // Network B's listener roles.
    void OnInitializationComplete() override;
    void OnInitializationFailed(ads_b::InitializationError error, const std::string& message) override;
    void OnVexaAdsAdLoaded(const std::string& adUnitId) override;
    void OnVexaAdsFailedToLoad(const std::string& adUnitId, ads_b::LoadError error,
                               const std::string& message) override;
    void OnVexaAdsShowStart(const std::string& adUnitId) override;
    void OnVexaAdsShowClick(const std::string& adUnitId) override;
    void OnVexaAdsShowComplete(const std::string& adUnitId, ads_b::ShowCompletionState state) override;
    void OnVexaAdsShowFailure(const std::string& adUnitId, ads_b::ShowError error,
                              const std::string& message) override;
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

    // Placements.
    void ShowInterstialAds();
    void ShowRewardedVideos(ADPiority _adPiority);
    bool IsRewardedVideosAvailable() const;
    void ShowLoadBannerAds();
    void ShowBanners();
    void HideBanners();
    void DestryBanners();
    void ShowTestRewardedAds();

    void DelayADSLoad();

    // What the manager holds of network A, for the placements and for tests.
    const std::shared_ptr<ads_a::BannerView>& HeldBanner() const { return banner_; }
    const std::shared_ptr<ads_a::InterstitialAd>& HeldInterstitial() const { return interstitial_; }
    const std::shared_ptr<ads_a::RewardedAd>& HeldRewarded() const { return rewarded_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    MainThreadRelay& Relay();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void LoadVexa(const std::string& unit, sandbox::Format format);
    void ShowVexa(bool loaded, const std::string& unit, sandbox::Format format);
    void OnInterstitialLoaded(std::shared_ptr<ads_a::InterstitialAd> ad, std::optional<ads_a::AdError> error);
    void OnRewardedLoaded(std::shared_ptr<ads_a::RewardedAd> ad, std::optional<ads_a::AdError> error);
    Sequence Interstitial_With_LoadingScreen();
    bool VexaBannerLoaded() const { return ads_b::Banner::IsLoaded(); }

    std::shared_ptr<MainThreadRelay> relay_;
    std::shared_ptr<ads_a::BannerView> banner_;
    std::shared_ptr<ads_a::InterstitialAd> interstitial_;
    std::shared_ptr<ads_a::RewardedAd> rewarded_;
};

}  // namespace hr
