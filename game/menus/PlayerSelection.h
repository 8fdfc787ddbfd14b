#pragma once
// The garage: one truck model whose livery (its material's main texture) changes as the player
// browses the trucks in a ring. Each truck is one texture of `cars` and one record of
// `carSpecifications`: lock, price and four stats on sliders. A locked truck is bought with
// stored coins or tried for this visit through a rewarded video; Next goes on with the truck
// shown and remembers it when it is bought.
//
// The chosen truck reaches play through the game state's `currentPlayer`, which follows the last
// unlocked truck shown; the stored "selectedtruck" is only where the garage opens next time.
// A reward subscription lasts from a granted request until the handler has run once or the
// screen is disabled, and there is at most one: asking again before a video completes shows
// another video but does not subscribe twice.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/media/Material.h"
#include "game/core/SceneLoadScreen.h"
#include "game/menus/Specification.h"

namespace hr {

class Registry;
class SceneObject;
class Slider;
class Text;

class PlayerSelection : public SceneLoadScreen {
  public:
    static void Register(Registry& r);

    PlayerSelection() {
        NextScene = Scenes::LevelSelection;
        PreviousScene = Scenes::MainMenu;
    }

    std::vector<std::string> cars;  // one picture per truck; its length is the number of trucks
    std::vector<Specification> carSpecifications;          // parallel to cars
    Handle<SceneObject> nextPlayerBtn, previousPlayerBtn;  // never changed by the screen
    Handle<SceneObject> buyBtn;                            // shown for a locked truck
    Handle<SceneObject> nextBtn;                           // shown for an unlocked truck
    Handle<SceneObject> lockIcon, priceBox;                // shown for a locked truck
    Handle<Text> priceText, coinText;
    Handle<SceneObject> noticePanel;  // the coins do not cover the price
    Handle<Slider> speed, brake, torque, handle;
    Handle<SceneObject> tryCarBtn;  // shown for a locked truck
    MaterialRef truckMat;           // the material of the truck model shown
    /// Optional: "TRUCK 3 / 7" for the truck shown, so browsing shows where it is in the ring.
    Handle<Text> truckNumberText;
    int index = 0;  // the truck shown

    void OnStart() override;
    void OnDisable() override;

    void Set_SelectedBus();
    void InitBuying();
    void UpdateUI();
    void NextPlayer();
    void PreviousPlayer();
    void OnBuy();
    void Next();
    void Back();
    void ShowRewardedVideo();
    void OnRewardedVideoComplete();
    void ShowInterstitals();

    int TruckCount() const { return static_cast<int>(cars.size()); }
    /// True while a completed video would unlock the truck shown.
    bool RewardPending() const { return rewardPending_; }

  private:
    Specification* Spec(int i);
    void ShowTexture();
    /// Sliders, price and the five widgets for the truck shown; the game state is not touched.
    void ShowTruck();
    void ShowCoins();
    void StopWaitingForReward();

    bool rewardPending_ = false;
};

}  // namespace hr
