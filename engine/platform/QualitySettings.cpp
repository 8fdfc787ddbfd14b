/*
 * Keeps one table of quality levels per session and looks up the entry for the platform's current
 * level. The table starts with the defaults; a QualitySettings component overwrites it when
 * created, and later lookups read the new values.
 */
#include "engine/platform/QualitySettings.h"

#include <algorithm>

#include "engine/core/Registration.h"
#include "engine/core/SessionContext.h"
#include "engine/platform/Platform.h"

namespace hr {

void QualityLevel::Register(Registry& r) {
    r.Record<QualityLevel>("QualityLevel")
        .Field("name", &QualityLevel::name)
        .Field("particles", &QualityLevel::particles)
        .Field("smoothing", &QualityLevel::smoothing)
        .Field("minimapRedrawRate", &QualityLevel::minimapRedrawRate)
        .Range(QualityTable::kMinRedrawRate, QualityTable::kMaxRedrawRate);
}

std::array<QualityLevel, QualityTable::kLevels> QualityTable::Defaults() {
    // Filled by position: name, particles, smoothing, minimap redraw rate.
    return {QualityLevel{"Low", false, false, 10}, QualityLevel{"Medium", true, true, 20},
            QualityLevel{"High", true, true, 60}};
}

std::vector<QualityLevel> QualityTable::DefaultList() {
    const auto d = Defaults();
    return {d.begin(), d.end()};
}

QualityTable& QualityTable::Current() {
    return SessionContext::Current().GetOrCreate<QualityTable>();
}

const QualityLevel& QualityTable::Active() {
    // Keeps the array index in range here, whatever range the platform itself allows.
    const int level = std::clamp(Platform::Current().QualityLevel(), 0, kLevels - 1);
    return Current().levels[static_cast<std::size_t>(level)];
}

void QualitySettings::Register(Registry& r) {
    r.Component<QualitySettings>("QualitySettings")
        .Field("levels", &QualitySettings::levels)
        .Check(&QualitySettings::CheckLevels);
}

void QualitySettings::CheckLevels(const QualitySettings& s, LoadContext& ctx) {
    // The vector can be loaded with any length, while the table's size is fixed.
    if (s.levels.size() != QualityTable::kLevels) {
        ctx.field = "levels";
        ctx.Error("expected 3 quality levels (low, medium, high), got " + std::to_string(s.levels.size()));
    }
}

void QualitySettings::OnCreate() {
    QualityTable& table = QualityTable::Current();
    // Stops at the shorter list: with two levels given, the third table entry stays as it was.
    // Entries are copied, so later edits to the component do not reach the table.
    for (std::size_t i = 0; i < table.levels.size() && i < levels.size(); ++i) table.levels[i] = levels[i];
}

void RegisterPlatformComponents(Registry& r) {
    QualityLevel::Register(r);
    QualitySettings::Register(r);
}

}  // namespace hr
