#include "game/core/SceneLoadScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"

namespace hr {

void SceneLoadScreen::Register(Registry& r) {
    r.BaseType<SceneLoadScreen>("SceneLoadScreen")
        .Field("NextScene", &SceneLoadScreen::NextScene)
        .Field("PreviousScene", &SceneLoadScreen::PreviousScene)
        .Field("loadingScreen", &SceneLoadScreen::loadingScreen);
}

void SceneLoadScreen::LoadScene(Scenes scene) {
    StartSequence(LoadSceneSequence(SceneName(scene)));
}

Sequence SceneLoadScreen::LoadSceneSequence(std::string scene) {
    if (LoadPending()) {
        Log::Info(Object().Path() + ": request for scene '" + scene + "' ignored; '" + async->sceneName +
                  "' is already loading");
        co_return;
    }
    async = Engine().scenes.LoadSceneAsync(scene);
    if (!async) {
        Log::Error(Object().Path() + ": cannot load scene '" + scene + "'; staying on this screen");
        co_return;
    }
    async->allowSceneActivation = false;
    if (SceneObject* overlay = loadingScreen.Get()) overlay->SetActive(true);
    co_await WaitSeconds{kLoadWait};
    async->allowSceneActivation = true;
    // The switch itself ends this sequence with the scene; a scene whose file fails to build
    // never comes, and the overlay must not stay up over a screen nobody can use.
    while (async && !async->IsDone()) co_await NextFrame{};
    if (async && async->Failed()) GiveScreenBack();
}

void SceneLoadScreen::GiveScreenBack() {
    Log::Error(Object().Path() + ": scene '" + async->sceneName + "' failed to load; staying on this screen");
    async.reset();
    if (SceneObject* overlay = loadingScreen.Get()) overlay->SetActive(false);
}

}  // namespace hr
