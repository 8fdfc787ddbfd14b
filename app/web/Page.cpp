/*
 * Thin forwarders from the host's C++ calls to JavaScript functions declared with C linkage. Only
 * plain ints, pointers and C strings cross over, so the lock code becomes an enum and text is
 * converted on this side.
 */
#include "app/web/Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The page's side, in app/web/page/library.js.
extern "C" {
int hr_page_save_lock();
char* hr_page_restore_error();
void hr_page_sync_save();
void hr_page_open_tab(const char* url);
void hr_page_first_frame();
void hr_page_thanks();
void hr_page_problem(const char* why);
void hr_page_set_probe_host(void* host);
}

namespace hr::page {

LockState SaveLockState() {
    switch (hr_page_save_lock()) {
        case 0:
            return LockState::Held;
        case 1:
            return LockState::InUse;
        // Any code other than 0 or 1 lands here, and SaveLock::Take then answers Failed instead of
        // InUse.
        default:
            return LockState::Unsupported;
    }
}

std::string RestoreError() {
    // The returned buffer belongs to this side, so the unique_ptr releases it with std::free; a
    // null pointer becomes an empty string.
    std::unique_ptr<char, void (*)(void*)> text(hr_page_restore_error(), &std::free);
    return text ? std::string(text.get()) : std::string();
}

void SyncSave() {
    hr_page_sync_save();
}

void OpenTab(const std::string& url) {
    hr_page_open_tab(url.c_str());
}

void FirstFrameDrawn() {
    hr_page_first_frame();
}

void ShowThanks() {
    hr_page_thanks();
}

void ShowProblem(const std::string& why) {
    hr_page_problem(why.c_str());
}

void SetProbeHost(void* host) {
    hr_page_set_probe_host(host);
}

}  // namespace hr::page
