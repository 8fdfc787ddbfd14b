#pragma once
// A fresh game session per test (tests/Session.h: its own engine, sandbox seeded with 7,
// platform and log), with the manager and the app-open component on one object of a start-up
// scene, as the game places them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/ads/AppOpenAds.h"
#include "game/ads/MyAdsManager.h"
#include "packages/ad_sandbox/AdSandbox.h"
#include "packages/ads_b/NetworkB.h"
#include "tests/Session.h"

namespace hr::testing {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::Network;

struct Req {
    Network network;
    Format format;
    bool operator==(const Req&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Req& r) {
    return os << sandbox::NetworkName(r.network) << " " << sandbox::FormatName(r.format);
}

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() { Restart(); }

    AdSandbox& Sandbox() { return AdSandbox::Current(); }

    /// A new run inside one test (one run per case of a table): a new session, nothing kept.
    void Restart() {
        session.reset();
        session = std::make_unique<test::Session>(7);
        engine = &session->engine;
    }

    /// The start-up scene's ad object; `setup` fills the fields before the scene goes live.
    MyAdsManager& StartManager(const std::function<void(MyAdsManager&)>& setup = {},
                               bool withAppOpen = true) {
        auto scene = std::make_unique<Scene>("Splash");
        SceneObject& root = scene->AddRoot("AdsManager");
        SceneObject& panel = root.AddChild("LoadingPanel");
        panel.SetActive(false);
        auto& m = root.AddComponent<MyAdsManager>();
        m.vexaId = "5000001";
        m.bannerAdUnit = "Banner_Android";
        m.interstitialAdUnit = "Interstitial_Android";
        m.rewardedAdUnit = "Rewarded_Android";
        m.adLoadingPanel = &panel;
        if (withAppOpen) root.AddComponent<AppOpenAds>();
        if (setup) setup(m);
        engine->scenes.Replace(std::move(scene));
        return m;
    }

    SceneObject* Panel() { return engine->scenes.Find("/AdsManager/LoadingPanel"); }

    void Run(double seconds) { engine->Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60); }

    /// Loads run after the start-up call at 0.4 s and fill after 0.5 s: 1 s covers them.
    void RunPastStartLoads() { Run(1.2); }

    std::vector<Req> Requests() const {
        std::vector<Req> out;
        for (const auto& r : AdSandbox::Current().Requests()) out.push_back({r.network, r.format});
        return out;
    }
    std::vector<std::string> RequestedUnits() const {
        std::vector<std::string> out;
        for (const auto& r : AdSandbox::Current().Requests()) out.push_back(r.unitId);
        return out;
    }

    std::unique_ptr<test::Session> session;
    Engine* engine = nullptr;
    LogCapture log;  // reads the log of the session current at the time: this test's
};

}  // namespace hr::testing
