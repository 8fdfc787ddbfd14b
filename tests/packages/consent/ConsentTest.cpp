// The consent stand-in: answers on its own thread, reads the sandbox's status and form.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SessionContext.h"
#include "engine/ui/Ui.h"
#include "packages/ad_sandbox/AdSandbox.h"
#include "packages/consent/Consent.h"

namespace hr::consent {
namespace {

using sandbox::AdSandbox;

// No sandbox is installed here; the tests work with the one that the current session provides.
class ConsentSdkTest : public ::testing::Test {
  protected:
    ConsentSdkTest() { RegisterUiComponents(engine.registry); }
    Engine engine;
};

TEST_F(ConsentSdkTest, UpdateAnswersOnItsOwnThread) {
    std::thread::id on;
    bool called = false;
    ConsentInformation::Update({}, [&](std::optional<FormError> e) {
        // Set only when no error came, so the ASSERT below covers both the answer and its success.
        called = !e;
        on = std::this_thread::get_id();
    });
    engine.Frames(20);
    ASSERT_TRUE(called);
    EXPECT_NE(on, std::this_thread::get_id());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired) << "the default";
}

TEST_F(ConsentSdkTest, FormLoadsWhenAvailableAndShowsUntilDismissed) {
    for (bool available : {true, false}) {
        // The setting is changed on the live sandbox, so each Load has to look at it anew instead
        // of keeping the first answer.
        AdSandbox::Current().Consent().formAvailable = available;
        std::shared_ptr<ConsentForm> form;
        std::optional<FormError> error;
        ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
            form = f;
            error = e;
        });
        engine.Frames(20);
        EXPECT_EQ(form != nullptr, available);
        EXPECT_EQ(error.has_value(), !available);
        // Without a form only the error is checked, and going on would dereference null.
        if (!form) continue;
        bool dismissed = false;
        form->Show([&](std::optional<FormError> e) { dismissed = !e; });
        EXPECT_TRUE(AdSandbox::Current().ConsentFormShown());
        // Dismissing has to run the Show callback before it returns, as no frame is stepped before
        // dismissed is read. The form must also be gone from the sandbox by then.
        EXPECT_TRUE(AdSandbox::Current().DismissConsentForm());
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(AdSandbox::Current().ConsentFormShown());
    }
}

}  // namespace
}  // namespace hr::consent
