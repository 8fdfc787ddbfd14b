// The runner's ad and consent commands: what they change, what they check, and how they
// refuse bad lines.
#include "engine/core/ScriptCommands.h"
#include "game/ads/AdsSetup.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

// Reads and runs one line as the runner would; a line that does not fit is a script error.
ScriptOutcome Cmd(const std::string& word, const std::vector<std::string>& args) {
    // The words are joined with single spaces, so word may itself hold two ("expect ad"), while an
    // argument must not contain a space or it would be read as two.
    std::string line = word;
    for (const std::string& a : args) line += " " + a;
    // A new host for each call, so lines share no host state; what a command changes has to show
    // in the sandbox or on the screen.
    ScriptHost host;
    return ScriptCommands::Current().RunLine(line, host);
}

TEST_F(AdsTest, BadCommandLinesAreScriptErrors) {
    // Rows have a missing or unknown word, a format that is refused for network b, or a bad
    // number. A fill rate of 2 and latencies of -1 and 3601 are out of range. The spellings nan,
    // inf, 0x1 and 1e400 (too large for a double) need rows of their own, because a plain library
    // conversion such as strtod takes the first three and turns the last into infinity.
    const std::vector<std::pair<std::string, std::vector<std::string>>> lines = {
        {"ad", {}},
        {"ad", {"finish"}},
        {"ads", {"fill", "c", "banner", "1"}},
        {"ads", {"fill", "a", "video", "1"}},
        {"ads", {"fill", "b", "app-open", "1"}},
        {"ads", {"fill", "a", "banner", "2"}},
        {"ads", {"fill", "a", "banner", "lots"}},
        {"ads", {"fill", "a", "banner", "nan"}},
        {"ads", {"fill", "a", "banner", "inf"}},
        {"ads", {"fill", "a", "banner", "0x1"}},
        {"ads", {"fill", "a", "banner", "1e400"}},
        {"ads", {"latency", "a", "banner", "-1"}},
        {"ads", {"latency", "a", "banner", "nan"}},
        {"ads", {"latency", "a", "banner", "-inf"}},
        {"ads", {"latency", "a", "banner", "1e30"}},
        {"ads", {"latency", "a", "banner", "3601"}},
        {"ads", {"fail", "a", "banner", "now"}},
        {"ads", {"speed", "a", "banner", "1"}},
        {"expect ad", {"a", "banner", "visible"}},
        {"expect ad", {"b", "big-banner", "none"}},
        {"consent", {"status", "maybe"}},
        {"consent", {"form", "perhaps"}},
        {"consent", {"fail", "update"}},
        {"consent", {"fail", "render", "yes"}},
        {"consent", {"fail", "show", "maybe"}},
        {"consent", {}},
    };
    for (const auto& [word, args] : lines) {
        SCOPED_TRACE(word + " " + ::testing::PrintToString(args));
        const ScriptOutcome o = Cmd(word, args);
        // ScriptError, not Failed: the line itself is wrong, whatever the ads are doing at the
        // time.
        EXPECT_EQ(o.kind, ScriptOutcome::ScriptError);
        EXPECT_FALSE(o.message.empty());
    }
}

// Reading a line is all it takes to refuse it, so a script that holds one runs nothing at all;
// a line that fits reaches the sandbox only when it runs.
TEST_F(AdsTest, ABadLineIsRefusedWhenReadAndReachesNothing) {
    // Kept to show further down that a successful Read leaves the model alone as well.
    const double before = Sandbox().Model(Network::A, Format::Banner).fillRate;
    for (const char* line :
         {"ads fill a banner 2", "ads fill b app-open 1", "ads fill a banner nan",
          "ads latency a banner 1e30", "expect ad b big-banner none", "consent fail render yes"}) {
        SCOPED_TRACE(line);
        // Made anew in each pass, so that a message left by one line cannot satisfy the check for
        // the next.
        ScriptLine read;
        ScriptLineError error;
        EXPECT_FALSE(ScriptCommands::Current().Read(line, read, error));
        EXPECT_FALSE(error.message.empty());
    }
    ScriptLine read;
    ScriptLineError error;
    // Has to be fatal: the run below calls through read.word, which a failed read need not have
    // set.
    ASSERT_TRUE(ScriptCommands::Current().Read("ads fill a banner 0.25", read, error)) << error.message;
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::A, Format::Banner).fillRate, before) << "reading runs nothing";
    ScriptHost host;
    // Read has found the command and its arguments; running that pair is what moves the fill rate
    // to 0.25.
    EXPECT_EQ(read.word->run(read.args, host).kind, ScriptOutcome::Ok);
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::A, Format::Banner).fillRate, 0.25);
}

TEST_F(AdsTest, SettingsReachTheModel) {
    // The three settings go to three different pairs of network and format, so a value written to
    // the wrong model shows up in the checks below.
    ASSERT_EQ(Cmd("ads", {"fill", "b", "rewarded", "0.25"}).kind, ScriptOutcome::Ok);
    ASSERT_EQ(Cmd("ads", {"latency", "a", "app-open", "2"}).kind, ScriptOutcome::Ok);
    // Takes no yes or no, unlike "consent fail": the line as it stands turns failLoads on for that
    // pair.
    ASSERT_EQ(Cmd("ads", {"fail", "a", "big-banner"}).kind, ScriptOutcome::Ok);
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::B, Format::Rewarded).fillRate, 0.25);
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::A, Format::AppOpen).latency, 2);
    EXPECT_TRUE(Sandbox().Model(Network::A, Format::BigBanner).failLoads);
    ASSERT_EQ(Cmd("consent", {"status", "required"}).kind, ScriptOutcome::Ok);
    ASSERT_EQ(Cmd("consent", {"form", "no"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Sandbox().Consent().status, sandbox::ConsentStatusValue::Required);
    EXPECT_FALSE(Sandbox().Consent().formAvailable);
    // Together with the refused 3601 this pins the limit as inclusive.
    ASSERT_EQ(Cmd("ads", {"latency", "b", "banner", "3600"}).kind, ScriptOutcome::Ok) << "the bound itself";
    // Each step sets a flag of its own, so turning load off afterwards must leave update still
    // failing.
    for (const char* step : {"update", "load", "show"}) {
        SCOPED_TRACE(step);
        ASSERT_EQ(Cmd("consent", {"fail", step, "yes"}).kind, ScriptOutcome::Ok);
    }
    EXPECT_TRUE(Sandbox().Consent().failUpdate && Sandbox().Consent().failLoad &&
                Sandbox().Consent().failShow);
    ASSERT_EQ(Cmd("consent", {"fail", "load", "no"}).kind, ScriptOutcome::Ok);
    EXPECT_FALSE(Sandbox().Consent().failLoad);
    EXPECT_TRUE(Sandbox().Consent().failUpdate);
    // Failed rather than ScriptError: the line is well formed, but there is nothing for it to act
    // on.
    EXPECT_EQ(Cmd("consent", {"dismiss"}).kind, ScriptOutcome::Failed) << "no form is shown";
}

TEST_F(AdsTest, OutcomesActOnTheShownAdAndExpectationsReadTheScreen) {
    MyAdsManager& m = StartManager();
    // Runs 72 frames (1.2 * 60), so that the rewarded ad requested at start-up has filled and can
    // be shown below.
    RunPastStartLoads();
    EXPECT_EQ(Cmd("ad", {"complete"}).kind, ScriptOutcome::Failed) << "nothing is shown";
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "none"}).kind, ScriptOutcome::Ok);
    m.ShowAdmobRewarded();
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "shown"}).kind, ScriptOutcome::Ok);
    // An ad shown by network a does not answer for b. An expectation that does not hold is Failed,
    // since the line itself reads well.
    EXPECT_EQ(Cmd("expect ad", {"b", "rewarded", "shown"}).kind, ScriptOutcome::Failed);
    // No frame has run since the ad came up, so none of its seconds have passed.
    const ScriptOutcome early = Cmd("ad", {"complete"});
    EXPECT_EQ(early.kind, ScriptOutcome::Failed) << "a rewarded ad is completed only after its seconds run";
    EXPECT_NE(early.message.find("cannot be completed yet"), std::string::npos) << early.message;
    Run(AdSandbox::kRewardedSeconds);
    EXPECT_EQ(Cmd("ad", {"complete"}).kind, ScriptOutcome::Ok);
    // Completing the ad also takes it off the screen, which brings the state back to none.
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "none"}).kind, ScriptOutcome::Ok);
    m.LoadAndShowAdmobBanner();
    Run(1);
    EXPECT_EQ(Cmd("expect ad", {"a", "banner", "shown"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Cmd("expect ad", {"b", "banner", "none"}).kind, ScriptOutcome::Ok);
}

// A plain TEST, since the AdsTest fixture would start a session with a seed of its own.
TEST(AdsSession, TheSessionsSeedAndPresetMakeItsSandbox) {
    struct Case {
        sandbox::Preset preset;
        double fill, latency;
    };
    for (const Case& c : {Case{sandbox::Preset::Fill, 1, 0.5}, Case{sandbox::Preset::None, 0, 0.5},
                          Case{sandbox::Preset::Flaky, 0.5, 2}}) {
        SCOPED_TRACE(sandbox::PresetName(c.preset));
        // Ends with the loop body, so the next case starts its session only after this one has
        // gone.
        test::Session s(3, c.preset);
        EXPECT_EQ(AdSandbox::Current().Seed(), 3u);
        // Fill rate is sampled on network A and latency on network B, so the two checks together
        // touch both networks. Flaky, for example, must give 0.5 here and 2 below.
        EXPECT_DOUBLE_EQ(AdSandbox::Current().Model(Network::A, Format::Interstitial).fillRate, c.fill);
        EXPECT_DOUBLE_EQ(AdSandbox::Current().Model(Network::B, Format::Banner).latency, c.latency);
    }
}

TEST(AdsSession, RegisteringTheTypesAddsNoCommandAndTouchesNoSession) {
    // The current context for the rest of the test; the Current() lookups below go to it, first
    // while it is empty and then after StartAdsServices has filled it.
    SessionContext outer;
    Engine engine;
    RegisterAllComponents(engine.registry);
    EXPECT_EQ(ScriptCommands::Current().Find("ad"), nullptr) << "commands come with a session's start";
    EXPECT_EQ(SessionContext::Current().Find<AdSandbox>(), nullptr) << "and so does the sandbox";
    StartAdsServices(outer, 4);
    EXPECT_NE(ScriptCommands::Current().Find("ad"), nullptr);
    // A two-word command is looked up under its full name.
    EXPECT_NE(ScriptCommands::Current().Find("consent status"), nullptr);
    EXPECT_EQ(AdSandbox::Current().Seed(), 4u);
}

}  // namespace
}  // namespace hr::testing
