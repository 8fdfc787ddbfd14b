#pragma once
// The driver bot's words in the runner's script language (docs/scripting.md): it plays a level
// through the controls a person uses, never by moving objects.
//
//   walk to PATH|route [within METRES] [timeout SECONDS]      the walking figure
//   drive to PATH|route [within METRES] [timeout SECONDS]     the truck, forward, stopping there
//   reverse to PATH|route [within METRES] [timeout SECONDS]   backing; to a trailer: coupling it
//   wait until active|inactive|interactable PATH [timeout SECONDS]
//
// `route` is where the level's minimap route points now. Each command runs frames until it is
// done and fails the script (an expectation that did not hold) after its time limit.
namespace hr {

class SessionContext;

/// The time limit of a bot command without `timeout`, in seconds of the game's run.
inline constexpr double kBotTimeout = 120;
/// The time limit of `wait until` without `timeout`.
inline constexpr double kWaitTimeout = 30;

/// Adds the bot's words to the session's script commands; they run frames of the runner's
/// frame time.
void AddBotCommands(SessionContext& context);

}  // namespace hr
