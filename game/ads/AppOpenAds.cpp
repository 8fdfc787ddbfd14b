/*
 * Holds at most one app-open ad, shows it when the app comes to the foreground, and replaces it
 * after use. OnCreate picks the ad unit and subscribes to app state changes; LoadAppOpenAd
 * requests an ad, OnLoaded keeps and wires it, and its close or failure to open leads back to
 * LoadAppOpenAd. Network callbacks pass through one relay, which is closed when the component goes
 * away.
 */
#include "game/ads/AppOpenAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SessionContext.h"
#include "game/ads/AdWiring.h"

namespace hr {

using ads_a::AdError;

namespace {
// Lives in the session context and not in a static, so that each session has its own instance.
struct AppOpenSlot {
    Handle<AppOpenAds> instance;
};
Handle<AppOpenAds>& InstanceSlot() {
    return SessionContext::Current().GetOrCreate<AppOpenSlot>().instance;
}
}  // namespace

AppOpenAds* AppOpenAds::Instance() {
    return InstanceSlot().Get();
}

AppOpenAds::~AppOpenAds() {
    // Repeats the clean-up of OnDestroy for a component deleted without it. A second Close changes
    // nothing, and subscribed_ prevents unsubscribing twice.
    if (relay_) relay_->Close();
    if (subscribed_) ads_a::AppStateNotifier::Unsubscribe(this);
}

MainThreadRelay& AppOpenAds::Relay() {
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine().mainThread);
    return *relay_;
}

void AppOpenAds::OnCreate() {
    AppOpenAds* live = Instance();
    if (live && live != this)
        Engine().Destroy(Object());
    else
        InstanceSlot() = this;
    // LoadAppOpenAd reads only apOpenId, so the choice must be made before the first load.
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
    // The old ad is given up before the request, so nothing is held until OnLoaded receives the
    // new one.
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
    if (!TakeLoadResult(*this, ad, error, "app open ad failed to load an ad with error : ",
                        "App open ad loaded with response : ", appopenloadCounter,
                        &AppOpenAds::LoadAppOpenAd))
        return;
    // Reached only with a usable ad. After a failure TakeLoadResult has already logged it and,
    // while its counter allows, asked for another.
    ad_ = ad;
    RegisterEventHandlers(ad);
}

void AppOpenAds::RegisterEventHandlers(const std::shared_ptr<ads_a::AppOpenAd>& ad) {
    // The two flags add the paid handler and a reload when the ad fails to open.
    WireFullScreenAd(*ad, Relay(), this, {"App open ad", true, true}, &AppOpenAds::LoadAppOpenAd);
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
    // The ad asked for here is not shown on arrival; it waits for the next foreground change or
    // call.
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
