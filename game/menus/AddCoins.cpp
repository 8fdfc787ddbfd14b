/*
 * Looks up the Text beside it at start and fills it with the balance from PlayerPrefsManager.
 */
#include "game/menus/AddCoins.h"

#include <string>

#include "engine/core/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {

void AddCoins::Register(Registry& r) {
    r.Component<AddCoins>("AddCoins")
        .Field("coinText", &AddCoins::coinText)
        .ReadOnly()
        .Check(&AddCoins::CheckText);
}

void AddCoins::CheckText(const AddCoins& a, LoadContext& ctx) {
    // coinText is filled only in OnStart, so the check looks for the component itself.
    if (!a.GetComponent<Text>()) ctx.Error("needs a Text on its own object to write the coins into");
}

void AddCoins::OnStart() {
    coinText = GetComponent<Text>();
    if (Text* t = coinText.Get()) t->text = std::to_string(PlayerPrefsManager::Coin());
}

}  // namespace hr
