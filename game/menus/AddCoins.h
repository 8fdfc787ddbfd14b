#pragma once
// A coin label: writes the stored coins into the text on its own object once, when it starts.
// It is not refreshed later; a change shows when its scene is loaded again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class Text;
class LoadContext;

class AddCoins : public Component {
  public:
    static void Register(Registry& r);

    Handle<Text> coinText;  // the text on this object, found at start

    void OnStart() override;

  private:
    static void CheckText(const AddCoins& a, LoadContext& ctx);
};

}  // namespace hr
