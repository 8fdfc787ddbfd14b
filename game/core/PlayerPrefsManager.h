#pragma once
// Typed accessors over the progress store. No cache: every read goes to the store and every
// write reaches it before the call returns. Values are neither checked nor clamped, except
// that coin additions saturate (AddToCoin).
#include <string>

namespace hr {

class PlayerPrefsManager {
  public:
    PlayerPrefsManager() = delete;

    static constexpr const char* kCoin = "coin";
    static constexpr const char* kSound = "sound";
    static constexpr const char* kControl = "control";
    static constexpr const char* kQuality = "quality";
    static constexpr const char* kTruck = "truck";  // + id
    static constexpr const char* kSelectedTruck = "selectedtruck";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kLevelSelect = "levelselect";  // + id

    static constexpr int kDefaultCoin = 200;
    static constexpr int kQualityNotChosen = -1;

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
