// Every test runs in a session context of its own, made before its fixture and ended after it,
// so no test sees what another left in a service. Its store is a recording store
// (tests/RecordingStore.h). A test that needs the game's types and wiring makes a
// hr::test::Session (tests/Session.h) on top.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SessionContext.h"
#include "tests/RecordingStore.h"

namespace {

class FreshContextPerTest : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        context_ = std::make_unique<hr::SessionContext>();
        context_->Provide<hr::KeyValueStore>(std::make_unique<hr::test::RecordingStore>());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }

  private:
    std::unique_ptr<hr::SessionContext> context_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest);
    return RUN_ALL_TESTS();
}
