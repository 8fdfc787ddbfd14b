// What every host shares: the registration of all types, checked before anything starts.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

TEST(GameSetup, ARegistrationMistakeStopsTheCheckAndNamesIt) {
    const auto errors = CheckContent(DefaultContentDir(), [](Registry& r) {
        RegisterAllComponents(r);
        Text::Register(r);  // a second "Text"
    });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "component registry: error: component type 'Text' is registered twice; the first registration "
              "stands");
    EXPECT_TRUE(CheckContent(DefaultContentDir()).empty()) << CheckContent(DefaultContentDir())[0].ToString();
}

}  // namespace
}  // namespace hr
