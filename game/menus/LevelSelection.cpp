/*
 * Draws the level grid from the stored unlock flags and hands a chosen level to the next scene
 * through the game state. The reward path runs on two shared members: ShowRewardedVideo puts the
 * level in levelNo and subscribes under rewardPending_, then the completion handler writes that
 * level's flag, redraws the grid and ends the subscription. Disabling the screen ends it too, so a
 * video that completes afterwards unlocks nothing here.
 */
#include "game/menus/LevelSelection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/MM_Ads.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "packages/analytics/Analytics.h"

namespace hr {
namespace {

// An index outside the list gives null, just as a handle with no object does, so the lock and
// frame lists may be shorter than lvlCards. With 10 cards and 8 locks, At(lockedBg, 9) is null and
// the caller skips that lock.
template <class T>
T* At(const std::vector<Handle<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].Get()
                                                               : nullptr;
}

}  // namespace

void LevelSelection::Register(Registry& r) {
    r.Component<LevelSelection, SceneLoadScreen>("LevelSelection")
        .Field("lvlCards", &LevelSelection::lvlCards)
        .Field("lockedBg", &LevelSelection::lockedBg)
        .Field("frames", &LevelSelection::frames)
        .Field("levelNo", &LevelSelection::levelNo)
        .ReadOnly()
        .Operation("SelectLevel", &LevelSelection::SelectLevel)
        .Operation("Next", &LevelSelection::Next)
        .Operation("Back", &LevelSelection::Back)
        .Operation("ShowInterstitals", &LevelSelection::ShowInterstitals)
        .Operation("ShowRewardedVideo", &LevelSelection::ShowRewardedVideo);
}

void LevelSelection::OnStart() {
    InitLevel();
    Analytics::ProgressionEvent(Analytics::Status::Start, "level_seletion_start", "level_seletion_start",
                                "started");
}

void LevelSelection::OnDisable() {
    StopWaitingForReward();
    Analytics::ProgressionEvent(Analytics::Status::Complete, "level_seletion_end", "level_seletion_end",
                                "ended");
}

// Sets both the open and the locked look, so it can be run again after an unlock. A card without
// an image or a Button misses only the button step; its lock overlay is still updated.
void LevelSelection::InitLevel() {
    // Card 0 is open as built and has no flag: the loop leaves it alone.
    for (int i = 1; i < CardCount(); ++i) {
        const bool open = PlayerPrefsManager::LevelSelectGet(i) == 1;
        if (SceneObject* lock = At(lockedBg, i)) lock->SetActive(!open);
        if (Image* card = At(lvlCards, i))
            if (auto* button = card->Object().GetComponent<Button>()) button->interactable = open;
    }
}

void LevelSelection::SelectLevel(int index) {
    if (index < 0 || index >= CardCount()) {
        Log::Error(Object().Path() + ": level index " + std::to_string(index) + " is not one of the " +
                   std::to_string(CardCount()) + " cards; choosing level 0");
        // With an empty grid, index 0 goes on as well: no frame is touched and level 0 is handed
        // on.
        index = 0;
    }
    // Going through every card clears the frame of an earlier choice as well as showing the new
    // one.
    for (int i = 0; i < CardCount(); ++i)
        if (SceneObject* frame = At(frames, i)) frame->SetActive(i == index);
    // Stored before the load begins, so the next scene can read the level from the game state.
    GameManager::GetOrCreate("LevelSelection").currentLevel = index;
    LoadScene(NextScene);
    MM_Ads::ShowInterstital();  // after the load has begun, behind its overlay
}

void LevelSelection::Next() {
    LoadScene(NextScene);
}

void LevelSelection::Back() {
    LoadScene(PreviousScene);
}

void LevelSelection::ShowInterstitals() {
    MM_Ads::ShowInterstital();
}

void LevelSelection::ShowRewardedVideo(int lvlNo) {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) return;
    // With 12 cards, 1 to 11 pass; 0 and 12 are refused before levelNo or the subscription
    // changes.
    if (lvlNo < 1 || lvlNo >= CardCount()) {
        // Level 0 is always open and has no flag; past the grid there is nothing to open.
        Log::Error(Object().Path() + ": level index " + std::to_string(lvlNo) +
                   " cannot be unlocked (cards 1.." + std::to_string(CardCount() - 1) +
                   " can); no video shown");
        return;
    }
    if (ads->IsRewardedVideosAvailable()) {
        // Written on each granted request, even while a subscription waits. Asking for level 3 and
        // then level 5 before a video completes leaves 5 here, so the completion opens level 5 and
        // not level 3.
        levelNo = lvlNo;
        if (!rewardPending_) {  // a second tap before the video completes: still one benefit
            MyAdsManager::OnRewardedVideoComplete.Subscribe(this, &LevelSelection::OnRewardedVideoComplete);
            rewardPending_ = true;
        }
        // Comes after subscribing, so even a completion reported during this call would reach the
        // handler.
        MM_Ads::ShowRewardedVideo();
    } else {
        // With no video ready, the tap only asks both sources to load one. Nothing is subscribed,
        // so the player has to ask again.
        ads->LoadAdmobRewarded();
        ads->LoadVexaRewarded();
    }
}

void LevelSelection::OnRewardedVideoComplete() {
    // Any value but 1 shows the card locked, so any value but 1 is unlocked here: a watched
    // video always opens the card it was for.
    if (PlayerPrefsManager::LevelSelectGet(levelNo) != 1) {
        PlayerPrefsManager::LevelSelectSet(levelNo, 1);
        InitLevel();
    }
    StopWaitingForReward();
}

void LevelSelection::StopWaitingForReward() {
    // Reached from the completion handler and from OnDisable; the flag makes the second call do
    // nothing.
    if (!rewardPending_) return;
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this, &LevelSelection::OnRewardedVideoComplete);
    rewardPending_ = false;
}

}  // namespace hr
