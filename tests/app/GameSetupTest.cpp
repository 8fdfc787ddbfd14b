// What every host shares: the registration of all types, checked before anything starts, and
// the reference of those types that docs/components.md holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "engine/core/ComponentReference.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

TEST(GameSetup, TheComponentReferenceInDocsIsWhatTheRegistryWrites) {
    Registry registry;
    RegisterAllComponents(registry);
    ASSERT_TRUE(registry.Errors().empty()) << registry.Errors().front();
    std::ostringstream written;
    WriteComponentReference(written, registry);
    std::ifstream in(std::string(HR_SOURCE_DIR) + "/docs/components.md");
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_TRUE(committed.str() == written.str())
        << "docs/components.md is out of date: run `build/debug/app/haulroad check --list > "
           "docs/components.md`";
}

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
