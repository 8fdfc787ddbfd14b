#pragma once
// The level grid: one card per level, open or covered by its lock from the stored unlock flags
// (card 0 is open as the grid is built and has no flag). Tapping an open card marks it with its
// frame, puts the level in the game state, starts loading NextScene and asks for an
// interstitial. A locked level can be unlocked for good by a rewarded video.
//
// Order of events: at start the cards from the flags, then "level_seletion_start"; when disabled
// (the screen is left) "level_seletion_end" and any waiting reward subscription is dropped.
// There is at most one subscription: asking again before a video completes shows another video
// and only changes which level it is for.
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/SceneLoadScreen.h"

namespace hr {

class Image;
class Registry;
class SceneObject;

class LevelSelection : public SceneLoadScreen {
  public:
    static void Register(Registry& r);

    LevelSelection() {
        NextScene = Scenes::Gameplay;
        PreviousScene = Scenes::PlayerSelection;
    }

    std::vector<Handle<Image>> lvlCards;        // in level order; each card's object has a Button
    std::vector<Handle<SceneObject>> lockedBg;  // the lock overlay of each card
    std::vector<Handle<SceneObject>> frames;    // the highlight frame of each card
    int levelNo = 0;                            // the level a pending rewarded video unlocks

    void OnStart() override;
    void OnDisable() override;

    void InitLevel();
    void SelectLevel(int index);
    void Next();
    void Back();
    void ShowInterstitals();
    void ShowRewardedVideo(int lvlNo);
    void OnRewardedVideoComplete();

    int CardCount() const { return static_cast<int>(lvlCards.size()); }
    bool RewardPending() const { return rewardPending_; }

  private:
    void StopWaitingForReward();

    bool rewardPending_ = false;
};

}  // namespace hr
