#pragma once
// A relay: runs one list when its object is enabled and another when it is disabled.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace hr {

class Registry;

class EnableDisable : public Component {
  public:
    static void Register(Registry& r);

    EventList onEnable;
    EventList onDisbale;  // run on disable

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hr
