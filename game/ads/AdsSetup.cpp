#include "game/ads/AdsSetup.h"

#include <cstdlib>

#include "engine/core/ScriptCommands.h"
#include "game/ads/AppOpenAds.h"
#include "game/ads/BigBanner.h"
#include "game/ads/GDPRScript.h"
#include "game/ads/MyAdsManager.h"
#include "packages/ad_sandbox/AdSandbox.h"
#include "packages/ads_b/NetworkB.h"

namespace hr {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::Network;

namespace {

ScriptOutcome Ok(std::string m = "") {
    return {ScriptOutcome::Ok, std::move(m)};
}
ScriptOutcome Failed(std::string m) {
    return {ScriptOutcome::Failed, std::move(m)};
}
ScriptOutcome Error(std::string m) {
    return {ScriptOutcome::ScriptError, std::move(m)};
}

// NETWORK FORMAT at args[i], args[i+1]; an error names what was wrong.
bool ParseTarget(const std::vector<std::string>& args, std::size_t i, Network& n, Format& f,
                 std::string& error) {
    if (args.size() < i + 2) {
        error = "expected NETWORK FORMAT (a|b, banner|interstitial|rewarded|app-open|big-banner)";
        return false;
    }
    const auto pn = sandbox::ParseNetwork(args[i]);
    const auto pf = sandbox::ParseFormat(args[i + 1]);
    if (!pn) {
        error = "unknown network '" + args[i] + "' (a or b)";
        return false;
    }
    if (!pf) {
        error =
            "unknown ad format '" + args[i + 1] + "' (banner, interstitial, rewarded, app-open, big-banner)";
        return false;
    }
    if (!sandbox::Serves(*pn, *pf)) {
        error = std::string("network b serves no ") + sandbox::FormatName(*pf) + " ads";
        return false;
    }
    n = *pn;
    f = *pf;
    return true;
}

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

ScriptOutcome AdCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return Error("expected ad complete|skip|close|fail-show");
    sandbox::Outcome o;
    if (args[0] == "complete")
        o = sandbox::Outcome::Complete;
    else if (args[0] == "skip")
        o = sandbox::Outcome::Skip;
    else if (args[0] == "close")
        o = sandbox::Outcome::Close;
    else if (args[0] == "fail-show")
        o = sandbox::Outcome::FailShow;
    else
        return Error("unknown ad outcome '" + args[0] + "' (complete, skip, close, fail-show)");
    const std::string why = AdSandbox::Current().Finish(o);
    if (!why.empty()) return Failed("expected a full-screen ad to " + args[0] + ", got: " + why);
    return Ok(args[0]);
}

ScriptOutcome AdsCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Error("expected ads fill|latency|fail NETWORK FORMAT [VALUE]");
    Network n;
    Format f;
    std::string error;
    if (!ParseTarget(args, 1, n, f, error)) return Error(error);
    AdSandbox& sb = AdSandbox::Current();
    if (args[0] == "fail") {
        if (args.size() != 3) return Error("expected ads fail NETWORK FORMAT");
        sb.SetFail(n, f);
        return Ok();
    }
    double v = 0;
    if (args.size() != 4 || !ParseNumber(args[3], v))
        return Error("expected ads " + args[0] + " NETWORK FORMAT NUMBER");
    if (args[0] == "fill") {
        if (v < 0 || v > 1) return Error("a fill rate is between 0 and 1");
        sb.SetFill(n, f, v);
        return Ok();
    }
    if (args[0] == "latency") {
        if (v < 0) return Error("a latency is 0 seconds or more");
        sb.SetLatency(n, f, v);
        return Ok();
    }
    return Error("unknown ads setting '" + args[0] + "' (fill, latency, fail)");
}

ScriptOutcome ExpectAd(const std::vector<std::string>& args) {
    Network n;
    Format f;
    std::string error;
    if (!ParseTarget(args, 0, n, f, error)) return Error(error);
    if (args.size() != 3 || (args[2] != "shown" && args[2] != "none"))
        return Error("expected expect ad NETWORK FORMAT shown|none");
    AdSandbox& sb = AdSandbox::Current();
    const bool banner = f == Format::Banner || f == Format::BigBanner;
    const bool shown = banner ? sb.BannerShown(n, f) : sb.FullScreenShown(n, f);
    const bool want = args[2] == "shown";
    const std::string what = std::string("network ") + sandbox::NetworkName(n) + " " + sandbox::FormatName(f);
    if (shown == want) return Ok(what + (shown ? " shown" : " not shown"));
    return Failed("expected " + what + (want ? " shown" : " not shown") + ", got " +
                  (shown ? "shown" : "none"));
}

ScriptOutcome ConsentCommand(const std::vector<std::string>& args) {
    sandbox::ConsentModel& m = AdSandbox::Current().Consent();
    if (args.size() == 2 && args[0] == "status") {
        static const char* names[] = {"unknown", "not-required", "required", "obtained"};
        for (int i = 0; i < 4; ++i)
            if (args[1] == names[i]) {
                m.status = static_cast<sandbox::ConsentStatusValue>(i);
                return Ok();
            }
        return Error("unknown consent status '" + args[1] + "' (unknown, not-required, required, obtained)");
    }
    if (args.size() == 2 && args[0] == "form") {
        if (args[1] != "yes" && args[1] != "no") return Error("expected consent form yes|no");
        m.formAvailable = args[1] == "yes";
        return Ok();
    }
    if (args.size() == 1 && args[0] == "dismiss") {
        if (!AdSandbox::Current().DismissConsentForm())
            return Failed("expected a consent form to dismiss, got none shown");
        return Ok();
    }
    return Error("expected consent status STATUS | consent form yes|no | consent dismiss");
}

ScriptOutcome ExpectConsent(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "form" || (args[1] != "shown" && args[1] != "none"))
        return Error("expected expect consent form shown|none");
    const bool shown = AdSandbox::Current().ConsentFormShown();
    const bool want = args[1] == "shown";
    if (shown == want) return Ok();
    return Failed(std::string("expected the consent form ") + (want ? "shown" : "not shown") + ", got " +
                  (shown ? "shown" : "none"));
}

}  // namespace

void RegisterAdScriptCommands() {
    ScriptCommands::Add("ad", "ad complete|skip|close|fail-show", AdCommand);
    ScriptCommands::Add(
        "ads", "ads fill NETWORK FORMAT RATE | ads latency NETWORK FORMAT SECONDS | ads fail NETWORK FORMAT",
        AdsCommand);
    ScriptCommands::Add("expect ad", "expect ad NETWORK FORMAT shown|none", ExpectAd);
    ScriptCommands::Add("expect consent", "expect consent form shown|none", ExpectConsent);
    ScriptCommands::Add(
        "consent",
        "consent status unknown|not-required|required|obtained | consent form yes|no | consent dismiss",
        ConsentCommand);
}

void RegisterAdsComponents(Registry& r) {
    MyAdsManager::Register(r);
    AppOpenAds::Register(r);
    BigBanner::Register(r);
    GDPRScript::Register(r);
    RegisterAdScriptCommands();
}

bool ConfigureAdSandbox(std::uint64_t seed, const std::string& preset) {
    AdSandbox::Reset(seed);
    ads_b::Reset();
    return AdSandbox::Current().ApplyPreset(preset);
}

bool ApplyAdsOption(const std::vector<std::string>& options, std::uint64_t seed, std::string& error) {
    std::string preset = "fill";
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] != "--ads") continue;
        if (i + 1 >= options.size()) {
            error = "--ads needs a value: fill, none or flaky";
            return false;
        }
        preset = options[i + 1];
    }
    if (!ConfigureAdSandbox(seed, preset)) {
        error = "--ads " + preset + ": expected fill, none or flaky";
        return false;
    }
    return true;
}

}  // namespace hr
