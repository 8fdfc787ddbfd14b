#pragma once
// What each graphics quality level changes, as content: the settings panel (and start-up)
// choose the level 0..2 on the platform; the presenter asks QualityTable::Active() what that
// level means. A QualitySettings component in the start-up scene sets the table for the run;
// without one the defaults below hold.
//
//   level          particles  smoothing  minimap redraws a second
//   0 low          off        off        10
//   1 medium       on         on         20
//   2 high         on         on         60
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace hr {

class Registry;
class LoadContext;

struct QualityLevel {
    std::string name;              // "Low", as the settings panel labels it
    bool particles = true;         // particle effects are drawn
    bool smoothing = true;         // pictures are scaled smoothly (off: the nearest pixel)
    float minimapRedrawRate = 20;  // times a second the minimap needs drawing again, 1..60 (not yet
                                   // read by the desktop presenter, which draws it every frame)

    static void Register(Registry& r);
};

/// The session's three levels, low to high.
struct QualityTable {
    static constexpr int kLevels = 3;
    static constexpr float kMinRedrawRate = 1, kMaxRedrawRate = 60;
    static std::array<QualityLevel, kLevels> Defaults();
    static std::vector<QualityLevel> DefaultList();

    std::array<QualityLevel, kLevels> levels = Defaults();

    static QualityTable& Current();
    /// The level the platform is at now.
    static const QualityLevel& Active();
};

class QualitySettings : public Component {
  public:
    static void Register(Registry& r);

    /// Exactly three, low to high.
    std::vector<QualityLevel> levels = QualityTable::DefaultList();

    /// Puts the levels in the session's table, for the rest of the run.
    void OnCreate() override;

  private:
    static void CheckLevels(const QualitySettings& s, LoadContext& ctx);
};

/// Registers the platform's component types (QualitySettings) and records.
void RegisterPlatformComponents(Registry& r);

}  // namespace hr
