#pragma once
// The runner's words for the ad networks and consent (docs/scripting.md, "Ads and consent"):
//   ad complete|skip|close|fail-show            the full-screen ad now shown
//   ads fill|latency NETWORK FORMAT VALUE, ads fail NETWORK FORMAT   the sandbox's model
//   consent status|form|fail|dismiss ...        the consent service's model and its form
//   expect ad NETWORK FORMAT shown|none, expect consent form shown|none
namespace hr {

class ScriptCommands;

/// Added when a session starts, with its sandbox (StartAdsServices).
void AddAdScriptCommands(ScriptCommands& commands);

}  // namespace hr
