#pragma once
// The master volume of everything heard, one per session. Sources multiply their own volume by it.
namespace hr {

class AudioListener {
  public:
    /// 0 (silent) .. 1 (full) as set; values outside are clamped where they are used.
    static float Volume();
    static void SetVolume(float volume);
    /// The volume clamped to 0..1.
    static float Master();
};

}  // namespace hr
