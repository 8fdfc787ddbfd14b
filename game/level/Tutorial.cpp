#include "game/level/Tutorial.h"

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"

namespace hr {

void Tutorial::SetTutorial() {
    const char* key = nullptr;
    switch (state) {
        case State::tut1:
            key = "tut1";
            break;
        case State::tut2:
            key = "tut2";
            break;
    }
    if (!key) return;
    KeyValueStore& store = Store::Current();
    if (store.GetInt(key, 0) != 0) return;
    if (SceneObject* p = TutorialPanel.Get()) p->SetActive(true);
    store.SetInt(key, 1);
}

void Tutorial::Register(Registry& r) {
    r.Component<Tutorial>("Tutorial")
        .Field("state", &Tutorial::state)
        .Field("TutorialPanel", &Tutorial::TutorialPanel)
        .Operation("SetTutorial", &Tutorial::SetTutorial);
}

}  // namespace hr
