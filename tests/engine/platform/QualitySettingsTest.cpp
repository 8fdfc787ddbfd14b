// The quality levels as content: what the presenter reads for the level the platform is at.
#include "engine/platform/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Platform.h"

namespace hr {
namespace {

// The platform's components are registered up front, because the loader looks up the type name
// QualitySettings in the engine's registry.
class QualitySettingsTest : public ::testing::Test {
  protected:
    QualitySettingsTest() { RegisterPlatformComponents(engine.registry); }
    // Wraps the given JSON array as the levels of a single component and loads that as a scene.
    // The result is null when the content is refused, and the errors then belong to this call
    // alone because the list is cleared first.
    std::unique_ptr<Scene> Load(const std::string& levels) {
        errors.clear();
        return SceneLoader(engine.registry)
            .LoadText(
                R"({"objects": [{"name": "Quality", "components": [{"type": "QualitySettings", "levels": )" +
                    levels + "}]}]}",
                "Splash.json", "Splash", errors);
    }
    Engine engine;
    std::vector<LoadError> errors;
};

TEST_F(QualitySettingsTest, TheActiveLevelIsTheContentsOnceItsObjectIsCreated) {
    EXPECT_EQ(QualityTable::Active().name, "Medium") << "the defaults, at the platform's first level";
    Platform::Current().SetQualityLevel(0);
    EXPECT_EQ(QualityTable::Active().name, "Low");
    EXPECT_FALSE(QualityTable::Active().smoothing);
    // The low level turns smoothing on where the default has it off, so the check after Replace
    // can tell the two tables apart.
    auto scene = Load(R"([{"name": "Low", "particles": false, "smoothing": true, "minimapRedrawRate": 5},
                          {"name": "Medium"}, {"name": "High", "minimapRedrawRate": 30}])");
    ASSERT_TRUE(scene);
    engine.scenes.Replace(std::move(scene));
    EXPECT_TRUE(QualityTable::Active().smoothing) << "the content's low level";
    EXPECT_FLOAT_EQ(QualityTable::Active().minimapRedrawRate, 5);
    // Changing the platform's level is enough to read another row: level 2 is High, with its rate
    // of 30.
    Platform::Current().SetQualityLevel(2);
    EXPECT_FLOAT_EQ(QualityTable::Active().minimapRedrawRate, 30);
}

TEST_F(QualitySettingsTest, ATableThatIsNotThreeLevelsOrRedrawsOutOfRangeIsRefused) {
    struct Case {
        const char* levels;
        const char* error;
    };
    // Each row breaks one rule and must give exactly one error. An empty object is a valid level,
    // so in the second and third rows only the entry named by its index is at fault.
    const Case cases[] = {
        {R"([{"name": "Low"}, {"name": "High"}])",
         "Splash.json: error: /Quality: QualitySettings.levels: expected 3 quality levels (low, medium, "
         "high), got 2"},
        {R"([{}, {"minimapRedrawRate": 0}, {}])",
         "QualitySettings.levels[1].minimapRedrawRate: the number 0 is outside the range 1..60"},
        {R"([{}, {}, {"shadows": true}])",
         "QualitySettings.levels[2].shadows: unknown field of QualityLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_FALSE(Load(c.levels));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].ToString().find(c.error), std::string::npos) << errors[0].ToString();
    }
}

}  // namespace
}  // namespace hr
