/*
 * Connects advertising to its host in two separate steps: component types go into a registry, and
 * each session gets its own sandbox and script words.
 */
#include "game/ads/AdsSetup.h"

#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"
#include "game/ads/AdScriptCommands.h"
#include "game/ads/AppOpenAds.h"
#include "game/ads/BigBanner.h"
#include "game/ads/GDPRScript.h"
#include "game/ads/MyAdsManager.h"
#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {

using sandbox::AdSandbox;

void RegisterAdsComponents(Registry& r) {
    MyAdsManager::Register(r);
    AppOpenAds::Register(r);
    BigBanner::Register(r);
    GDPRScript::Register(r);
}

void StartAdsServices(SessionContext& context, std::uint64_t seed, sandbox::Preset preset) {
    // The sandbox comes first, so that it exists before a script word can ask for it.
    AdSandbox::Install(context, seed).ApplyPreset(preset);
    AddAdScriptCommands(context.GetOrCreate<ScriptCommands>());
}

}  // namespace hr
