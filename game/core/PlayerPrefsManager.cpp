/*
 * Reads and writes the player's saved integers through whichever store is current at the moment of
 * each call. The accessors pair a key's declaration with the Read and Write helpers, which build
 * the entry's name and, for reads, supply its default. AddToCoin is the one operation that
 * computes: it reads the balance, adds and writes back.
 */
#include "game/core/PlayerPrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/Store.h"

namespace hr {
namespace {
// Every read takes its default from the key's declaration.
int Read(const SavedKey& key) {
    return Store::Current().GetInt(key.Name(), key.Default());
}
// One default serves the whole family: with id 3 and nothing saved, "truck3" reads as 0, not
// bought.
int Read(const SavedKey& family, int id) {
    return Store::Current().GetInt(family.Name(id), family.Default());
}
void Write(const SavedKey& key, int value) {
    Store::Current().SetInt(key.Name(), value);
}
void Write(const SavedKey& family, int id, int value) {
    Store::Current().SetInt(family.Name(id), value);
}
}  // namespace

int PlayerPrefsManager::Coin() {
    return Read(kCoin);
}
void PlayerPrefsManager::Coin(int value) {
    Write(kCoin, value);
}
// The lower limit is the 32-bit minimum, not zero: 200 coins with -500 stores -300, so a caller
// must check that a price is affordable first.
int PlayerPrefsManager::AddToCoin(long long amount) {
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    // Clamp the amount first, so the sum below can never overflow a long long either.
    const long long sum = static_cast<long long>(Coin()) + std::clamp(amount, 2 * lo, 2 * hi);
    // Clamping has to precede the narrowing: 2147483600 plus 100 exceeds an int and is stored as
    // 2147483647.
    const int balance = static_cast<int>(std::clamp(sum, lo, hi));
    Coin(balance);
    return balance;
}
int PlayerPrefsManager::Sound() {
    return Read(kSound);
}
void PlayerPrefsManager::Sound(int value) {
    Write(kSound, value);
}
int PlayerPrefsManager::Control() {
    return Read(kControl);
}
void PlayerPrefsManager::Control(int value) {
    Write(kControl, value);
}
int PlayerPrefsManager::Quality() {
    return Read(kQuality);
}
void PlayerPrefsManager::Quality(int value) {
    Write(kQuality, value);
}
int PlayerPrefsManager::SelectedTruck() {
    return Read(kSelectedTruck);
}
void PlayerPrefsManager::SelectedTruck(int value) {
    Write(kSelectedTruck, value);
}
int PlayerPrefsManager::Level() {
    return Read(kLevel);
}
void PlayerPrefsManager::Level(int value) {
    Write(kLevel, value);
}

// Uses the same Name call as TruckSet and TruckGet, so the returned key matches the entry they
// use.
std::string PlayerPrefsManager::TruckKey(int id) {
    return kTruck.Name(id);
}
std::string PlayerPrefsManager::LevelSelectKey(int id) {
    return kLevelSelect.Name(id);
}

void PlayerPrefsManager::TruckSet(int id, int value) {
    Write(kTruck, id, value);
}
int PlayerPrefsManager::TruckGet(int id) {
    return Read(kTruck, id);
}
// Separate from Level: writing one leaves the other unchanged, so an unlock meant for both takes
// two calls.
void PlayerPrefsManager::LevelSelectSet(int id, int value) {
    Write(kLevelSelect, id, value);
}
int PlayerPrefsManager::LevelSelectGet(int id) {
    return Read(kLevelSelect, id);
}

}  // namespace hr
