#pragma once
// Typed accessors over the progress store. No cache: every read goes to the store and every
// write reaches it before the call returns. Values are neither checked nor clamped, except
// that coin additions saturate (AddToCoin). Its keys are declared once in kKeys, with their
// defaults, ranges and meanings (docs/saved-keys.md is generated from them).
#include <string>

#include "engine/store/SavedKey.h"

namespace hr {

class PlayerPrefsManager {
  public:
    PlayerPrefsManager() = delete;

    // The keys, declared once: the getters read their defaults here (engine/store/SavedKey.h).
    static constexpr SavedKeyPart kIndex[] = {{.name = "id"}};
    static constexpr int kQualityNotChosen = -1;
    static constexpr SavedKey kCoin{
        .name = "coin",
        .defaultValue = 200,
        .lo = 0,
        .hi = kSavedMax,
        .meaning =
            "the coin balance: level rewards, the shop and the daily rewards add to it, truck "
            "purchases take from it. A payout saturates at the top of the range; an edited "
            "negative balance is read as it is"};
    static constexpr SavedKey kSound{
        .name = "sound", .defaultValue = 0, .lo = 0, .hi = 1, .meaning = "0 = sound on, 1 = sound off"};
    static constexpr SavedKey kControl{.name = "control",
                                       .defaultValue = 0,
                                       .lo = 0,
                                       .hi = 1,
                                       .meaning = "the steering mode: 0 = arrow buttons, 1 = steering wheel"};
    static constexpr SavedKey kQuality{
        .name = "quality",
        .defaultValue = kQualityNotChosen,
        .lo = kQualityNotChosen,
        .hi = 2,
        .meaning =
            "the graphics quality level: 0 low, 1 medium, 2 high; -1 until start-up has chosen "
            "one from the device's memory"};
    static constexpr SavedKey kTruck{
        .name = "truck<id>",
        .defaultValue = 0,
        .lo = 0,
        .hi = 1,
        .meaning = "1 = the truck with index id is bought (truck0 is never read: the first truck is open)",
        .parts = kIndex};
    static constexpr SavedKey kSelectedTruck{
        .name = "selectedtruck",
        .defaultValue = 0,
        .lo = 0,
        .hi = kSavedMax,
        .meaning =
            "the index of the truck last confirmed in the garage; one the garage does not have is "
            "read as truck 0"};
    static constexpr SavedKey kLevel{
        .name = "level",
        .defaultValue = 0,
        .lo = 0,
        .hi = kSavedMax,
        .meaning =
            "the highest level index unlocked by a win or a skip (levels count from 0); it keeps "
            "a replayed earlier level from lowering it"};
    static constexpr SavedKey kLevelSelect{
        .name = "levelselect<id>",
        .defaultValue = 0,
        .lo = 0,
        .hi = 1,
        .meaning =
            "1 = the level with index id is unlocked (levelselect0 is never read: the first level "
            "is open)",
        .parts = kIndex};
    static constexpr SavedKey kKeys[] = {kCoin,  kSound,         kControl, kQuality,
                                         kTruck, kSelectedTruck, kLevel,   kLevelSelect};

    /// Coin balance.
    static int Coin();
    static void Coin(int value);
    /// Adds `amount` (a payout, or a negative price) to the balance and stores it at once. The
    /// sum saturates at the limits of a 32-bit balance: a payout never wraps it negative. Every
    /// change of the balance by an amount goes through here. Returns the new balance.
    static int AddToCoin(long long amount);
    /// 0 = sound on, 1 = off.
    static int Sound();
    static void Sound(int value);
    /// 0 = arrow buttons, 1 = steering wheel.
    static int Control();
    static void Control(int value);
    /// Graphics quality 0..2, or -1 before start-up has chosen one.
    static int Quality();
    static void Quality(int value);
    /// Index of the truck last confirmed.
    static int SelectedTruck();
    static void SelectedTruck(int value);
    /// Highest level index unlocked by a win or a skip.
    static int Level();
    static void Level(int value);

    /// 1 = truck `id` is bought.
    static void TruckSet(int id, int value);
    static int TruckGet(int id);
    /// 1 = level `id` is unlocked.
    static void LevelSelectSet(int id, int value);
    static int LevelSelectGet(int id);

    /// "truck3", "levelselect10": the prefix and the id in decimal, nothing between.
    static std::string TruckKey(int id);
    static std::string LevelSelectKey(int id);
};

}  // namespace hr
