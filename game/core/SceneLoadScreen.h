#pragma once
// The one way a screen changes scene: the target is a Scenes value, the scene loads in the
// background with its switch held back, the screen's loading overlay shows at once, and the
// switch is allowed after a fixed wait. Screens derive from this, register as deriving from it
// (`r.Component<Screen, SceneLoadScreen>(...)`, which brings its fields) and call LoadScene.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "game/core/Scenes.h"

namespace hr {

class Registry;

class SceneLoadScreen : public Component {
  public:
    /// Least time the overlay stays before the switch, in game time.
    static constexpr double kLoadWait = 2.0;

    Scenes NextScene = Scenes::MainMenu;
    Scenes PreviousScene = Scenes::MainMenu;
    Handle<SceneObject> loadingScreen;
    /// The screen's one pending load; empty when none is under way.
    std::shared_ptr<LoadOperation> async;

    /// True from a request until its scene replaces this one (or it fails to load).
    bool LoadPending() const { return async && !async->Failed(); }

    /// The shared editor fields, as a base type that screens derive from.
    static void Register(Registry& r);

  protected:
    void LoadScene(Scenes scene);
    /// The timed sequence the game's rules call `_LoadScene`. While a load is pending a further
    /// request is ignored (the overlay covers the screen meanwhile). A refused or failed load
    /// leaves the screen as it was, overlay hidden.
    Sequence LoadSceneSequence(std::string scene);

  private:
    void GiveScreenBack();
};

}  // namespace hr
