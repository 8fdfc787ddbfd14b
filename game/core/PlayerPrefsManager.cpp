/*
 * Keeps player progress as integers in the current Store. The accessors all go through Read or
 * Write, which ask for Store::Current() on each call, so no store is held between calls. Each
 * getter names its own fallback for a key not yet saved: 200 for coins, -1 for quality, 0 for the
 * others.
 */
#include "game/core/PlayerPrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/Store.h"

namespace hr {
namespace {
int Read(const std::string& key, int def) {
    return Store::Current().GetInt(key, def);
}
void Write(const std::string& key, int value) {
    Store::Current().SetInt(key, value);
}
}  // namespace

int PlayerPrefsManager::Coin() {
    return Read(kCoin, kDefaultCoin);
}
void PlayerPrefsManager::Coin(int value) {
    Write(kCoin, value);
}
int PlayerPrefsManager::AddToCoin(long long amount) {
    // The limits are long long because they are doubled below; 2 * hi would overflow an int.
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    // Clamp the amount first, so the sum below can never overflow a long long either.
    const long long sum = static_cast<long long>(Coin()) + std::clamp(amount, 2 * lo, 2 * hi);
    // Saturates only at the 32-bit limits, not at zero: a balance of 200 with an amount of -300
    // stores -100.
    const int balance = static_cast<int>(std::clamp(sum, lo, hi));
    Coin(balance);
    return balance;
}
int PlayerPrefsManager::Sound() {
    return Read(kSound, 0);
}
void PlayerPrefsManager::Sound(int value) {
    Write(kSound, value);
}
int PlayerPrefsManager::Control() {
    return Read(kControl, 0);
}
void PlayerPrefsManager::Control(int value) {
    Write(kControl, value);
}
int PlayerPrefsManager::Quality() {
    return Read(kQuality, kQualityNotChosen);
}
void PlayerPrefsManager::Quality(int value) {
    Write(kQuality, value);
}
int PlayerPrefsManager::SelectedTruck() {
    return Read(kSelectedTruck, 0);
}
void PlayerPrefsManager::SelectedTruck(int value) {
    Write(kSelectedTruck, value);
}
int PlayerPrefsManager::Level() {
    return Read(kLevel, 0);
}
void PlayerPrefsManager::Level(int value) {
    Write(kLevel, value);
}

// The key is the saved identity of a truck: with another prefix or number format, TruckGet would
// no longer find earlier purchases.
std::string PlayerPrefsManager::TruckKey(int id) {
    return kTruck + std::to_string(id);
}
std::string PlayerPrefsManager::LevelSelectKey(int id) {
    return kLevelSelect + std::to_string(id);
}

void PlayerPrefsManager::TruckSet(int id, int value) {
    Write(TruckKey(id), value);
}
int PlayerPrefsManager::TruckGet(int id) {
    return Read(TruckKey(id), 0);
}
void PlayerPrefsManager::LevelSelectSet(int id, int value) {
    Write(LevelSelectKey(id), value);
}
int PlayerPrefsManager::LevelSelectGet(int id) {
    return Read(LevelSelectKey(id), 0);
}

}  // namespace hr
