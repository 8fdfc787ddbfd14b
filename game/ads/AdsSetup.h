#pragma once
// What the hosts call to bring in advertising: the component types, and at session start the
// sandbox networks and the runner's ad and consent commands.
#include <cstdint>

#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {

class Registry;
class SessionContext;

/// MyAdsManager, AppOpenAds, BigBanner, GDPRScript; nothing else.
void RegisterAdsComponents(Registry& r);

/// At session start: a fresh sandbox for `context`, fills drawn from `seed`, with `preset`
/// applied; and the `ad`, `ads`, `consent`, `expect ad` and `expect consent` commands for the
/// headless runner (see docs/scripting.md).
void StartAdsServices(SessionContext& context, std::uint64_t seed,
                      sandbox::Preset preset = sandbox::Preset::Fill);

}  // namespace hr
