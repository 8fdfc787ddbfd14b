#include "game/core/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "game/ads/MM_Ads.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {
namespace {
// The facade shows the app-open ad only when its component exists and has an ad ready; the
// line says the request was made either way.
void ShowOpenAppAd() {
    Log::Info("app-open ad requested");
    MM_Ads::ShowOpenAppAd();
}
}  // namespace

void Splash::Register(Registry& r) {
    r.Component<Splash>("Splash")
        .Field("loadingScreen", &Splash::loadingScreen)
        .Field("nextScene", &Splash::nextScene)
        .Field("previousScene", &Splash::previousScene);
}

void Splash::OnStart() {
    Platform& p = Platform::Current();
    p.targetFrameRate = kFrameRate;
    p.sleepTimeout = Platform::kNeverSleep;
    ChooseQuality();
    StartSequence(LoadingScene());
}

// Start-up never picks high quality; only the settings panel does, and a stored choice is
// never overridden here.
void Splash::ChooseQuality() {
    Platform& p = Platform::Current();
    const int stored = PlayerPrefsManager::Quality();
    if (p.systemMemoryMB > kMediumQualityAboveMB && stored == PlayerPrefsManager::kQualityNotChosen) {
        p.SetQualityLevel(1);
        PlayerPrefsManager::Quality(1);
    } else if (stored == PlayerPrefsManager::kQualityNotChosen) {
        p.SetQualityLevel(0);
        PlayerPrefsManager::Quality(0);
    } else {
        p.SetQualityLevel(stored);
    }
}

Sequence Splash::LoadingScene() {
    async = Engine().scenes.LoadSceneAsync(SceneName(nextScene));
    if (!async) co_return;  // refused and logged by the scene manager; nothing to switch to
    async->allowSceneActivation = false;
    co_await WaitSeconds{kOverlayAfter};
    if (SceneObject* overlay = loadingScreen.Get()) overlay->SetActive(true);
    co_await WaitSeconds{kAdAfter};
    ShowOpenAppAd();
    co_await WaitSeconds{kSwitchAfter};
    async->allowSceneActivation = true;
}

}  // namespace hr
