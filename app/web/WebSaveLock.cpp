// One copy per save in the browser: every tab of the game's origin shares one store, so the
// page asks the browser's Web Locks for the save before main() runs (app/web/page/pre.js) and
// holds it until the tab closes or the game quits. A second tab finds it taken and says so,
// as a second copy on the desktop does.
#include "app/SaveLock.h"

#include "app/web/Page.h"

namespace hr {

SaveLock::Outcome SaveLock::Take(const std::string&, std::unique_ptr<SaveLock>& out, std::string& why) {
    switch (page::SaveLockState()) {
        case page::LockState::Held:
            out.reset(new SaveLock(-1));
            return Outcome::Taken;
        case page::LockState::InUse:
            return Outcome::InUse;
        case page::LockState::Unsupported:
            break;
    }
    why = "this browser has no Web Locks: a second tab on this save would not be told";
    return Outcome::Failed;
}

SaveLock::~SaveLock() {
    // No descriptor here (-1): the page lets the browser's lock go when the game quits.
    static_cast<void>(fd_);
}

}  // namespace hr
