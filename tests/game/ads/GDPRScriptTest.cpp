// The consent prompt's flow: update, load when a form is available, show while required,
// load again after each dismissal; any error ends it.
#include "engine/core/SceneObject.h"
#include "game/ads/GDPRScript.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

using sandbox::ConsentStatusValue;

// Adds a consent prompt to the ad fixture, in a scene without the ad manager. The flow starts by
// itself once the scene is live, so a test sets the model's status, form and failures first and
// calls StartPrompt afterwards.
class ConsentTest : public AdsTest {
  protected:
    // The device id is filled in before the scene is handed to the engine, because the first
    // update request already carries it. The returned reference is good only until the session is
    // replaced.
    GDPRScript& StartPrompt() {
        auto scene = std::make_unique<Scene>("Splash");
        auto& g = scene->AddRoot("Consent").AddComponent<GDPRScript>();
        g.testDeviceHashedId = "0123456789ABCDEF0123456789ABCDEF";
        engine->scenes.Replace(std::move(scene));
        return g;
    }
    // Looks the model up again on each call, so it follows Restart to the new session. A reference
    // kept across Restart would point into the old one.
    sandbox::ConsentModel& Model() { return Sandbox().Consent(); }
};

TEST_F(ConsentTest, TheRequestTagsNoMinorAndSimulatesTheEeaWithOneTestDevice) {
    StartPrompt();
    engine->Frames(1);
    EXPECT_EQ(Model().updates, 1);
    EXPECT_FALSE(Model().lastUnderAge);
    EXPECT_EQ(Model().lastGeography, "EEA");
    EXPECT_EQ(Model().lastTestDevices, std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

// An available form is loaded whatever the status, but shown only when consent is required. A form
// that was loaded and not shown stays held.
TEST_F(ConsentTest, FlowByFormAndStatus) {
    struct Case {
        bool formAvailable;
        ConsentStatusValue status;
        int loads, shows;
        bool formKept;
    } cases[] = {
        {false, ConsentStatusValue::Required, 0, 0, false},
        {true, ConsentStatusValue::NotRequired, 1, 0, true},
        {true, ConsentStatusValue::Obtained, 1, 0, true},
        {true, ConsentStatusValue::Unknown, 1, 0, true},
        {true, ConsentStatusValue::Required, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "form " << c.formAvailable << " status " << static_cast<int>(c.status));
        Restart();
        Model().formAvailable = c.formAvailable;
        Model().status = c.status;
        GDPRScript& g = StartPrompt();
        Run(2);
        EXPECT_EQ(Model().formLoads, c.loads);
        EXPECT_EQ(Model().formShows, c.shows);
        // Nobody dismisses the form here, so one that was shown is still on screen and no second
        // load follows.
        EXPECT_EQ(Sandbox().ConsentFormShown(), c.shows == 1);
        EXPECT_EQ(g.ConsentFormHeld() != nullptr, c.formKept);
    }
}

TEST_F(ConsentTest, EachDismissalLoadsAgainAndShowsOnlyWhileStillRequired) {
    Model().status = ConsentStatusValue::Required;
    StartPrompt();
    Run(1);
    ASSERT_TRUE(Sandbox().ConsentFormShown());
    ASSERT_TRUE(Sandbox().DismissConsentForm());
    Run(1);
    EXPECT_EQ(Model().formLoads, 2);
    EXPECT_EQ(Model().formShows, 2);
    // The status changes while the second form is still up. Its dismissal loads a third form,
    // giving 3 loads, but that one is not shown, so shows stay at 2.
    Model().status = ConsentStatusValue::Obtained;
    ASSERT_TRUE(Sandbox().DismissConsentForm());
    Run(1);
    EXPECT_EQ(Model().formLoads, 3);
    EXPECT_EQ(Model().formShows, 2);
    EXPECT_FALSE(Sandbox().ConsentFormShown());
}

TEST_F(ConsentTest, AnErrorAtAnyStepIsLoggedAndEndsTheFlow) {
    struct Case {
        const char* step;
        // Points at the one failure switch this row turns on. The counts include the failed
        // attempt: a failing load still counts as 1 load, a failing show as 1 load and 1 show.
        bool sandbox::ConsentModel::*fail;
        int loads, shows;
    } cases[] = {
        {"update", &sandbox::ConsentModel::failUpdate, 0, 0},
        {"load", &sandbox::ConsentModel::failLoad, 1, 0},
        {"show", &sandbox::ConsentModel::failShow, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Restart();
        Model().status = ConsentStatusValue::Required;
        Model().*c.fail = true;
        StartPrompt();
        Run(3);
        EXPECT_EQ(Model().formLoads, c.loads);
        EXPECT_EQ(Model().formShows, c.shows);
        // Exactly one error in three seconds also shows that the failed step is not tried again.
        int errors = 0;
        for (const LogLine& l : log.Lines()) errors += l.level == LogLevel::Error;
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(Sandbox().ConsentFormShown());
    }
}

}  // namespace
}  // namespace hr::testing
