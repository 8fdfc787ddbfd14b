#pragma once
// Sets the audio source on its own object from the stored sound setting each time the object
// is enabled: 0 while sound is off (the stored value is exactly 1), else `_volume`. It does not
// follow a change made while it stays enabled; sources that must follow the switch at once are
// listed in a settings panel's audioSources.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class AudioSource;
class LoadContext;

class SoundController : public Component {
  public:
    static void Register(Registry& r);

    Handle<AudioSource> source;  // the source on this object, found on creation
    float _volume = 1;           // 0..1, the volume while sound is on

    void OnCreate() override;
    void OnEnable() override;

  private:
    static void CheckSource(const SoundController& s, LoadContext& ctx);
};

}  // namespace hr
