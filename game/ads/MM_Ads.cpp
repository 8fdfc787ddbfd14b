/*
 * Forwards each static call to the session's live MyAdsManager or AppOpenAds, looked up afresh
 * every time so that no pointer outlives its component.
 */
#include "game/ads/MM_Ads.h"

#include "game/ads/AppOpenAds.h"
#include "game/ads/MyAdsManager.h"

namespace hr {

void MM_Ads::ShowInterstital() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->ShowInterstialAds();
}
void MM_Ads::ShowRewardedVideo() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->ShowRewardedVideos(ADPiority::Vexa);
}
void MM_Ads::LoadShowBanner() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->ShowLoadBannerAds();
}
// Shows only banners that are already loaded; LoadShowBanner is the call that requests them.
void MM_Ads::ShowBanner() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->ShowBanners();
}
void MM_Ads::DestroyBanner() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->DestryBanners();
}
void MM_Ads::HideBanner() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->HideBanners();
}
void MM_Ads::ShowOpenAppAd() {
    if (AppOpenAds* a = AppOpenAds::Instance()) a->ShowAppOpenAd();
}

}  // namespace hr
