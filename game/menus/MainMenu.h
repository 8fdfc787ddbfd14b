#pragma once
// The main menu: makes the game state on the first visit of a run, asks for the banner, starts
// the game (NextScene), quits, opens the store and privacy pages and runs the five-star rating
// prompt. The prompt keeps nothing: neither the rating nor that it was shown is stored, and the
// rating goes nowhere but to the choice of page. Opening the prompt is the scene's own wiring.
//
// Order of events: on creation the game state (if none); at start the banner request, then
// "main_menu_start"; when disabled (the menu is left) "main_menu_end".
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/core/SceneLoadScreen.h"
#include "game/menus/WebAddress.h"

namespace hr {

class Image;
class Registry;
class SceneObject;

class MainMenu : public SceneLoadScreen {
  public:
    static void Register(Registry& r);

    /// The only star whose send leads to the store page.
    static constexpr int kTopStar = 4;
    static constexpr double kFeedbackSeconds = 1.0;

    MainMenu() { NextScene = Scenes::PlayerSelection; }

    Color selectColor{1.0f, 0.8f, 0.1f, 1};
    Color deselectColor{0.35f, 0.35f, 0.35f, 1};
    std::vector<Handle<Image>> stars;  // in order; index 0 is the first star
    Handle<SceneObject> feedBackText;  // shown for a rating below the top star
    Handle<SceneObject> rateusPanel;
    int maxStar = -1;  // the chosen star; -1 is none

    // Where the pages are: settings on the scene object, none in code.
    HostName storeHost;
    /// The game's identifier in the store; empty uses the platform's application identifier.
    std::string applicationIdentifier;
    std::string developerId;  // the publisher's id on the store
    WebAddress privacyPolicyUrl;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    void Play();
    void ExitGame();
    void RateStar(int index);
    void RateUsSend();
    void RateUsNever();
    void RateusReset();
    void PrivacyPolicy();
    void MoreGames();
    /// The timed sequence the rules call `RateUsFeedback`: the feedback text, one second of game
    /// time, then the prompt closes (the text stays shown).
    void RateUsFeedback();

    /// The store's details page of this game: https://HOST/store/apps/details?id=IDENTIFIER.
    std::string StoreDetailsAddress() const;
    /// The publisher's store page: https://HOST/store/apps/dev?id=DEVELOPER&hl=en&gl=US.
    std::string DeveloperPageAddress() const;

  private:
    Sequence RateUsFeedbackSequence();
    void ColourStars(int lastLit);
    void Hide(const Handle<SceneObject>& o);
    /// Opens `url` when the page's settings are there; otherwise one error line naming `what`.
    void Open(const std::string& url, bool configured, const std::string& what);
};

}  // namespace hr
