#include "game/menus/CrossPromotion.h"

#include "engine/core/Registration.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hr {

void CrossPromotion::Register(Registry& r) {
    r.Component<CrossPromotion>("CrossPromotion")
        .Field("gameIcons", &CrossPromotion::gameIcons)
        .Field("gameNames", &CrossPromotion::gameNames)
        .Field("gameLinks", &CrossPromotion::gameLinks)
        .Field("crossPromotion", &CrossPromotion::crossPromotion)
        .Field("nameText", &CrossPromotion::nameText)
        .Field("index", &CrossPromotion::index)
        .ReadOnly()
        .Field("gameLink", &CrossPromotion::gameLink)
        .ReadOnly()
        .Operation("CrossPromotion_BtnClick", &CrossPromotion::CrossPromotion_BtnClick)
        .Check(&CrossPromotion::CheckApps);
}

// Names and links run parallel to the icons: a shorter list would leave an app without one.
void CrossPromotion::CheckApps(const CrossPromotion& c, LoadContext& ctx) {
    const std::size_t apps = c.gameIcons.size();
    auto check = [&](const std::vector<std::string>& list, const char* field, const char* what) {
        if (list.size() >= apps) return;
        ctx.field = field;
        ctx.Error("has " + std::to_string(list.size()) + " " + what + " for " + std::to_string(apps) +
                  " icons (gameIcons): every app needs one");
    };
    check(c.gameNames, "gameNames", "names");
    check(c.gameLinks, "gameLinks", "links");
}

void CrossPromotion::OnStart() {
    StartSequence(Cross_Promotion());
}

Sequence CrossPromotion::Cross_Promotion() {
    if (gameIcons.empty()) {
        // No app to show: the tile keeps no icon and no name, and its button opens nothing.
        if (Image* icon = crossPromotion.Get()) icon->SetEnabled(false);
        if (Text* name = nameText.Get()) name->text.clear();
        co_return;
    }
    // Checked at load; the guard keeps a tile built in code from reading past its lists.
    while (!gameIcons.empty() && gameNames.size() >= gameIcons.size() &&
           gameLinks.size() >= gameIcons.size()) {
        if (index < 0 || static_cast<std::size_t>(index) >= gameIcons.size()) index = 0;
        const auto i = static_cast<std::size_t>(index);
        if (Image* icon = crossPromotion.Get()) icon->sprite = gameIcons[i];
        if (Text* name = nameText.Get()) name->text = gameNames[i];
        gameLink = gameLinks[i];
        index = i + 1 == gameIcons.size() ? 0 : index + 1;
        co_await WaitSeconds{kSecondsPerApp};
    }
}

void CrossPromotion::CrossPromotion_BtnClick() {
    if (gameLink.empty()) return;  // no app shown (yet): nothing to open
    Platform::Current().OpenURL(gameLink);
}

}  // namespace hr
