#pragma once
// The settings panel: sound on or off, arrow buttons or a steering wheel on the touch screen,
// and the graphics quality 0..2. Each choice takes effect at once, shows on its buttons and is
// stored; enabling the panel reads the three stored values and applies them again. A stored
// sound or steering value other than 0 counts as off / steering wheel (an edited save shows as
// that and is stored as 1 again); a stored quality outside 0..2 (the default -1 before start-up
// chose one) changes nothing.
//
// Sound off mutes twice: the master volume goes to 0 and every listed source to 0. Sound on
// sets the master volume to 1 and each listed source back to its own `_volume`.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/menus/Sounds.h"

namespace hr {

class Registry;
class Image;
class Text;

class Setting : public Component {
  public:
    static void Register(Registry& r);

    Handle<Image> soundOnBtn;
    Handle<Image> soundOffBtn;
    Handle<Text> soundOnText;
    Handle<Text> soundOffText;
    std::string soundOn;              // the look of a selected button (sound and quality)
    std::string soundOff;             // the look of an unselected one
    Color soundOffColor{1, 1, 1, 1};  // label of an unselected button
    Color soundOnColor{1, 1, 1, 1};   // label of a selected button
    std::vector<Sounds> audioSources;
    Handle<Image> arrow;
    Handle<Image> steering;
    std::string controlOn;   // the look of the chosen steering
    std::string controlOff;  // the look of the other
    Handle<Image> lowBtn, medBtn, highBtn;
    Handle<Text> lowText, medText, highText;

    void SoundOn();
    void SoundOff();
    void ArrowControl();
    void SteeringControl();
    /// 0 low, 1 medium, 2 high; any other value changes nothing at all.
    void SetQuality(int level);

    void OnEnable() override;

  private:
    void ShowChoice(Image* btn, Text* label, bool selected) const;
};

}  // namespace hr
