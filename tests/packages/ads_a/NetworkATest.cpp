// Network A's stand-in: loads answer on its own thread after the latency, a shown ad is a
// test surface on the topmost canvas, banners sit where they were placed.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SessionContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "packages/ads_a/NetworkA.h"

namespace hr::ads_a {
namespace {

using sandbox::AdSandbox;

class NetworkATest : public ::testing::Test {
  protected:
    // The fixed seed gives each test a new sandbox, so fill rates and failures set by an earlier
    // test do not carry over.
    NetworkATest() {
        AdSandbox::Install(SessionContext::Current(), 5);
        RegisterUiComponents(engine.registry);
    }
    Engine engine;
};

TEST_F(NetworkATest, LoadsAnswerOnTheNetworksThreadAfterTheLatency) {
    std::thread::id on;
    std::shared_ptr<RewardedAd> got;
    bool answered = false;
    // The callback writes plain locals from another thread. They are read only after Frames has
    // returned, and they must outlive the load because they are captured by reference.
    RewardedAd::Load("unit-r", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
        on = std::this_thread::get_id();
        got = ad;
        answered = !e;
    });
    // The answer is due between frame 29 (0.483 s) and frame 31 (0.517 s), which brackets a
    // latency of half a second without depending on rounding at frame 30.
    engine.Frames(29);
    EXPECT_FALSE(answered);
    engine.Frames(2);
    ASSERT_TRUE(answered);
    EXPECT_NE(on, std::this_thread::get_id());
    EXPECT_EQ(got->UnitId(), "unit-r");
    EXPECT_TRUE(got->CanShowAd());
    // Destroy ends the ad, not the object: got still points to it, and CanShowAd can still be
    // asked and says no.
    got->Destroy();
    EXPECT_FALSE(got->CanShowAd());
}

TEST_F(NetworkATest, LoadErrorsByKind) {
    struct Case {
        std::string unit;
        std::function<void(AdSandbox&)> set;
        int code;
    } cases[] = {
        {"u", [](AdSandbox& s) { s.SetFill(sandbox::Network::A, sandbox::Format::Interstitial, 0); }, 3},
        {"u", [](AdSandbox& s) { s.SetFail(sandbox::Network::A, sandbox::Format::Interstitial); }, 0},
        {"", [](AdSandbox&) {}, 1},
    };
    for (const Case& c : cases) {
        // A new sandbox for each case, since a forced failure lasts until the fill is set again
        // and would otherwise decide the following case too.
        AdSandbox::Install(SessionContext::Current(), 5);
        c.set(AdSandbox::Current());
        std::optional<AdError> error;
        bool called = false;
        InterstitialAd::Load(c.unit, AdRequest{},
                             [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                                 called = true;
                                 error = e;
                                 EXPECT_EQ(ad, nullptr);
                             });
        // 40 frames are two thirds of a second, past the latency, so the callback has run before
        // the locals it refers to go out of scope.
        engine.Frames(40);
        ASSERT_TRUE(called);
        // Presence is checked apart from the code because 0 is itself one of the expected error
        // codes.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, c.code);
        EXPECT_FALSE(error->ToString().empty());
    }
}

TEST_F(NetworkATest, AShownAdCoversEveryCanvasAndThePlayerClosesIt) {
    auto scene = std::make_unique<Scene>("Menu");
    // A raised sorting order makes the test meaningful: the ad's canvas has to come out above 50,
    // not merely above a default canvas.
    scene->AddRoot("Ui").AddComponent<Canvas>().sortingOrder = 50;
    engine.scenes.Replace(std::move(scene));
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load("u", AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
    engine.Frames(40);
    ASSERT_NE(ad, nullptr);
    int opened = 0, closed = 0, failed = 0;
    // The handlers are set before Show because the opened one has already run when Show returns;
    // no frame passes in between.
    ad->OnAdFullScreenContentOpened([&] { ++opened; });
    ad->OnAdFullScreenContentClosed([&] { ++closed; });
    ad->OnAdFullScreenContentFailed([&](AdError) { ++failed; });
    ad->Show();
    EXPECT_EQ(opened, 1);
    const auto canvases = ui::CanvasesInOrder(engine);
    ASSERT_FALSE(canvases.empty());
    // CanvasesInOrder lists the topmost canvas last, so back() is the one that covers the others.
    SceneObject& top = canvases.back()->Object();
    EXPECT_EQ(top.name, "TestAd");
    Button* close = top.Find("Panel/Close")->GetComponent<Button>();
    ASSERT_NE(close, nullptr);
    // The close goes through a tap on the ad's own button, and the closed handler has run by the
    // time Tap returns.
    EXPECT_EQ(ui::Tap(*close), TapResult::Clicked);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdSandbox::Current().AnyFullScreenShown());
    // The second Show reports through the failed handler instead of opening the ad again.
    ad->Show();  // an ad is shown once
    EXPECT_EQ(failed, 1);
}

TEST_F(NetworkATest, BannersSitAtTheirPositions) {
    // The positions fit a screen of 1280 by 720. A 320 by 50 banner is centred at (1280 - 320) / 2
    // = 480 and sits at the bottom at 720 - 50 = 670; the 300 by 250 rectangle is centred at 490
    // and 235.
    struct Case {
        AdSize size;
        AdPosition pos;
        float x, y;
    } cases[] = {
        {AdSize::Banner(), AdPosition::Top, 480, 0},
        {AdSize::Banner(), AdPosition::Bottom, 480, 670},
        {AdSize::Banner(), AdPosition::TopLeft, 0, 0},
        {AdSize::Banner(), AdPosition::TopRight, 960, 0},
        {AdSize::Banner(), AdPosition::BottomLeft, 0, 670},
        {AdSize::Banner(), AdPosition::BottomRight, 960, 670},
        {AdSize::MediumRectangle(), AdPosition::Center, 490, 235},
    };
    for (const Case& c : cases) {
        const auto r = PlaceBanner(c.size, c.pos);
        EXPECT_FLOAT_EQ(r.x, c.x);
        EXPECT_FLOAT_EQ(r.y, c.y);
        EXPECT_FLOAT_EQ(r.w, static_cast<float>(c.size.width));
    }
    BannerView view("b", AdSize::Banner(), AdPosition::Bottom);
    int loaded = 0;
    view.OnBannerAdLoaded([&] { ++loaded; });
    view.LoadAd(AdRequest{});
    engine.Frames(40);
    EXPECT_EQ(loaded, 1);
    // A loaded banner appears without a call to Show.
    EXPECT_TRUE(AdSandbox::Current().BannerShown(sandbox::Network::A, sandbox::Format::Banner));
    view.Hide();
    EXPECT_FALSE(AdSandbox::Current().BannerShown(sandbox::Network::A, sandbox::Format::Banner));
    view.Destroy();
    // After Destroy the view is finished, and Show must not bring the banner back.
    view.Show();
    EXPECT_FALSE(AdSandbox::Current().BannerShown(sandbox::Network::A, sandbox::Format::Banner));
}

}  // namespace
}  // namespace hr::ads_a
