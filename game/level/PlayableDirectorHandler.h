#pragma once
// A relay for cut-scenes: runs its list when the timeline player on its object stops, while it
// is enabled.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class TimelinePlayer;

class PlayableDirectorHandler : public Component {
  public:
    static void Register(Registry& r);

    EventList onEnd;
    Handle<TimelinePlayer> director;  // the timeline player on this object

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnStopped(TimelinePlayer& stopped);
};

}  // namespace hr
