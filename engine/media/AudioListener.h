#pragma once
// The master volume of everything heard. Sources multiply their own volume by it.
namespace hr {

class AudioListener {
  public:
    /// 0 (silent) .. 1 (full); values outside are clamped where they are used.
    static float volume;
    /// `volume` clamped to 0..1.
    static float Master();
};

}  // namespace hr
