#pragma once
// What the hosts call to bring in advertising: the component types, the runner's ad and
// consent commands, and the start state of the sandbox networks.
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

class Registry;

/// MyAdsManager, AppOpenAds, BigBanner, GDPRScript; also adds the script commands.
void RegisterAdsComponents(Registry& r);
/// `ad`, `ads`, `consent` and `expect ad` for the headless runner (see docs/scripting.md).
void RegisterAdScriptCommands();

/// A fresh sandbox for a run: fills drawn from `seed`, and one of the presets "fill" (the
/// default: every format fills after 0.5 s), "none" (nothing fills) or "flaky" (half fill,
/// after 2 s). Returns false for an unknown preset.
bool ConfigureAdSandbox(std::uint64_t seed, const std::string& preset = "fill");
/// Finds `--ads PRESET` among a host's options and configures the sandbox with it (default
/// "fill"). Returns false with `error` set when the value is missing or unknown.
bool ApplyAdsOption(const std::vector<std::string>& options, std::uint64_t seed, std::string& error);

}  // namespace hr
