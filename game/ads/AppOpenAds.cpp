#include "game/ads/AppOpenAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace hr {

using ads_a::AdError;

Handle<AppOpenAds> AppOpenAds::instance_;

AppOpenAds::~AppOpenAds() {
    if (relay_) relay_->Close();
    if (subscribed_) ads_a::AppStateNotifier::Unsubscribe(this);
}

MainThreadRelay& AppOpenAds::Relay() {
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine::Current().mainThread);
    return *relay_;
}

void AppOpenAds::OnCreate() {
    AppOpenAds* live = instance_.Get();
    if (live && live != this)
        Engine::Current().Destroy(Object());
    else
        instance_ = this;
    apOpenId = AdMode == ADS::Live ? admobApOpenId : sample_units::kAppOpen;
    ads_a::AppStateNotifier::Subscribe(
        this, Relay().To(this, [](AppOpenAds& a, ads_a::AppState s) { a.OnAppStateChanged(s); }));
    subscribed_ = true;
}

void AppOpenAds::OnDestroy() {
    if (subscribed_) ads_a::AppStateNotifier::Unsubscribe(this);
    subscribed_ = false;
    if (relay_) relay_->Close();
}

void AppOpenAds::LoadAppOpenAd() {
    if (ad_) {
        ad_->Destroy();
        ad_.reset();
    }
    Log::Info("Loading the app open ad.");
    ads_a::AppOpenAd::Load(
        apOpenId, ads_a::AdRequest{},
        Relay().To(this, [](AppOpenAds& a, std::shared_ptr<ads_a::AppOpenAd> ad,
                            std::optional<AdError> error) { a.OnLoaded(std::move(ad), std::move(error)); }));
}

void AppOpenAds::OnLoaded(std::shared_ptr<ads_a::AppOpenAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        Log::Error("app open ad failed to load an ad with error : " +
                   (error ? error->ToString() : std::string("no ad was returned")));
        if (appopenloadCounter <= 1) {
            LoadAppOpenAd();
            ++appopenloadCounter;
        }
        return;
    }
    Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    ad_ = ad;
    RegisterEventHandlers(ad);
}

void AppOpenAds::RegisterEventHandlers(const std::shared_ptr<ads_a::AppOpenAd>& ad) {
    ad->OnAdPaid(Relay().To(this, [](AppOpenAds&, ads_a::AdValue v) {
        Log::Info("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    }));
    ad->OnAdImpressionRecorded(
        Relay().To(this, [](AppOpenAds&) { Log::Info("App open ad recorded an impression."); }));
    ad->OnAdClicked(Relay().To(this, [](AppOpenAds&) { Log::Info("App open ad was clicked."); }));
    ad->OnAdFullScreenContentOpened(
        Relay().To(this, [](AppOpenAds&) { Log::Info("App open ad full screen content opened."); }));
    ad->OnAdFullScreenContentClosed(Relay().To(this, [](AppOpenAds& a) {
        Log::Info("App open ad full screen content closed.");
        a.LoadAppOpenAd();
    }));
    ad->OnAdFullScreenContentFailed(Relay().To(this, [](AppOpenAds& a, AdError e) {
        Log::Error("App open ad failed to open full screen content with error : " + e.ToString());
        a.LoadAppOpenAd();
    }));
}

void AppOpenAds::OnAppStateChanged(ads_a::AppState state) {
    Log::Info(std::string("App State changed to : ") + ads_a::AppStateName(state));
    if (state == ads_a::AppState::Foreground) ShowAppOpenAd();
}

void AppOpenAds::ShowAppOpenAd() {
    if (ad_ && ad_->CanShowAd()) {
        Log::Info("Showing app open ad.");
        ad_->Show();
        return;
    }
    LoadAppOpenAd();
    Log::Error("App open ad is not ready yet.");
}

void AppOpenAds::Register(Registry& r) {
    r.Component<AppOpenAds>("AppOpenAds")
        .Field("AdMode", &AppOpenAds::AdMode)
        .Field("admobApOpenId", &AppOpenAds::admobApOpenId)
        .Field("apOpenId", &AppOpenAds::apOpenId)
        .ReadOnly()  // chosen from AdMode on creation
        .Field("appopenloadCounter", &AppOpenAds::appopenloadCounter)
        .ReadOnly()
        .Operation("LoadAppOpenAd", &AppOpenAds::LoadAppOpenAd)
        .Operation("ShowAppOpenAd", &AppOpenAds::ShowAppOpenAd);
}

}  // namespace hr
