#pragma once
// A promotion tile for other apps: it shows one app's icon and name at a time, moves to the
// next app every 6 seconds of game time in a ring (from the start, once), and a tap opens the
// store link of the app shown at that moment. The apps are scene data, three parallel lists:
// a name and a link for every icon, checked when the scene loads. A tile with no apps shows
// nothing and opens nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace hr {

class Registry;
class Image;
class Text;
class LoadContext;

class CrossPromotion : public Component {
  public:
    static void Register(Registry& r);

    static constexpr double kSecondsPerApp = 6;

    std::vector<std::string> gameIcons;  // its length is the number of apps
    std::vector<std::string> gameNames;
    std::vector<std::string> gameLinks;
    Handle<Image> crossPromotion;  // shows the current app's icon
    Handle<Text> nameText;         // shows its name
    std::int32_t index = 0;        // the app to show next
    std::string gameLink;          // the link of the app shown now; empty before the first

    /// The tile's button: opens the link of the app shown now (nothing before the first).
    void CrossPromotion_BtnClick();

    void OnStart() override;

  private:
    /// Shows one app, moves `index` on, waits 6 s and goes round again.
    Sequence Cross_Promotion();
    static void CheckApps(const CrossPromotion& c, LoadContext& ctx);
};

}  // namespace hr
