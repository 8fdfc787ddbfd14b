/*
 * Keeps asking for a video apart from being paid for it: the button talks to the ad classes, and
 * the coins come in later through the ads manager's event.
 */
#include "game/menus/Shop.h"

#include <string>

#include "engine/core/Registration.h"
#include "engine/ui/Text.h"
#include "game/ads/MM_Ads.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {

void Shop::Register(Registry& r) {
    r.Component<Shop>("Shop")
        .Field("coinText", &Shop::coinText)
        .Operation("ShowRewardedVideo", &Shop::ShowRewardedVideo);
}

void Shop::OnEnable() {
    MyAdsManager::OnRewardedVideoComplete.Subscribe(this, &Shop::OnRewardedVideoComplete);
}

void Shop::OnDisable() {
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this, &Shop::OnRewardedVideoComplete);
}

void Shop::ShowRewardedVideo() {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) return;
    if (ads->IsRewardedVideosAvailable()) {
        MM_Ads::ShowRewardedVideo();
        return;
    }
    // The player has to press again once one has loaded.
    ads->LoadAdmobRewarded();
    ads->LoadVexaRewarded();
}

void Shop::OnRewardedVideoComplete() {
    // The balance is changed before the label is looked up, so a missing label loses no coins.
    const int coins = PlayerPrefsManager::AddToCoin(kCoinsPerVideo);
    if (Text* t = coinText.Get()) t->text = std::to_string(coins);
}

}  // namespace hr
