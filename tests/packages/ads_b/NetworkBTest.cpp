// Network B's stand-in: listeners on the main thread, completion states, the banner.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SessionContext.h"
#include "engine/ui/Ui.h"
#include "packages/ads_b/NetworkB.h"

namespace hr::ads_b {
namespace {

using sandbox::AdSandbox;

// One object listens for initialisation, loads and shows, and turns each callback into a short
// line of text. A test can then compare the whole sequence, order included, with a list of
// strings. It has no unregistering code of its own.
struct Recorder : InitializationListener, LoadListener, ShowListener {
    std::vector<std::string> heard;
    std::thread::id thread;
    // Keeps only the thread of the latest call, which is enough where a test expects a single
    // callback.
    void Note(std::string s) {
        thread = std::this_thread::get_id();
        heard.push_back(std::move(s));
    }
    void OnInitializationComplete() override { Note("init"); }
    void OnInitializationFailed(InitializationError e, const std::string&) override {
        Note(std::string("init failed ") + ErrorName(e));
    }
    void OnVexaAdsAdLoaded(const std::string& id) override { Note("loaded " + id); }
    void OnVexaAdsFailedToLoad(const std::string& id, LoadError e, const std::string&) override {
        Note("load failed " + id + " " + ErrorName(e));
    }
    void OnVexaAdsShowStart(const std::string& id) override { Note("start " + id); }
    void OnVexaAdsShowClick(const std::string& id) override { Note("click " + id); }
    void OnVexaAdsShowComplete(const std::string& id, ShowCompletionState s) override {
        Note("complete " + id + " " + StateName(s));
    }
    void OnVexaAdsShowFailure(const std::string& id, ShowError e, const std::string&) override {
        Note("show failed " + id + " " + ErrorName(e));
    }
};

// The sandbox is installed for the current session before each test, so units described and
// requests made in one test are not seen by the next.
class NetworkBTest : public ::testing::Test {
  protected:
    NetworkBTest() {
        AdSandbox::Install(SessionContext::Current(), 3);
        RegisterUiComponents(engine.registry);
    }
    Engine engine;
};

TEST_F(NetworkBTest, InitialisationNeedsAGameId) {
    // The array holds C strings; declaring id as a std::string converts each one, which is what
    // makes id.empty() available below. Each id gets its own Recorder, so the size check counts
    // the callbacks of one call.
    for (const std::string id : {"5000001", ""}) {
        Recorder r;
        Initialize(id, true, &r);
        engine.Frames(2);
        ASSERT_EQ(r.heard.size(), 1u);
        EXPECT_EQ(r.heard[0], id.empty() ? "init failed INVALID_ARGUMENT" : "init");
        EXPECT_EQ(r.thread, std::this_thread::get_id()) << "network B calls back on the main thread";
    }
}

TEST_F(NetworkBTest, CompletionStatesByOutcome) {
    struct Case {
        sandbox::Outcome outcome;
        const char* last;
    } cases[] = {
        {sandbox::Outcome::Complete, "complete Rewarded_Android COMPLETED"},
        {sandbox::Outcome::Skip, "complete Rewarded_Android SKIPPED"},
        {sandbox::Outcome::Close, "complete Rewarded_Android UNKNOWN"},
        {sandbox::Outcome::FailShow, "show failed Rewarded_Android VIDEO_PLAYER_ERROR"},
    };
    // The format is told once, before the loop, and holds for all four rows because the sandbox is
    // not reinstalled between them.
    SetUnitFormat("Rewarded_Android", sandbox::Format::Rewarded);
    for (const Case& c : cases) {
        // A new recorder per row keeps heard limited to one load and one show. The four rows
        // differ only in the last line: even a failed show has reported its start first.
        Recorder r;
        Load("Rewarded_Android", &r);
        engine.Frames(40);
        Show("Rewarded_Android", &r);
        // At 60 frames a second this is about 3.3 s, enough to pass the 3 s that a rewarded video
        // must run before Finish is accepted.
        engine.Frames(200);  // a rewarded video runs its seconds first
        EXPECT_EQ(AdSandbox::Current().Finish(c.outcome), "");
        EXPECT_EQ(r.heard,
                  (std::vector<std::string>{"loaded Rewarded_Android", "start Rewarded_Android", c.last}));
    }
}

// Load is given a raw pointer and the recorder is freed before the answer is due. The library has
// to notice this by itself, since the test never cancels the load. A mistake would show as a crash
// or a memory checker report, not as a failed expectation.
TEST_F(NetworkBTest, AListenerThatWentAwayIsNotCalled) {
    auto r = std::make_unique<Recorder>();
    SetUnitFormat("Interstitial_Android", sandbox::Format::Interstitial);
    Load("Interstitial_Android", r.get());
    r.reset();
    engine.Frames(40);  // would call a freed listener
    SUCCEED();
}

TEST_F(NetworkBTest, AUnitServesTheFormatItsCallerSaysNeverOneGuessedFromItsName) {
    // CompletionStatesByOutcome describes this very unit, so the check also relies on descriptions
    // not outliving a test when both run in one process.
    EXPECT_EQ(UnitFormat("Rewarded_Android"), std::nullopt) << "a name alone says nothing";
    SetUnitFormat("video", sandbox::Format::Rewarded);
    SetUnitFormat("rewarded_but_interstitial", sandbox::Format::Interstitial);
    EXPECT_EQ(UnitFormat("video"), sandbox::Format::Rewarded);
    Recorder r;
    Load("video", &r);
    Load("rewarded_but_interstitial", &r);
    engine.Frames(40);
    const auto& requests = AdSandbox::Current().Requests();
    // Requests are listed in the order of the loads, so index 0 is "video" and index 1 the
    // interstitial. The ASSERT guards the indexing below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].format, sandbox::Format::Rewarded);
    EXPECT_EQ(requests[1].format, sandbox::Format::Interstitial) << "the caller's word, not the name";
    Show("rewarded_but_interstitial", &r);
    EXPECT_TRUE(AdSandbox::Current().FullScreenShown(sandbox::Network::B, sandbox::Format::Interstitial));
    EXPECT_EQ(AdSandbox::Current().Finish(sandbox::Outcome::Complete), "") << "no 3 s wait: not a video";
}

TEST_F(NetworkBTest, AUnitNoOneDescribedFailsToLoadAndToShow) {
    Recorder r;
    Load("Mystery_Android", &r);
    // Two frames are enough here, against 40 for a normal load: a unit without a format is refused
    // without waiting out the latency.
    engine.Frames(2);
    Show("Mystery_Android", &r);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"load failed Mystery_Android INVALID_ARGUMENT",
                                                 "show failed Mystery_Android INVALID_ARGUMENT"}));
    EXPECT_TRUE(AdSandbox::Current().Requests().empty()) << "nothing was drawn from the model";
    EXPECT_FALSE(AdSandbox::Current().AnyFullScreenShown());
}

TEST_F(NetworkBTest, BannerLoadsShowsHidesAndStaysLoaded) {
    int loaded = 0, shown = 0;
    std::string error;
    // The banner is driven through static calls, so its position and loaded state are shared and
    // the steps below build on each other in order.
    Banner::SetPosition(BannerPosition::BottomCenter);
    Banner::Show("Banner_Android", {nullptr, nullptr, [&] { ++shown; }});
    EXPECT_EQ(shown, 0) << "nothing to show before a load";
    Banner::Load("Banner_Android", {[&] { ++loaded; }, [&](std::string m) { error = m; }});
    // Load only starts the request; the banner must not count as loaded until the frames below
    // have delivered the answer.
    EXPECT_FALSE(Banner::IsLoaded());
    engine.Frames(40);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(Banner::IsLoaded());
    Banner::Show("Banner_Android", {nullptr, nullptr, [&] { ++shown; }});
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(AdSandbox::Current().BannerShown(sandbox::Network::B, sandbox::Format::Banner));
    // A plain Hide takes the banner off the screen but keeps what was loaded, so it could be shown
    // again without a new request. Hide(true) also drops the loaded banner.
    Banner::Hide();
    EXPECT_FALSE(AdSandbox::Current().BannerShown(sandbox::Network::B, sandbox::Format::Banner));
    EXPECT_TRUE(Banner::IsLoaded());
    Banner::Hide(true);
    EXPECT_FALSE(Banner::IsLoaded());
    // The sandbox now has nothing to serve, so the second load must take the error path. loaded
    // staying at 1 shows that the success callback was not called as well.
    AdSandbox::Current().SetFill(sandbox::Network::B, sandbox::Format::Banner, 0);
    Banner::Load("Banner_Android", {[&] { ++loaded; }, [&](std::string m) { error = m; }});
    engine.Frames(40);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hr::ads_b
