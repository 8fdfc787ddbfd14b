#pragma once
// The coin shop panel: 100 coins for each rewarded video watched to the end while the panel
// is enabled, whoever asked for the video. It is subscribed to the reward event exactly while
// it is enabled; its watch-video button asks for a video (or, with none ready, asks both
// networks to load one and shows nothing).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class Text;

class Shop : public Component {
  public:
    static void Register(Registry& r);

    static constexpr int kCoinsPerVideo = 100;

    Handle<Text> coinText;  // the shop's coin display, written only by a reward

    /// The watch-video button.
    void ShowRewardedVideo();
    /// The reward event's handler: 100 coins (saturating at the balance's limit), shown.
    void OnRewardedVideoComplete();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hr
