// The runner's ad and consent commands: what they change, what they check, and how they
// refuse bad lines.
#include "engine/core/ScriptCommands.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

ScriptOutcome Cmd(const std::string& word, std::vector<std::string> args) {
    const ScriptCommands::Entry* e = ScriptCommands::Find(word);
    if (!e) return {ScriptOutcome::ScriptError, "no command " + word};
    return e->run(args);
}

TEST_F(AdsTest, BadCommandLinesAreScriptErrors) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> lines = {
        {"ad", {}},
        {"ad", {"finish"}},
        {"ads", {"fill", "c", "banner", "1"}},
        {"ads", {"fill", "a", "video", "1"}},
        {"ads", {"fill", "b", "app-open", "1"}},
        {"ads", {"fill", "a", "banner", "2"}},
        {"ads", {"fill", "a", "banner", "lots"}},
        {"ads", {"latency", "a", "banner", "-1"}},
        {"ads", {"fail", "a", "banner", "now"}},
        {"ads", {"speed", "a", "banner", "1"}},
        {"expect ad", {"a", "banner", "visible"}},
        {"expect ad", {"b", "big-banner", "none"}},
        {"consent", {"status", "maybe"}},
        {"consent", {"form", "perhaps"}},
        {"consent", {}},
    };
    for (const auto& [word, args] : lines) {
        SCOPED_TRACE(word + " " + ::testing::PrintToString(args));
        const ScriptOutcome o = Cmd(word, args);
        EXPECT_EQ(o.kind, ScriptOutcome::ScriptError);
        EXPECT_FALSE(o.message.empty());
    }
}

TEST_F(AdsTest, SettingsReachTheModel) {
    ASSERT_EQ(Cmd("ads", {"fill", "b", "rewarded", "0.25"}).kind, ScriptOutcome::Ok);
    ASSERT_EQ(Cmd("ads", {"latency", "a", "app-open", "2"}).kind, ScriptOutcome::Ok);
    ASSERT_EQ(Cmd("ads", {"fail", "a", "big-banner"}).kind, ScriptOutcome::Ok);
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::B, Format::Rewarded).fillRate, 0.25);
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::A, Format::AppOpen).latency, 2);
    EXPECT_TRUE(Sandbox().Model(Network::A, Format::BigBanner).failLoads);
    ASSERT_EQ(Cmd("consent", {"status", "required"}).kind, ScriptOutcome::Ok);
    ASSERT_EQ(Cmd("consent", {"form", "no"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Sandbox().Consent().status, sandbox::ConsentStatusValue::Required);
    EXPECT_FALSE(Sandbox().Consent().formAvailable);
    EXPECT_EQ(Cmd("consent", {"dismiss"}).kind, ScriptOutcome::Failed) << "no form is shown";
}

TEST_F(AdsTest, OutcomesActOnTheShownAdAndExpectationsReadTheScreen) {
    MyAdsManager& m = StartManager();
    RunPastStartLoads();
    EXPECT_EQ(Cmd("ad", {"complete"}).kind, ScriptOutcome::Failed) << "nothing is shown";
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "none"}).kind, ScriptOutcome::Ok);
    m.ShowAdmobRewarded();
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "shown"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Cmd("expect ad", {"b", "rewarded", "shown"}).kind, ScriptOutcome::Failed);
    const ScriptOutcome early = Cmd("ad", {"complete"});
    EXPECT_EQ(early.kind, ScriptOutcome::Failed) << "a rewarded ad is completed only after its seconds run";
    EXPECT_NE(early.message.find("cannot be completed yet"), std::string::npos) << early.message;
    Run(AdSandbox::kRewardedSeconds);
    EXPECT_EQ(Cmd("ad", {"complete"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Cmd("expect ad", {"a", "rewarded", "none"}).kind, ScriptOutcome::Ok);
    m.LoadAndShowAdmobBanner();
    Run(1);
    EXPECT_EQ(Cmd("expect ad", {"a", "banner", "shown"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Cmd("expect ad", {"b", "banner", "none"}).kind, ScriptOutcome::Ok);
}

TEST_F(AdsTest, TheDesktopsAdsOption) {
    std::string error;
    EXPECT_TRUE(ApplyAdsOption({"--fullscreen", "--ads", "none"}, 3, error));
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::A, Format::Interstitial).fillRate, 0);
    EXPECT_EQ(Sandbox().Seed(), 3u);
    EXPECT_TRUE(ApplyAdsOption({"--ads", "flaky"}, 3, error));
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::B, Format::Banner).fillRate, 0.5);
    EXPECT_TRUE(ApplyAdsOption({}, 3, error));
    EXPECT_DOUBLE_EQ(Sandbox().Model(Network::B, Format::Banner).fillRate, 1);
    EXPECT_FALSE(ApplyAdsOption({"--ads", "always"}, 3, error));
    EXPECT_NE(error.find("fill, none or flaky"), std::string::npos);
    EXPECT_FALSE(ApplyAdsOption({"--ads"}, 3, error));
}

}  // namespace
}  // namespace hr::testing
