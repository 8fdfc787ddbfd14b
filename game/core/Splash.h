#pragma once
// The start-up scene's component: fixes the frame rate, keeps the screen awake, picks the
// graphics quality on the first run, then loads the first real scene behind the splash, shows
// the loading overlay, asks for the app-open ad and lets the switch happen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "game/core/Scenes.h"

namespace hr {

class Registry;
class SceneObject;

class Splash : public Component {
  public:
    static void Register(Registry& r);

    static constexpr int kFrameRate = 60;
    /// A first run on a device with more memory than this starts at medium quality, else low.
    static constexpr int kMediumQualityAboveMB = 4200;
    static constexpr double kOverlayAfter = 4.0;  // from the start of loading
    static constexpr double kAdAfter = 1.6;       // from the overlay
    static constexpr double kSwitchAfter = 0.4;   // from the ad request

    Handle<SceneObject> loadingScreen;
    Scenes nextScene = Scenes::MainMenu;
    Scenes previousScene = Scenes::MainMenu;
    std::shared_ptr<LoadOperation> async;

    void OnStart() override;

  private:
    static void ChooseQuality();
    Sequence LoadingScene();
};

}  // namespace hr
