#pragma once
// The door of an enterable truck: moves the player between walking and driving. While the
// walking figure (tagged "Player") stands in this object's trigger zone the enter button shows;
// a tap plays the enter cut-scene and hands the view and the controls to the truck, a tap on
// the exit button plays the way out and puts the walking figure down at the exit point.
//
// Both cut-scenes are timed sequences in game time, so a time scale of 0 holds them:
//   Enter (6.9 s): 0 s   the cut-scene objects and cameras on, the driving view, its controls
//                        and the walking figure off
//                  0.8 s door-open sound, door "open"
//                  4.4 s door "close"
//                  5.4 s door-close sound
//                  6.9 s the driver figure seated ("drive" true), the driving view and controls
//                        on, the cut-scene cameras off, then GameController's sit-in-truck event
//   Exit (5.5 s):  0 s   the active player vehicle kinematic and its engine toggled, the
//                        cut-scene objects and cameras on, the driving view and controls off
//                  1 s   door-open sound, door "open"
//                  4.5 s door "close"
//                  5.5 s door-close sound, the walking figure put down at the exit point and
//                        switched on with its camera, the cut-scene cameras and the driver
//                        figure off, the vehicle a normal physics body again
// Whether the driver is in the truck is not stored: it shows in which objects are active. The
// cut-scene objects are switched on and never off, and the exit button only ever hidden: the
// scene's event lists do the rest (a cut-scene end relay, a zone). Nothing keeps the two
// sequences apart; switching this object off ends them where they stand.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Animator;
class AudioSource;
class Registry;
class SceneObject;

class DoorEnterExitSystem : public Component {
  public:
    static void Register(Registry& r);

    static constexpr double kEnterSeconds = 6.9;
    static constexpr double kExitSeconds = 5.5;

    Handle<SceneObject> enterAnimation;
    Handle<SceneObject> exitAnimation;
    Handle<SceneObject> brainCamera;
    Handle<SceneObject> virtualCameras;
    Handle<SceneObject> player;  // the driver figure, with an animator that has the bool "drive"
    Handle<SceneObject> driveSpwanPoint;
    Handle<SceneObject> exitSpwanPoint;
    Handle<AudioSource> audioSource;
    std::string doorOpenAudioClip;
    std::string doorCloseAudioClip;
    Handle<SceneObject> enterBtn;
    Handle<SceneObject> exitBtn;
    Handle<SceneObject> vehicleCanvas;
    Handle<SceneObject> vehicleCamera;
    Handle<SceneObject> gamePlayer;
    Handle<SceneObject> gamePlayerCamera;
    Handle<Animator> door;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Starts the enter cut-scene and returns; its first step runs inside this call.
    void OnClickEnter();
    /// Starts the exit cut-scene and returns; its first step runs inside this call.
    void OnClickExit();
    /// Seats the driver figure at once, without a cut-scene; cameras, buttons and the walking
    /// figure are left as they are (a level that begins in the cab).
    void DriverEnable();

  private:
    Sequence Enter();
    Sequence Exit();
    void SeatDriver();
    void PlayDoorSound(const std::string& clip);
    void DoorTrigger(const char* trigger);
};

}  // namespace hr
