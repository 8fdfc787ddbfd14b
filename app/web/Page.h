#pragma once
// What the browser host asks of the page around it (app/web/page/library.js): the browser's
// lock on the save, copying the save's folder to the browser's storage, new tabs, and the
// screens the page shows itself.
#include <string>

namespace hr::page {

/// Where the save lives: a folder the page mounts on the browser's IndexedDB and fills from it
/// before main() runs. Only the store is kept there; the log and analytics stay in memory.
inline constexpr const char* kSaveDir = "/save";
inline constexpr const char* kTraceDir = "/tmp/haulroad";

enum class LockState { Held, InUse, Unsupported };
/// Whether this tab holds the browser's lock on the save (asked for before main()).
LockState SaveLockState();
/// Why restoring the save's folder failed before main(); empty when it did not.
std::string RestoreError();
/// Copies the save's folder to the browser's storage now (a copy already under way is followed
/// by one more, so the last write always lands).
void SyncSave();
/// Opens `url` in a new tab. Called from inside a touch or click handler, where browsers let
/// a page open one.
void OpenTab(const std::string& url);
/// The first frame is on the canvas: the loading text goes.
void FirstFrameDrawn();
/// The game has ended: the last copy of the save is made, the lock let go, and the page
/// shows its "thanks for playing" screen in place of the canvas.
void ShowThanks();
/// The game cannot run here: the page says why in place of the canvas (and in the console).
void ShowProblem(const std::string& why);
/// Hands the page the host for its read-only probe (the browser test reads the game's state).
void SetProbeHost(void* host);

}  // namespace hr::page
