#include "game/ads/AdsSetup.h"

#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"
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

// A latency longer than an hour would never answer within a script; refused like a typo.
constexpr double kMaxLatency = 3600;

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
    if (args[0] != "fill" && args[0] != "latency")
        return Error("unknown ads setting '" + args[0] + "' (fill, latency, fail)");
    if (args.size() != 4) return Error("expected ads " + args[0] + " NETWORK FORMAT NUMBER");
    if (args[0] == "fill") {
        const auto v = ParseScriptNumber(args[3], 0, 1);
        if (!v) return Error("a fill rate is a number from 0 to 1, got " + args[3]);
        sb.SetFill(n, f, *v);
        return Ok();
    }
    const auto v = ParseScriptNumber(args[3], 0, kMaxLatency);
    if (!v) return Error("a latency is a number of seconds from 0 to 3600, got " + args[3]);
    sb.SetLatency(n, f, *v);
    return Ok();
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
    if (args.size() == 3 && args[0] == "fail") {
        bool* step = args[1] == "update" ? &m.failUpdate
                     : args[1] == "load" ? &m.failLoad
                     : args[1] == "show" ? &m.failShow
                                         : nullptr;
        if (!step) return Error("unknown consent step '" + args[1] + "' (update, load, show)");
        if (args[2] != "yes" && args[2] != "no")
            return Error("expected consent fail update|load|show yes|no");
        *step = args[2] == "yes";
        return Ok();
    }
    if (args.size() == 1 && args[0] == "dismiss") {
        if (!AdSandbox::Current().DismissConsentForm())
            return Failed("expected a consent form to dismiss, got none shown");
        return Ok();
    }
    return Error(
        "expected consent status STATUS | consent form yes|no | consent fail update|load|show yes|no | "
        "consent dismiss");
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

void RegisterAdsComponents(Registry& r) {
    MyAdsManager::Register(r);
    AppOpenAds::Register(r);
    BigBanner::Register(r);
    GDPRScript::Register(r);
}

void StartAdsServices(SessionContext& context, std::uint64_t seed, sandbox::Preset preset) {
    AdSandbox::Install(context, seed).ApplyPreset(preset);
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    commands.Add("ad", "ad complete|skip|close|fail-show", AdCommand);
    commands.Add(
        "ads", "ads fill NETWORK FORMAT RATE | ads latency NETWORK FORMAT SECONDS | ads fail NETWORK FORMAT",
        AdsCommand);
    commands.Add("expect ad", "expect ad NETWORK FORMAT shown|none", ExpectAd);
    commands.Add("expect consent", "expect consent form shown|none", ExpectConsent);
    commands.Add("consent",
                 "consent status unknown|not-required|required|obtained | consent form yes|no | "
                 "consent fail update|load|show yes|no | consent dismiss",
                 ConsentCommand);
}

}  // namespace hr
