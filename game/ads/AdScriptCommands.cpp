/*
 * Gives headless scripts their words for steering and checking the simulated ad networks and the
 * consent service. Each word is added with its parameters and a run function and, where a network
 * and a format are named, a check that refuses pairs the network does not serve. The run functions
 * keep nothing themselves: they ask for AdSandbox::Current() on each call, so they act on
 * whichever sandbox is current then. An argument picked from a list arrives as its position in
 * that list, counted from 0, so the order of the choices must match the enumeration or table it
 * indexes.
 */
#include "game/ads/AdScriptCommands.h"

#include <string>
#include <vector>

#include "engine/core/ScriptCommands.h"
#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {
namespace {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::Network;
using Param = ScriptParam;

// A latency longer than an hour would never answer within a script; refused like a typo.
constexpr double kMaxLatency = 3600;

// The text is optional because commands that only change the model have nothing to report.
ScriptOutcome Ok(std::string m = "") {
    return {ScriptOutcome::Ok, std::move(m)};
}
ScriptOutcome Failed(std::string m) {
    return {ScriptOutcome::Failed, std::move(m)};
}

// NETWORK and FORMAT, in the order of their enumerations.
Param NetworkParam() {
    // NetworkOf turns the chosen position into a Network by a plain cast, so a new network must
    // take the same place here as in the enumeration.
    Param p = Param::Choice({sandbox::NetworkName(Network::A), sandbox::NetworkName(Network::B)}, "network");
    p.name = "NETWORK";
    return p;
}
Param FormatParam() {
    std::vector<std::string> names;
    // FormatOf casts the position back in the same way, so this list may neither skip nor reorder
    // a format.
    for (const Format f :
         {Format::Banner, Format::Interstitial, Format::Rewarded, Format::AppOpen, Format::BigBanner})
        names.emplace_back(sandbox::FormatName(f));
    Param p = Param::Choice(std::move(names), "ad format");
    p.name = "FORMAT";
    return p;
}
Network NetworkOf(const ScriptArg& a) {
    // No range is checked here: the value fits only because it came from NetworkParam's choices.
    return static_cast<Network>(a.whole);
}
Format FormatOf(const ScriptArg& a) {
    return static_cast<Format>(a.whole);
}
// Network b has no app-open ads and no large banner.
std::string Served(ScriptArgs& a) {
    // Reads the first two arguments, so a command using this as its check must take NETWORK and
    // then FORMAT. An empty result accepts them; any other text is the reason for refusing.
    if (sandbox::Serves(NetworkOf(a[0]), FormatOf(a[1]))) return {};
    return std::string("network ") + sandbox::NetworkName(NetworkOf(a[0])) + " serves no " +
           sandbox::FormatName(FormatOf(a[1])) + " ads";
}

void AddAdWords(ScriptCommands& commands) {
    commands.Add({.word = "ad",
                  .params = {Param::Choice({"complete", "skip", "close", "fail-show"}, "ad outcome")},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      // Same order as the choices above: skip is position 1, and kOutcomes[1] is
                      // Outcome::Skip. A new outcome goes into both lists at the same place.
                      static constexpr sandbox::Outcome kOutcomes[] = {
                          sandbox::Outcome::Complete, sandbox::Outcome::Skip, sandbox::Outcome::Close,
                          sandbox::Outcome::FailShow};
                      // Finish answers with an empty string on success and otherwise with the
                      // reason, which the failure message quotes.
                      const std::string why = AdSandbox::Current().Finish(kOutcomes[a[0].whole]);
                      if (!why.empty())
                          return Failed("expected a full-screen ad to " + a[0].text + ", got: " + why);
                      return Ok(a[0].text);
                  }});
    commands.Add({.word = "ads fill",
                  .params = {NetworkParam(), FormatParam(),
                             Param::Number("RATE", 0, 1, "a fill rate")
                                 .Refusal("a fill rate is a number from 0 to 1")},
                  .run =
                      [](const ScriptArgs& a, ScriptHost&) {
                          AdSandbox::Current().SetFill(NetworkOf(a[0]), FormatOf(a[1]), a[2].number);
                          return Ok();
                      },
                  .check = Served});
    commands.Add({.word = "ads latency",
                  .params = {NetworkParam(), FormatParam(),
                             Param::Number("SECONDS", 0, kMaxLatency, "a latency")
                                 .Refusal("a latency is a number of seconds from 0 to 3600")},
                  .run =
                      [](const ScriptArgs& a, ScriptHost&) {
                          AdSandbox::Current().SetLatency(NetworkOf(a[0]), FormatOf(a[1]), a[2].number);
                          return Ok();
                      },
                  .check = Served});
    commands.Add({.word = "ads fail",
                  .params = {NetworkParam(), FormatParam()},
                  .run =
                      [](const ScriptArgs& a, ScriptHost&) {
                          AdSandbox::Current().SetFail(NetworkOf(a[0]), FormatOf(a[1]));
                          return Ok();
                      },
                  .check = Served});
    commands.Add({.word = "expect ad",
                  .params = {NetworkParam(), FormatParam(), Param::Choice({"shown", "none"})},
                  .run =
                      [](const ScriptArgs& a, ScriptHost&) {
                          AdSandbox& sb = AdSandbox::Current();
                          const Network n = NetworkOf(a[0]);
                          const Format f = FormatOf(a[1]);
                          // The sandbox is asked about banners and full-screen ads separately. A
                          // new banner format must be named here, or it would be looked up among
                          // the full-screen ads.
                          const bool banner = f == Format::Banner || f == Format::BigBanner;
                          const bool shown = banner ? sb.BannerShown(n, f) : sb.FullScreenShown(n, f);
                          // The choice "shown" is position 0, so "none" makes want false. If an ad
                          // is up all the same, shown is true, the two differ, and the command
                          // fails with "not shown, got shown".
                          const bool want = a[2].whole == 0;
                          const std::string what = std::string("network ") + sandbox::NetworkName(n) + " " +
                                                   sandbox::FormatName(f);
                          if (shown == want) return Ok(what + (shown ? " shown" : " not shown"));
                          return Failed("expected " + what + (want ? " shown" : " not shown") + ", got " +
                                        (shown ? "shown" : "none"));
                      },
                  .check = Served});
}

void AddConsentWords(ScriptCommands& commands) {
    commands.Add(
        {.word = "consent status",
         .params = {[] {
             // Built in a lambda called on the spot, because the name can only be set once Choice
             // has returned the parameter.
             Param p = Param::Choice({"unknown", "not-required", "required", "obtained"}, "consent status");
             p.name = "STATUS";
             return p;
         }()},
         .run = [](const ScriptArgs& a, ScriptHost&) {
             // The cast needs the four choices in the order of ConsentStatusValue.
             AdSandbox::Current().Consent().status = static_cast<sandbox::ConsentStatusValue>(a[0].whole);
             return Ok();
         }});
    commands.Add({.word = "consent form",
                  .params = {Param::Choice({"yes", "no"})},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      AdSandbox::Current().Consent().formAvailable = a[0].whole == 0;
                      return Ok();
                  }});
    commands.Add(
        {.word = "consent fail",
         .params = {Param::Choice({"update", "load", "show"}, "consent step"), Param::Choice({"yes", "no"})},
         .run = [](const ScriptArgs& a, ScriptHost&) {
             sandbox::ConsentModel& m = AdSandbox::Current().Consent();
             // The pointers stand in the order of the step choices. For "consent fail load yes"
             // the positions are 1 and 0, so failLoad becomes true; "no" is position 1 and clears
             // it again.
             bool* steps[] = {&m.failUpdate, &m.failLoad, &m.failShow};
             *steps[a[0].whole] = a[1].whole == 0;
             return Ok();
         }});
    commands.Add({.word = "consent dismiss", .params = {}, .run = [](const ScriptArgs&, ScriptHost&) {
                      // Dismissing with no form on screen fails the command, so a script cannot
                      // pass over a form that never appeared.
                      if (!AdSandbox::Current().DismissConsentForm())
                          return Failed("expected a consent form to dismiss, got none shown");
                      return Ok();
                  }});
    commands.Add({.word = "expect consent form",
                  .params = {Param::Choice({"shown", "none"})},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      const bool shown = AdSandbox::Current().ConsentFormShown();
                      const bool want = a[0].whole == 0;
                      if (shown == want) return Ok();
                      return Failed(std::string("expected the consent form ") +
                                    (want ? "shown" : "not shown") + ", got " + (shown ? "shown" : "none"));
                  }});
}

}  // namespace

void AddAdScriptCommands(ScriptCommands& commands) {
    AddAdWords(commands);
    AddConsentWords(commands);
}

}  // namespace hr
