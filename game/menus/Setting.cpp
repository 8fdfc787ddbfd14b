/*
 * Applies the sound, control and quality choices and keeps the buttons, the running systems and
 * the stored preferences in step. Each choice method does all of this in one call, and OnEnable
 * replays the stored values through those same methods, so opening the panel also applies the
 * settings. In the preference calls, no argument reads and one argument writes.
 */
#include "game/menus/Setting.h"

#include "engine/core/Registration.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

void Setting::Register(Registry& r) {
    r.Component<Setting>("Setting")
        .Field("soundOnBtn", &Setting::soundOnBtn)
        .Field("soundOffBtn", &Setting::soundOffBtn)
        .Field("soundOnText", &Setting::soundOnText)
        .Field("soundOffText", &Setting::soundOffText)
        .Field("soundOn", &Setting::soundOn)
        .Field("soundOff", &Setting::soundOff)
        .Field("soundOffColor", &Setting::soundOffColor)
        .Field("soundOnColor", &Setting::soundOnColor)
        .Field("audioSources", &Setting::audioSources)
        .Field("arrow", &Setting::arrow)
        .Field("steering", &Setting::steering)
        .Field("controlOn", &Setting::controlOn)
        .Field("controlOff", &Setting::controlOff)
        .Field("lowBtn", &Setting::lowBtn)
        .Field("medBtn", &Setting::medBtn)
        .Field("highBtn", &Setting::highBtn)
        .Field("lowText", &Setting::lowText)
        .Field("medText", &Setting::medText)
        .Field("highText", &Setting::highText)
        .Operation("SoundOn", &Setting::SoundOn)
        .Operation("SoundOff", &Setting::SoundOff)
        .Operation("ArrowControl", &Setting::ArrowControl)
        .Operation("SteeringControl", &Setting::SteeringControl)
        .Operation("SetQuality", &Setting::SetQuality);
}

void Setting::OnEnable() {
    // Three keys written back as they were read: one commit.
    StoreBatch batch(Store::Current());
    // The stored value marks silence, not sound: 0 is on, and anything else is off.
    if (PlayerPrefsManager::Sound() != 0)
        SoundOff();
    else
        SoundOn();
    if (PlayerPrefsManager::Control() != 0)
        SteeringControl();
    else
        ArrowControl();
    // A stored level outside 0 to 2 is ignored by SetQuality, so the pictures and the platform
    // stay as they were.
    SetQuality(PlayerPrefsManager::Quality());
}

// The soundOn and soundOff pictures and colours mean chosen and not chosen here, whatever the
// button stands for. With the sound off, the off button carries the soundOn picture; the quality
// buttons use the same pair.
void Setting::ShowChoice(Image* btn, Text* label, bool selected) const {
    if (btn) btn->sprite = selected ? soundOn : soundOff;
    if (label) label->color = selected ? soundOnColor : soundOffColor;
}

void Setting::SoundOn() {
    ShowChoice(soundOnBtn.Get(), soundOnText.Get(), true);
    ShowChoice(soundOffBtn.Get(), soundOffText.Get(), false);
    PlayerPrefsManager::Sound(0);
    AudioListener::SetVolume(1);
    // Each source gets the volume kept in its own record, not the one it had before muting. A
    // record with _volume 0.6 comes back at 0.6 however often the sound is switched.
    for (const Sounds& s : audioSources)
        if (AudioSource* a = s.audioSource.Get()) a->volume = s._volume;
}

void Setting::SoundOff() {
    ShowChoice(soundOnBtn.Get(), soundOnText.Get(), false);
    ShowChoice(soundOffBtn.Get(), soundOffText.Get(), true);
    PlayerPrefsManager::Sound(1);
    AudioListener::SetVolume(0);
    // Only the source is set to 0; _volume in the record is left alone because SoundOn restores
    // from it.
    for (const Sounds& s : audioSources)
        if (AudioSource* a = s.audioSource.Get()) a->volume = 0;
}

void Setting::ArrowControl() {
    if (Image* i = arrow.Get()) i->sprite = controlOn;
    if (Image* i = steering.Get()) i->sprite = controlOff;
    VehicleSettings::SetControlMode(ControlMode::Buttons);
    // Stores 0 for the arrow buttons and 1 for the wheel; on reading, OnEnable takes any value but
    // 0 as the wheel.
    PlayerPrefsManager::Control(0);
}

void Setting::SteeringControl() {
    if (Image* i = arrow.Get()) i->sprite = controlOff;
    if (Image* i = steering.Get()) i->sprite = controlOn;
    VehicleSettings::SetControlMode(ControlMode::SteeringWheel);
    PlayerPrefsManager::Control(1);
}

void Setting::SetQuality(int level) {
    // Returns before anything changes, so a level such as 3 reaches neither the pictures, the
    // platform nor the store.
    if (level < 0 || level > 2) return;
    // Low, medium, high, each picture before its label.
    ShowChoice(lowBtn.Get(), lowText.Get(), level == 0);
    // Each button is compared with the level on its own, so exactly one of the three is marked:
    // level 1 marks medium and clears low and high.
    ShowChoice(medBtn.Get(), medText.Get(), level == 1);
    ShowChoice(highBtn.Get(), highText.Get(), level == 2);
    Platform::Current().SetQualityLevel(level);
    PlayerPrefsManager::Quality(level);
}

}  // namespace hr
