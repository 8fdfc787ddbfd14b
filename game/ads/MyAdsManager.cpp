/*
 * Loads, shows and reloads the banner, interstitial and rewarded ads of two networks and chooses
 * between them when a placement asks. After a short delay at start, DelayADSLoad requests the
 * first full-screen ads of both. Network A's answers come through the relay and are kept as ad
 * objects; network B's name a unit and are kept as loaded flags. The placement methods near the
 * end read both kinds of state, show what is ready and request what is missing, so a full-screen
 * request that finds nothing ready only prepares a later one.
 */
#include "game/ads/MyAdsManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SessionContext.h"
#include "game/ads/AdWiring.h"
#include "game/ads/AppOpenAds.h"

namespace hr {

using ads_a::AdError;
using ads_a::AdRequest;

namespace {
// Lives in the session context and not in a static, so that each session has its own manager. The
// handle gives null once that manager is gone.
struct ManagerSlot {
    Handle<MyAdsManager> instance;
};
Handle<MyAdsManager>& InstanceSlot() {
    return SessionContext::Current().GetOrCreate<ManagerSlot>().instance;
}

// A reward amount as a plain decimal number (1, 2.5, 1000000), never in exponent form.
std::string Number(double v) {
    // NaN is the only value unequal to itself, which is what v != v tests. Non-finite values are
    // settled here because neither branch below can write them as decimals.
    if (!std::isfinite(v)) return v != v ? "nan" : (v < 0 ? "-inf" : "inf");
    // Fixed notation can be long: 1e308 takes 309 digits, and the smallest doubles take more than
    // 320 characters. 400 leaves room for these and a sign.
    char buf[400];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // With no precision given, to_chars writes the shortest digits that read back as v. It adds no
    // terminator, so the string is cut at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
#else
    // Without floating-point to_chars (the WebAssembly build's library): the fewest decimals
    // that read back as the same value.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        // For 2.5, no decimals give "2", which does not read back as 2.5; one decimal gives "2.5"
        // and the loop stops. If nothing matches by 17 decimals, that last text is returned.
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
#endif
}
}  // namespace

MyAdsManager* MyAdsManager::Instance() {
    return InstanceSlot().Get();
}

MyAdsManager::~MyAdsManager() {
    // Callbacks still held by a network share the relay and can outlive the manager. Closing it
    // makes them drop whatever they raise from then on.
    if (relay_) relay_->Close();
}

MainThreadRelay& MyAdsManager::Relay() {
    // Made at first use and then shared by network A's load, event and reward callbacks, so that a
    // single Close cuts them all off.
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine().mainThread);
    return *relay_;
}

void MyAdsManager::OnCreate() {
    Object().MarkPersistent();
    MyAdsManager* live = Instance();
    // The first live manager keeps the slot. A later one has its object destroyed, and OnStart
    // recognises it by its not being the instance.
    if (live && live != this)
        Engine().Destroy(Object());
    else
        InstanceSlot() = this;
    ads_b::Initialize(vexaId, vexaTestMode, this);
}

void MyAdsManager::OnEnable() {
    // The request methods read only the three chosen ids, never the configured ones. They are set
    // at each enable, so a change of AdMode counts from the next enable on, and for ads requested
    // after it.
    if (AdMode == ADS::Live) {
        admobBanner = admobBannerId;
        admobInterstitial = admobInterstitialId;
        admobRewarded = admobRewardedId;
    } else {
        admobBanner = sample_units::kBanner;
        admobInterstitial = sample_units::kInterstitial;
        admobRewarded = sample_units::kRewarded;
    }
}

void MyAdsManager::OnStart() {
    // A second manager is on its way out: it must not start a second round of loads.
    if (Instance() != this) return;
    ads_a::Initialize([] {});
    // The callback holds a handle and not a bare pointer, because the manager may be destroyed
    // within the 0.4 seconds.
    Invoke(
        [self = Handle<MyAdsManager>(this)] {
            if (MyAdsManager* m = self.Get()) m->DelayADSLoad();
        },
        0.4);
}

void MyAdsManager::OnDestroy() {
    if (relay_) relay_->Close();
}

void MyAdsManager::DelayADSLoad() {
    RequestRewarded();
    RequestInterstitial();
    LoadVexaInterstitial();
    LoadVexaRewarded();
    // The app-open component is separate and may be absent; the four loads above do not depend on
    // it.
    if (AppOpenAds* a = AppOpenAds::Instance()) a->LoadAppOpenAd();
}

// ---------------------------------------------------------------------------------------------
// Network A

void MyAdsManager::RequestBanner() {
    banner_ = std::make_shared<ads_a::BannerView>(admobBanner, ads_a::AdSize::Banner(), bannerPosition);
    // Handlers are attached before LoadAd, so that no result can arrive unheard. The member
    // pointer makes them keep isAdmobBannerLoaded equal to the outcome of the last finished load.
    WireBannerView(banner_, Relay(), this, &MyAdsManager::isAdmobBannerLoaded);
    banner_->LoadAd(AdRequest{});
}

void MyAdsManager::RequestInterstitial() {
    // The relay hands the manager back as m, or skips the call if it is gone, so the lambda
    // captures nothing. Only OnInterstitialLoaded replaces the held ad, after the answer has
    // arrived.
    ads_a::InterstitialAd::Load(
        admobInterstitial, AdRequest{},
        Relay().To(this, [](MyAdsManager& m, std::shared_ptr<ads_a::InterstitialAd> ad,
                            std::optional<AdError> error) {
            m.OnInterstitialLoaded(std::move(ad), std::move(error));
        }));
}

void MyAdsManager::RequestRewarded() {
    ads_a::RewardedAd::Load(admobRewarded, AdRequest{},
                            Relay().To(this, [](MyAdsManager& m, std::shared_ptr<ads_a::RewardedAd> ad,
                                                std::optional<AdError> error) {
                                m.OnRewardedLoaded(std::move(ad), std::move(error));
                            }));
}

void MyAdsManager::OnInterstitialLoaded(std::shared_ptr<ads_a::InterstitialAd> ad,
                                        std::optional<AdError> error) {
    // A failure may call LoadAdmobInterstitial again. From a counter of 0, the first and second
    // failures each reload and raise it to 1 and 2; the third only logs. A success does not lower
    // the counter.
    if (!TakeLoadResult(*this, ad, error, "interstitial ad failed to load an ad with error : ",
                        "Interstitial ad loaded with response : ", interstitialCounter,
                        &MyAdsManager::LoadAdmobInterstitial))
        return;
    interstitial_ = ad;
    // The false leaves out the paid handler. When the ad closes, LoadAdmobInterstitial destroys it
    // and requests the next, so showing one ad also prepares its successor.
    WireFullScreenAd(*ad, Relay(), this, {"Interstitial ad", false}, &MyAdsManager::LoadAdmobInterstitial);
}

void MyAdsManager::OnRewardedLoaded(std::shared_ptr<ads_a::RewardedAd> ad, std::optional<AdError> error) {
    // Rewarded ads count their failures apart, so that failed interstitials do not use up their
    // retries.
    if (!TakeLoadResult(*this, ad, error, "Rewarded ad failed to load an ad with error : ",
                        "Rewarded ad loaded with response : ", rewardCounter,
                        &MyAdsManager::LoadAdmobRewarded))
        return;
    rewarded_ = ad;
    // The defaults apply: a paid handler, and no reload when the ad fails to open. Closing does
    // reload.
    WireFullScreenAd(*ad, Relay(), this, {"Rewarded ad"}, &MyAdsManager::LoadAdmobRewarded);
}

void MyAdsManager::LoadAndShowAdmobBanner() {
    // Destroyed first, because RequestBanner overwrites banner_ and the old view could not be
    // reached through it afterwards.
    if (banner_) banner_->Destroy();
    RequestBanner();
}

void MyAdsManager::ShowAdmobBanner() {
    if (banner_) banner_->Show();
}
void MyAdsManager::HideAdmobBanner() {
    if (banner_) banner_->Hide();
}
void MyAdsManager::DestroyAdmobBanner() {
    if (banner_) banner_->Destroy();
}

void MyAdsManager::LoadAdmobInterstitial() {
    if (interstitial_) interstitial_->Destroy();
    RequestInterstitial();
}

bool MyAdsManager::IsAdmobInterstitialLoaded() const {
    // Holding an ad is not enough: the network must also say that it can still be shown.
    return interstitial_ && interstitial_->CanShowAd();
}

void MyAdsManager::ShowAdmobInterstitial() {
    if (interstitial_) interstitial_->Show();
}

bool MyAdsManager::IsAdmobRewardedLoaded() const {
    return rewarded_ && rewarded_->CanShowAd();
}

void MyAdsManager::LoadAdmobRewarded() {
    // Unlike LoadAdmobInterstitial, this destroys the held ad only while it is showable; any other
    // is simply replaced when the new one arrives. The test also covers having no ad at all.
    if (IsAdmobRewardedLoaded()) rewarded_->Destroy();
    RequestRewarded();
}

void MyAdsManager::ShowAdmobRewarded() {
    if (!rewarded_) return;
    // Earning the reward and closing the ad are separate events. This callback only announces the
    // reward; the next load comes from the close handler attached in OnRewardedLoaded.
    rewarded_->Show(Relay().To(this, [](MyAdsManager&, ads_a::Reward r) {
        Log::Info("Rewarded ad rewarded the user. Type: " + r.type + ", amount: " + Number(r.amount) + ".");
        OnRewardedVideoComplete.Raise();
    }));
}

// ---------------------------------------------------------------------------------------------
// Network B

// Network B learns what each unit serves from us, as its dashboard would say it, before every
// load and show of the unit.
void MyAdsManager::LoadVexa(const std::string& unit, sandbox::Format format) {
    ads_b::SetUnitFormat(unit, format);
    ads_b::Load(unit, this);
}

void MyAdsManager::ShowVexa(bool loaded, const std::string& unit, sandbox::Format format) {
    // Without a loaded ad this does nothing, not even request one. Asking for the missing ad is
    // left to the placement methods.
    if (!loaded) return;
    ads_b::SetUnitFormat(unit, format);
    ads_b::Show(unit, this);
}

void MyAdsManager::LoadVexaInterstitial() {
    LoadVexa(interstitialAdUnit, sandbox::Format::Interstitial);
}
void MyAdsManager::ShowVexaInterstitial() {
    ShowVexa(isVexaInterstialLoaded, interstitialAdUnit, sandbox::Format::Interstitial);
}
void MyAdsManager::LoadVexaRewarded() {
    LoadVexa(rewardedAdUnit, sandbox::Format::Rewarded);
}
void MyAdsManager::ShowVexaRewarded() {
    ShowVexa(isVexaRewardedLoaded, rewardedAdUnit, sandbox::Format::Rewarded);
}

void MyAdsManager::LoadVexaBanner() {
    ads_b::Banner::SetPosition(bannerPositionVexa);
    // These callbacks do not pass through the relay, so the handle alone keeps them from reaching
    // a destroyed manager.
    Handle<MyAdsManager> self(this);
    ads_b::Banner::Load(bannerAdUnit, {[self] {
                                           if (auto* m = self.Get()) m->OnBannerLoaded();
                                       },
                                       [self](std::string message) {
                                           if (auto* m = self.Get()) m->OnBannerError(message);
                                       }});
}

void MyAdsManager::ShowVexaBanner() {
    Handle<MyAdsManager> self(this);
    ads_b::Banner::Show(bannerAdUnit, {[self] {
                                           if (auto* m = self.Get()) m->OnBannerClicked();
                                       },
                                       [self] {
                                           if (auto* m = self.Get()) m->OnBannerHidden();
                                       },
                                       [self] {
                                           if (auto* m = self.Get()) m->OnBannerShown();
                                       }});
}

void MyAdsManager::HideVexaBanner() {
    ads_b::Banner::Hide(false);
}

void MyAdsManager::OnInitializationComplete() {
    Log::Info("Vexa Ads initialization complete.");
}

void MyAdsManager::OnInitializationFailed(ads_b::InitializationError error, const std::string& message) {
    Log::Info(std::string("Vexa Ads Initialization Failed: ") + ads_b::ErrorName(error) + " - " + message);
}

void MyAdsManager::OnVexaAdsAdLoaded(const std::string& id) {
    Log::Info("Ad Loaded: " + id);
    // Ids of other units change neither flag. The two tests are independent, so an id configured
    // for both kinds would set both flags.
    if (id == interstitialAdUnit) isVexaInterstialLoaded = true;
    if (id == rewardedAdUnit) isVexaRewardedLoaded = true;
}

void MyAdsManager::OnVexaAdsFailedToLoad(const std::string& id, ads_b::LoadError error,
                                         const std::string& message) {
    Log::Info("Ad Failed To Load: " + id);
    // Clearing the flag makes the placements see the ad as missing and request it again. There is
    // no automatic retry here, unlike for network A.
    if (id == interstitialAdUnit) isVexaInterstialLoaded = false;
    if (id == rewardedAdUnit) isVexaRewardedLoaded = false;
    Log::Info("Error loading Ad Unit " + id + ": " + ads_b::ErrorName(error) + " - " + message);
}

void MyAdsManager::OnVexaAdsShowFailure(const std::string& id, ads_b::ShowError error,
                                        const std::string& message) {
    Log::Info("Ad Failed To Show: " + id);
    // An ad that could not be shown no longer counts as ready, so the next placement requests a
    // new one.
    if (id == interstitialAdUnit) isVexaInterstialLoaded = false;
    if (id == rewardedAdUnit) isVexaRewardedLoaded = false;
    Log::Info("Error showing Ad Unit " + id + ": " + ads_b::ErrorName(error) + " - " + message);
}

void MyAdsManager::OnVexaAdsShowStart(const std::string&) {}
void MyAdsManager::OnVexaAdsShowClick(const std::string&) {}

void MyAdsManager::OnVexaAdsShowComplete(const std::string& id, ads_b::ShowCompletionState state) {
    // An interstitial is reloaded whatever its completion state. A rewarded ad must have reached
    // Completed before the reward is raised, so a skipped video earns nothing.
    if (id == interstitialAdUnit) {
        Log::Info("Vexa Interstial Ads Completed");
        LoadVexaInterstitial();
    }
    if (id == rewardedAdUnit && state == ads_b::ShowCompletionState::Completed) {
        Log::Info("Vexa Ads Rewarded Ad Completed");
        OnRewardedVideoComplete.Raise();
        LoadVexaRewarded();
    }
}

void MyAdsManager::OnBannerLoaded() {
    Log::Info("Banner loaded");
}

void MyAdsManager::OnBannerError(const std::string& message) {
    Log::Info("Banner Error: " + message);
}

// ---------------------------------------------------------------------------------------------
// Placements

void MyAdsManager::ShowInterstialAds() {
    // The sequence runs on over later frames, so this returns before the ad appears.
    StartSequence(Interstitial_With_LoadingScreen());
}

Sequence MyAdsManager::Interstitial_With_LoadingScreen() {
    // The network is chosen before the loading panel appears, so the panel is never shown for a
    // request that has no ad to offer.
    enum class Pick { None, A, B } pick = Pick::None;
    if (adPiority == ADPiority::Admob) {
        if (IsAdmobInterstitialLoaded()) {
            pick = Pick::A;
        } else {
            // The answer to this load arrives later and cannot serve the present request. With A
            // missing and B loaded, A is requested and B picked; with both missing, both are
            // requested and pick stays None.
            LoadAdmobInterstitial();
            if (isVexaInterstialLoaded)
                pick = Pick::B;
            else
                LoadVexaInterstitial();
        }
    } else if (adPiority == ADPiority::Vexa) {
        if (isVexaInterstialLoaded) {
            pick = Pick::B;
        } else {
            LoadVexaInterstitial();
            if (IsAdmobInterstitialLoaded())
                pick = Pick::A;
            else
                LoadAdmobInterstitial();
        }
    }
    if (pick != Pick::None) {
        if (SceneObject* panel = adLoadingPanel.Get()) panel->SetActive(true);
        co_await WaitSeconds{1.1};
        // Looked up again, because the panel may have been destroyed during the 1.1 seconds.
        if (SceneObject* panel = adLoadingPanel.Get()) panel->SetActive(false);
        // Network B's flag is tested once more inside ShowVexaInterstitial, so if it was cleared
        // during the wait nothing is shown.
        if (pick == Pick::A)
            ShowAdmobInterstitial();
        else
            ShowVexaInterstitial();
    }
    co_await NextFrame{};
}

// The priority is an argument, separate from the adPiority field, so that a caller can choose the
// first network for a single request.
void MyAdsManager::ShowRewardedVideos(ADPiority _adPiority) {
    if (_adPiority == ADPiority::Vexa) {
        if (isVexaRewardedLoaded) {
            ShowVexaRewarded();
        } else if (IsAdmobRewardedLoaded()) {
            // The preferred network had nothing ready, so it is asked to load for next time while
            // the other one fills in now.
            LoadVexaRewarded();
            ShowAdmobRewarded();
        } else {
            // Nothing can be shown for this request. Both are loaded, so that whichever arrives
            // can serve a later one.
            LoadVexaRewarded();
            LoadAdmobRewarded();
        }
    } else if (_adPiority == ADPiority::Admob) {
        if (IsAdmobRewardedLoaded()) {
            ShowAdmobRewarded();
        } else if (isVexaRewardedLoaded) {
            LoadAdmobRewarded();
            ShowVexaRewarded();
        } else {
            LoadAdmobRewarded();
            LoadVexaRewarded();
        }
    }
}

bool MyAdsManager::IsRewardedVideosAvailable() const {
    if (IsAdmobRewardedLoaded()) return true;
    return isVexaRewardedLoaded;
}

void MyAdsManager::ShowLoadBannerAds() {
    if (adPiority == ADPiority::Vexa) {
        // The loaded state is read again at each step, because the calls in between may change it.
        // Network A is the fallback: its banner is removed once B has one, and is requested only
        // while B has none.
        if (!VexaBannerLoaded()) LoadVexaBanner();
        if (VexaBannerLoaded()) ShowVexaBanner();
        if (VexaBannerLoaded() && isAdmobBannerLoaded && banner_) banner_->Destroy();
        if (!VexaBannerLoaded()) LoadAndShowAdmobBanner();
    } else if (adPiority == ADPiority::Admob) {
        LoadAndShowAdmobBanner();
        // The flag is set by a handler that the relay queues, so it tells how an earlier load
        // ended and not the one just started. On the first call it is still false, and network B
        // is tried as well.
        if (isAdmobBannerLoaded) {
            if (VexaBannerLoaded()) HideVexaBanner();
            return;
        }
        if (!VexaBannerLoaded()) LoadVexaBanner();
        if (VexaBannerLoaded()) ShowVexaBanner();
    }
}

void MyAdsManager::ShowBanners() {
    // Works only with banners already loaded and requests none, unlike ShowLoadBannerAds.
    if (isAdmobBannerLoaded && banner_) banner_->Show();
    if (VexaBannerLoaded()) ShowVexaBanner();
}

void MyAdsManager::HideBanners() {
    if (isAdmobBannerLoaded && banner_) banner_->Hide();
    if (VexaBannerLoaded()) HideVexaBanner();
}

void MyAdsManager::DestryBanners() {
    // Touches only network A's banner; one from network B stays as it is.
    if (isAdmobBannerLoaded && banner_) banner_->Destroy();
}

void MyAdsManager::ShowTestRewardedAds() {
    ShowRewardedVideos(ADPiority::Vexa);
}

// ---------------------------------------------------------------------------------------------

void MyAdsManager::Register(Registry& r) {
    // The strings, odd spellings included, are the names by which scene data and scripts reach
    // these members, so changing one breaks whatever mentions it. ReadOnly applies to the field
    // just before it, so nothing may be inserted between the two.
    r.Component<MyAdsManager>("MyAdsManager")
        .Field("AdMode", &MyAdsManager::AdMode)
        .Field("vexaTestMode", &MyAdsManager::vexaTestMode)
        .Field("adPiority", &MyAdsManager::adPiority)
        .Field("bannerPosition", &MyAdsManager::bannerPosition)
        .Field("bannerPositionVexa", &MyAdsManager::bannerPositionVexa)
        .Field("admobBannerId", &MyAdsManager::admobBannerId)
        .Field("admobInterstitialId", &MyAdsManager::admobInterstitialId)
        .Field("admobRewardedId", &MyAdsManager::admobRewardedId)
        .Field("vexaId", &MyAdsManager::vexaId)
        .Field("bannerAdUnit", &MyAdsManager::bannerAdUnit)
        .Field("interstitialAdUnit", &MyAdsManager::interstitialAdUnit)
        .Field("rewardedAdUnit", &MyAdsManager::rewardedAdUnit)
        .Field("adLoadingPanel", &MyAdsManager::adLoadingPanel)
        // Kept by code; listed so that dumps and scripts can read them.
        .Field("admobBanner", &MyAdsManager::admobBanner)
        .ReadOnly()
        .Field("admobInterstitial", &MyAdsManager::admobInterstitial)
        .ReadOnly()
        .Field("admobRewarded", &MyAdsManager::admobRewarded)
        .ReadOnly()
        .Field("interstitialCounter", &MyAdsManager::interstitialCounter)
        .ReadOnly()
        .Field("rewardCounter", &MyAdsManager::rewardCounter)
        .ReadOnly()
        .Field("isVexaInterstialLoaded", &MyAdsManager::isVexaInterstialLoaded)
        .ReadOnly()
        .Field("isVexaRewardedLoaded", &MyAdsManager::isVexaRewardedLoaded)
        .ReadOnly()
        .Field("isAdmobBannerLoaded", &MyAdsManager::isAdmobBannerLoaded)
        .ReadOnly()
        .Operation("LoadAndShowAdmobBanner", &MyAdsManager::LoadAndShowAdmobBanner)
        .Operation("ShowAdmobBanner", &MyAdsManager::ShowAdmobBanner)
        .Operation("HideAdmobBanner", &MyAdsManager::HideAdmobBanner)
        .Operation("DestroyAdmobBanner", &MyAdsManager::DestroyAdmobBanner)
        .Operation("LoadAdmobInterstitial", &MyAdsManager::LoadAdmobInterstitial)
        .Operation("ShowAdmobInterstitial", &MyAdsManager::ShowAdmobInterstitial)
        .Operation("LoadAdmobRewarded", &MyAdsManager::LoadAdmobRewarded)
        .Operation("ShowAdmobRewarded", &MyAdsManager::ShowAdmobRewarded)
        .Operation("LoadVexaInterstitial", &MyAdsManager::LoadVexaInterstitial)
        .Operation("ShowVexaInterstitial", &MyAdsManager::ShowVexaInterstitial)
        .Operation("LoadVexaRewarded", &MyAdsManager::LoadVexaRewarded)
        .Operation("ShowVexaRewarded", &MyAdsManager::ShowVexaRewarded)
        .Operation("LoadVexaBanner", &MyAdsManager::LoadVexaBanner)
        .Operation("ShowVexaBanner", &MyAdsManager::ShowVexaBanner)
        .Operation("HideVexaBanner", &MyAdsManager::HideVexaBanner)
        .Operation("ShowInterstialAds", &MyAdsManager::ShowInterstialAds)
        .Operation("ShowRewardedVideos", &MyAdsManager::ShowRewardedVideos)
        .Operation("ShowLoadBannerAds", &MyAdsManager::ShowLoadBannerAds)
        .Operation("ShowBanners", &MyAdsManager::ShowBanners)
        .Operation("HideBanners", &MyAdsManager::HideBanners)
        .Operation("DestryBanners", &MyAdsManager::DestryBanners)
        .Operation("ShowTestRewardedAds", &MyAdsManager::ShowTestRewardedAds);
}

}  // namespace hr
