#pragma once
// A trigger zone of a level: runs its lists when the player enters or leaves it, when the
// driver has sat in the truck and when a trailer has been coupled; can switch an object on
// after a delay.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace hr {

class Registry;
class SceneObject;

class ParkingPoint : public Component {
  public:
    static void Register(Registry& r);

    EventList onEnter;
    EventList onExit;
    EventList onAfterSitTruck;
    EventList onAfterConnectTrailer;
    float delayTime = 0;

    /// Each enable subscribes once to both static events; each raise serves one subscription.
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void AfterSitTruck();
    void AfterConnectTrailer();
    void LateCall(SceneObject* target);
    void SetDelayTime(float time);

  private:
    Sequence ExecuteTask(Handle<SceneObject> target, float delay);
};

}  // namespace hr
