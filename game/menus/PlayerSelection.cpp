/*
 * Runs the garage, where `index` is the truck shown and most steps work from it. Lock states are
 * rebuilt from the stored purchase flags, while a rewarded video clears one in memory only.
 * Browsing, buying and trying end in UpdateUI, which redraws the widgets and passes an unlocked
 * truck to the game state. Start must set the index first, then the locks, and only then draw,
 * because drawing reads both.
 */
#include "game/menus/PlayerSelection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/MM_Ads.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {
namespace {

// A handle with no object is skipped, here and in the two helpers below, so a scene can leave out
// a widget such as the optional truckNumberText.
void Show(const Handle<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.Get()) obj->SetActive(on);
}

void SetSlider(const Handle<Slider>& s, float v) {
    if (Slider* slider = s.Get()) slider->SetValue(v);
}

void SetText(const Handle<Text>& t, const std::string& s) {
    if (Text* text = t.Get()) text->SetText(s);
}

// Truck 0 has no purchase flag: it is open as the garage is built, and never stored as bought.
bool Bought(int i) {
    return i > 0 && PlayerPrefsManager::TruckGet(i) == 1;
}

}  // namespace

void PlayerSelection::Register(Registry& r) {
    r.Component<PlayerSelection, SceneLoadScreen>("PlayerSelection")
        .Field("cars", &PlayerSelection::cars)
        .Field("carSpecifications", &PlayerSelection::carSpecifications)
        .Field("nextPlayerBtn", &PlayerSelection::nextPlayerBtn)
        .Field("previousPlayerBtn", &PlayerSelection::previousPlayerBtn)
        .Field("buyBtn", &PlayerSelection::buyBtn)
        .Field("nextBtn", &PlayerSelection::nextBtn)
        .Field("lockIcon", &PlayerSelection::lockIcon)
        .Field("priceBox", &PlayerSelection::priceBox)
        .Field("priceText", &PlayerSelection::priceText)
        .Field("coinText", &PlayerSelection::coinText)
        .Field("noticePanel", &PlayerSelection::noticePanel)
        .Field("speed", &PlayerSelection::speed)
        .Field("brake", &PlayerSelection::brake)
        .Field("torque", &PlayerSelection::torque)
        .Field("handle", &PlayerSelection::handle)
        .Field("tryCarBtn", &PlayerSelection::tryCarBtn)
        .Field("truckMat", &PlayerSelection::truckMat)
        .Field("truckNumberText", &PlayerSelection::truckNumberText)
        .Field("index", &PlayerSelection::index)
        .ReadOnly()
        .Operation("NextPlayer", &PlayerSelection::NextPlayer)
        .Operation("PreviousPlayer", &PlayerSelection::PreviousPlayer)
        .Operation("OnBuy", &PlayerSelection::OnBuy)
        .Operation("Next", &PlayerSelection::Next)
        .Operation("Back", &PlayerSelection::Back)
        .Operation("ShowRewardedVideo", &PlayerSelection::ShowRewardedVideo)
        .Operation("ShowInterstitals", &PlayerSelection::ShowInterstitals);
}

void PlayerSelection::OnStart() {
    if (carSpecifications.size() < cars.size())
        Log::Error(Object().Path() + ": PlayerSelection has " + std::to_string(cars.size()) + " trucks but " +
                   std::to_string(carSpecifications.size()) +
                   " carSpecifications entries; the trucks without one cannot be chosen");
    // Picks the index that ShowTruck uses below; InitBuying must also come before that call, or
    // the buttons would show lock states not yet matched to the store.
    Set_SelectedBus();
    InitBuying();
    ShowCoins();
    // The bars, price and buttons match the truck the garage opens on. The game state's truck
    // is left as it was: only a browse, a purchase or a try changes it.
    ShowTruck();
}

void PlayerSelection::OnDisable() {
    StopWaitingForReward();
}

// Gives null unless the index has both a picture and a record. With 7 pictures and 5 records,
// Spec(5) is null although truck 5 can be browsed to; records beyond the last picture are never
// reached.
Specification* PlayerSelection::Spec(int i) {
    if (i < 0 || i >= TruckCount() || static_cast<std::size_t>(i) >= carSpecifications.size()) return nullptr;
    return &carSpecifications[static_cast<std::size_t>(i)];
}

void PlayerSelection::Set_SelectedBus() {
    index = PlayerPrefsManager::SelectedTruck();
    if (index < 0 || index >= TruckCount()) {
        // An old or edited save; the garage may also have fewer trucks than it had.
        Log::Error(Object().Path() + ": the stored selected truck " + std::to_string(index) +
                   " is not one of the " + std::to_string(TruckCount()) + " trucks; showing truck 0");
        // With no trucks the index is 0 as well, which is still out of range, so ShowTexture and
        // Spec check it again.
        index = 0;
    }
    ShowTexture();
}

void PlayerSelection::ShowTexture() {
    if (index < 0 || index >= TruckCount()) return;
    if (Material* m = truckMat.Get())
        m->SetTexture(Material::kMainTexture, cars[static_cast<std::size_t>(index)]);
}

void PlayerSelection::InitBuying() {
    // Truck 0 keeps the lock state it was built with. Recomputing from the store also locks
    // again a truck that was only tried.
    for (int i = 1; i < TruckCount(); ++i)
        if (Specification* s = Spec(i)) s->isLocked = PlayerPrefsManager::TruckGet(i) != 1;
}

void PlayerSelection::ShowCoins() {
    SetText(coinText, std::to_string(PlayerPrefsManager::Coin()));
}

void PlayerSelection::ShowTruck() {
    const Specification* s = Spec(index);
    if (!s) return;
    SetSlider(speed, s->speed);
    SetSlider(brake, s->brake);
    SetSlider(torque, s->torque);
    SetSlider(handle, s->handle);
    SetText(priceText, std::to_string(s->price));
    SetText(truckNumberText, "TRUCK " + std::to_string(index + 1) + " / " + std::to_string(TruckCount()));
    // Next and the four locked-truck widgets take opposite values, so a truck offers either going
    // on or buying and trying.
    Show(nextBtn, !s->isLocked);
    Show(buyBtn, s->isLocked);
    Show(lockIcon, s->isLocked);
    Show(priceBox, s->isLocked);
    Show(tryCarBtn, s->isLocked);
}

// Browsing to a locked truck leaves the game state alone: going from unlocked truck 1 to locked
// truck 2 shows truck 2 but keeps currentPlayer at 1. OnStart calls ShowTruck directly to avoid
// this write.
void PlayerSelection::UpdateUI() {
    const Specification* s = Spec(index);
    if (!s) return;
    ShowTruck();
    if (!s->isLocked) GameManager::GetOrCreate("PlayerSelection").currentPlayer = index;
}

void PlayerSelection::NextPlayer() {
    if (TruckCount() == 0) return;
    // Wraps at the end of the ring: with 7 trucks, 5 goes to 6 and 6 goes to 0.
    index = index >= TruckCount() - 1 ? 0 : index + 1;
    ShowTexture();
    UpdateUI();
}

void PlayerSelection::PreviousPlayer() {
    // With no trucks, the wrap below would set the index to -1.
    if (TruckCount() == 0) return;
    // With 7 trucks, 0 goes back to 6.
    index = index <= 0 ? TruckCount() - 1 : index - 1;
    ShowTexture();
    UpdateUI();
}

void PlayerSelection::OnBuy() {
    Specification* s = Spec(index);
    // A truck already owned has nothing to sell: no second charge.
    if (!s || index == 0 || Bought(index)) return;
    // Having exactly the price is enough: 500 coins buy a truck priced 500 and leave 0, while 499
    // bring up the notice and change nothing in the store.
    if (PlayerPrefsManager::Coin() < s->price) {
        Show(noticePanel, true);
        return;
    }
    {
        // The braces end the batch before the screen is refreshed.
        StoreBatch batch(Store::Current());  // the flag and the coins land together
        PlayerPrefsManager::TruckSet(index, 1);
        // Widened before the minus sign is applied, so the negation is done in at least 64 bits.
        PlayerPrefsManager::AddToCoin(-static_cast<long long>(s->price));
    }
    ShowCoins();
    // Must run before UpdateUI, which reads isLocked both for the buttons and to decide whether to
    // pass the truck on. It covers all trucks, so one that was tried earlier in this visit but not
    // bought is locked again here.
    InitBuying();
    UpdateUI();
}

void PlayerSelection::Next() {
    // Only a stored purchase is written here. A truck that was merely tried already reached
    // currentPlayer through UpdateUI when the video completed, and it is not remembered as the
    // truck to open on.
    if (Bought(index)) {
        GameManager::GetOrCreate("PlayerSelection").currentPlayer = index;
        PlayerPrefsManager::SelectedTruck(index);
    }
    LoadScene(NextScene);
}

void PlayerSelection::Back() {
    LoadScene(PreviousScene);
}

void PlayerSelection::ShowRewardedVideo() {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) return;
    if (ads->IsRewardedVideosAvailable()) {
        if (!rewardPending_) {  // a second tap before the video completes: still one benefit
            // The subscription carries no truck number; the handler works out the truck when it
            // runs.
            MyAdsManager::OnRewardedVideoComplete.Subscribe(this, &PlayerSelection::OnRewardedVideoComplete);
            rewardPending_ = true;
        }
        MM_Ads::ShowRewardedVideo();
    } else {
        // No video is ready, so both sources are asked to load one and nothing is left pending.
        ads->LoadAdmobRewarded();
        ads->LoadVexaRewarded();
    }
}

void PlayerSelection::OnRewardedVideoComplete() {
    // Uses the truck shown when the video completes, not the one shown at the request: asking on
    // truck 2 and browsing to truck 4 meanwhile unlocks truck 4.
    if (Specification* s = Spec(index)) {
        s->isLocked = false;  // for this visit only: no purchase flag is stored
        // Needed after the lock is cleared, to swap the buy and try buttons for Next and to make
        // this truck the current player.
        UpdateUI();
    }
    // Outside the test above, so the subscription ends even when the truck shown has no record.
    StopWaitingForReward();
}

// Shared by the handler and OnDisable. The flag follows the subscription, so a screen that never
// asked for a video unsubscribes nothing.
void PlayerSelection::StopWaitingForReward() {
    if (!rewardPending_) return;
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this, &PlayerSelection::OnRewardedVideoComplete);
    rewardPending_ = false;
}

void PlayerSelection::ShowInterstitals() {
    MM_Ads::ShowInterstital();
}

}  // namespace hr
