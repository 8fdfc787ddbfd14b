/*
 * Uses the component's state as an index into kKeys and lets the stored flag found there decide
 * whether the panel is still to be shown.
 */
#include "game/level/Tutorial.h"

#include <iterator>

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"

namespace hr {

void Tutorial::SetTutorial() {
    const auto i = static_cast<std::size_t>(state);
    // With two keys, an index of 2 or more does nothing.
    if (i >= std::size(kKeys)) return;
    const SavedKey& key = kKeys[i];
    KeyValueStore& store = Store::Current();
    if (store.GetInt(key.Name(), key.Default()) != 0) return;
    if (SceneObject* p = TutorialPanel.Get()) p->SetActive(true);
    store.SetInt(key.Name(), 1);
}

void Tutorial::Register(Registry& r) {
    r.Component<Tutorial>("Tutorial")
        .Field("state", &Tutorial::state)
        .Field("TutorialPanel", &Tutorial::TutorialPanel)
        .Operation("SetTutorial", &Tutorial::SetTutorial);
}

}  // namespace hr
