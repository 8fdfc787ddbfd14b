/*
 * Passes the component's enable and disable callbacks on to two event lists, which Register
 * exposes as fields under their member names.
 */
#include "game/level/EnableDisable.h"

#include "engine/core/Registration.h"

namespace hr {

void EnableDisable::OnEnable() {
    onEnable.Invoke();
}

void EnableDisable::OnDisable() {
    onDisbale.Invoke();
}

void EnableDisable::Register(Registry& r) {
    r.Component<EnableDisable>("EnableDisable")
        .Field("onEnable", &EnableDisable::onEnable)
        .Field("onDisbale", &EnableDisable::onDisbale);
}

}  // namespace hr
