/*
 * Runs the main menu: it makes sure a game state exists, requests the banner, leads on to the next
 * scene and opens web pages through the platform. The rating prompt works on maxStar, which
 * RateStar sets, RateUsSend reads to choose between closing, the store page and the feedback text,
 * and RateusReset returns to -1. The page buttons meet in Open, which either opens the address or
 * logs that its settings are absent.
 */
#include "game/menus/MainMenu.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/ads/MM_Ads.h"
#include "game/core/GameManager.h"
#include "packages/analytics/Analytics.h"

namespace hr {

void MainMenu::Register(Registry& r) {
    r.Component<MainMenu, SceneLoadScreen>("MainMenu")
        .Field("selectColor", &MainMenu::selectColor)
        .Field("deselectColor", &MainMenu::deselectColor)
        .Field("stars", &MainMenu::stars)
        .Field("feedBackText", &MainMenu::feedBackText)
        .Field("rateusPanel", &MainMenu::rateusPanel)
        .Field("maxStar", &MainMenu::maxStar)
        .ReadOnly()
        .Field("storeHost", &MainMenu::storeHost)
        .Field("applicationIdentifier", &MainMenu::applicationIdentifier)
        .Field("developerId", &MainMenu::developerId)
        .Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl)
        .Operation("Play", &MainMenu::Play)
        .Operation("ExitGame", &MainMenu::ExitGame)
        .Operation("RateStar", &MainMenu::RateStar)
        .Operation("RateUsSend", &MainMenu::RateUsSend)
        .Operation("RateUsNever", &MainMenu::RateUsNever)
        .Operation("RateusReset", &MainMenu::RateusReset)
        .Operation("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .Operation("MoreGames", &MainMenu::MoreGames);
}

void MainMenu::OnCreate() {
    // Every object of the scene is created before any starts, so the other screens' start steps
    // already find the game state. A return to the menu keeps the one there is.
    if (!GameManager::Instance()) GameManager::SetInstance(std::make_unique<GameManager>());
}

void MainMenu::OnStart() {
    MM_Ads::LoadShowBanner();
    Analytics::ProgressionEvent(Analytics::Status::Start, "main_menu_start", "main_menu_start", "started");
}

void MainMenu::OnDisable() {
    Analytics::ProgressionEvent(Analytics::Status::Complete, "main_menu_end", "main_menu_end", "ended");
}

void MainMenu::Play() {
    LoadScene(NextScene);
}

void MainMenu::ExitGame() {
    Platform::Current().Quit();
}

// Lights the stars from 0 up to and including lastLit: 2 lights the first three, and -1 lights
// none. The index is cast to int because in an unsigned comparison -1 would become the largest
// value and light every star.
void MainMenu::ColourStars(int lastLit) {
    for (std::size_t j = 0; j < stars.size(); ++j)
        if (Image* star = stars[j].Get())
            star->color = static_cast<int>(j) > lastLit ? deselectColor : selectColor;
}

void MainMenu::Hide(const Handle<SceneObject>& o) {
    if (SceneObject* obj = o.Get()) obj->SetActive(false);
}

void MainMenu::RateStar(int index) {
    // Only records and shows the choice; nothing is sent until RateUsSend, so the player can
    // change stars freely before that.
    maxStar = index;
    ColourStars(index);
}

void MainMenu::RateUsSend() {
    if (maxStar == -1) {
        // Sending without a chosen star just closes the prompt.
        Hide(rateusPanel);
    } else if (maxStar == kTopStar) {  // only the top star itself, not "4 or more"
        // The panel closes even when the host is not set; Open then logs an error in place of
        // showing a page.
        Open(StoreDetailsAddress(), !storeHost.value.empty(), "the store page");
        Hide(rateusPanel);
    } else {
        // Stars 0 to 3 end up here. The panel is not hidden in this branch because the sequence
        // closes it after the feedback text has been up for a while.
        RateUsFeedback();
    }
}

void MainMenu::RateUsNever() {
    Hide(rateusPanel);
}

// Puts the prompt back to its unrated state. The feedback sequence leaves its text shown, so this
// is the step that hides it again; the panel's own visibility is not changed.
void MainMenu::RateusReset() {
    ColourStars(-1);
    Hide(feedBackText);
    maxStar = -1;
}

void MainMenu::RateUsFeedback() {
    StartSequence(RateUsFeedbackSequence());
}

Sequence MainMenu::RateUsFeedbackSequence() {
    if (SceneObject* text = feedBackText.Get()) text->SetActive(true);
    co_await WaitSeconds{kFeedbackSeconds};
    // Hide looks the handle up after the wait, so a panel that went away in the meantime is
    // skipped.
    Hide(rateusPanel);
}

void MainMenu::PrivacyPolicy() {
    Open(privacyPolicyUrl.value, !privacyPolicyUrl.value.empty(), "the privacy policy");
}

void MainMenu::MoreGames() {
    // Both settings are needed, since the host gives the site and the id selects the page on it.
    Open(DeveloperPageAddress(), !storeHost.value.empty() && !developerId.empty(), "the publisher's page");
}

std::string MainMenu::StoreDetailsAddress() const {
    const std::string& id =
        applicationIdentifier.empty() ? Platform::Current().applicationIdentifier : applicationIdentifier;
    // The address is put together even when storeHost is empty; RateUsSend tests the host
    // separately and passes the result to Open.
    return StoreAddress(storeHost, "/store/apps/details", {{"id", id}});
}

std::string MainMenu::DeveloperPageAddress() const {
    return StoreAddress(storeHost, "/store/apps/dev", {{"id", developerId}, {"hl", "en"}, {"gl", "US"}});
}

// The caller decides `configured` because a built address can be non-empty text and still lack its
// host or id.
void MainMenu::Open(const std::string& url, bool configured, const std::string& what) {
    if (!configured) {
        Log::Error(Object().Path() + ": MainMenu has no address for " + what + "; nothing opened");
        return;
    }
    Platform::Current().OpenURL(url);
}

}  // namespace hr
