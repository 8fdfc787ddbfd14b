#pragma once
// The script words of the settings, for headless runs: what the panel changed outside the
// scene, which `expect field` cannot see.
//   expect volume X                  the master volume (0..1)
//   expect quality N                 the graphics quality level the platform is at
//   expect steering Buttons|SteeringWheel   the vehicle package's control mode
//   expect key ACTION SLOT KEY|none  the key the input map binds to an action's slot (1 or 2)
namespace hr {

class SessionContext;

/// Adds the words to the session's script commands (a session start calls it).
void StartSettingsScriptCommands(SessionContext& context);

}  // namespace hr
