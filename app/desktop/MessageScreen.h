#pragma once
// A screen that only says something and offers to quit: what the window shows, instead of the
// game, when the game must not start (the save is held by another copy). Built in code, so it
// needs no content, and drawn by the presenter like any canvas.
#include <string>

namespace hr {

class Engine;

/// Makes the message the live scene of `engine` (its UI types must be registered): a title, the
/// text and a Quit button, which Escape presses too; the button asks the platform to quit.
void ShowMessageScreen(Engine& engine, const std::string& title, const std::string& text);

}  // namespace hr
