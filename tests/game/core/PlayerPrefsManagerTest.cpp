/*
 * Checks the typed accessors over the key-value store: the defaults on a fresh install, the key
 * behind each accessor, and how coin amounts are stored and added. Each test puts its own
 * in-memory store in place first, and the accessors then work on that store, so a test can look at
 * it directly and nothing carries over.
 */
#include "game/core/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace hr::test {
namespace {

using P = PlayerPrefsManager;

// Reading a default must not store it. The store is still empty after all reads, so a key that is
// present always means that something was written.
TEST(PlayerPrefsManager, AFreshInstallReadsTheDefaultsAndWritesNothing) {
    ScopedMemoryStore s;
    struct Case {
        const char* what;
        std::function<int()> read;
        int expected;
    };
    std::vector<Case> cases = {
        {"Coin", [] { return P::Coin(); }, 200},
        {"Sound", [] { return P::Sound(); }, 0},
        {"Control", [] { return P::Control(); }, 0},
        {"Quality", [] { return P::Quality(); }, -1},
        {"SelectedTruck", [] { return P::SelectedTruck(); }, 0},
        {"Level", [] { return P::Level(); }, 0},
        {"tut1", [] { return Store::Current().GetInt("tut1", 0); }, 0},
        {"tut2", [] { return Store::Current().GetInt("tut2", 0); }, 0},
    };
    // Truck and level ids are not checked against a range on reading: any id without a stored
    // value reads as 0.
    for (int id = 0; id <= 12; ++id) {
        cases.push_back({"TruckGet", [id] { return P::TruckGet(id); }, 0});
        cases.push_back({"LevelSelectGet", [id] { return P::LevelSelectGet(id); }, 0});
    }
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(s.store.Size(), 0u);
}

// A wrong key would strand what earlier versions stored, so each accessor is pinned to its key.
TEST(PlayerPrefsManager, EachAccessorWritesItsOwnKeyAndReadsItBack) {
    struct Case {
        std::string key;
        // Lambdas are needed here because the getter and setter share one name, and an overloaded
        // function cannot be passed to std::function without choosing one.
        std::function<void(int)> write;
        std::function<int()> read;
    };
    const std::vector<Case> cases = {
        {"coin", [](int v) { P::Coin(v); }, [] { return P::Coin(); }},
        {"sound", [](int v) { P::Sound(v); }, [] { return P::Sound(); }},
        {"control", [](int v) { P::Control(v); }, [] { return P::Control(); }},
        {"quality", [](int v) { P::Quality(v); }, [] { return P::Quality(); }},
        {"selectedtruck", [](int v) { P::SelectedTruck(v); }, [] { return P::SelectedTruck(); }},
        {"level", [](int v) { P::Level(v); }, [] { return P::Level(); }},
        {"truck3", [](int v) { P::TruckSet(3, v); }, [] { return P::TruckGet(3); }},
        {"truck12", [](int v) { P::TruckSet(12, v); }, [] { return P::TruckGet(12); }},
        {"levelselect1", [](int v) { P::LevelSelectSet(1, v); }, [] { return P::LevelSelectGet(1); }},
        {"levelselect10", [](int v) { P::LevelSelectSet(10, v); }, [] { return P::LevelSelectGet(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new store for each case, so a size of 1 after the write proves that the accessor
        // touched no other key.
        ScopedMemoryStore s;
        c.write(7);
        EXPECT_EQ(s.store.Size(), 1u);
        // The fallback of -99 differs from the 7 written, so a missing key cannot pass as a match.
        EXPECT_EQ(s.store.GetInt(c.key, -99), 7);
        EXPECT_EQ(c.read(), 7);
        // No cache: a change made in the store behind the accessor is what the next read sees.
        s.store.SetInt(c.key, 9);
        EXPECT_EQ(c.read(), 9);
    }
}

// Writing through Coin does not clamp or refuse anything, negative balances and both ends of int
// included.
TEST(PlayerPrefsManager, CoinValuesAreStoredUncheckedAndTheLastWriteWins) {
    ScopedMemoryStore s;
    for (int v : {-50, INT_MIN, INT_MAX, 0}) {
        P::Coin(v);
        EXPECT_EQ(P::Coin(), v);
    }
    // The doubled reward writes twice in one go; only the second value remains.
    P::Coin(P::Coin() + 120);
    // The loop above leaves the balance at 0, so the first write makes it 120 and this one reads
    // that back and makes it 240.
    P::Coin(P::Coin() + 120);
    EXPECT_EQ(P::Coin(), 240);
    EXPECT_EQ(s.store.Size(), 1u);
}

// A payout near the limit of a 32-bit balance stays at the limit; it never wraps negative.
TEST(PlayerPrefsManager, CoinAdditionsSaturate) {
    // The amount is wider than the balance, so it can exceed the int range by itself, as 1LL << 62
    // does. The sum is clamped at both ends: INT_MAX - 10 plus 160 would pass the limit by 150 and
    // gives INT_MAX, while INT_MIN + 5 minus 10 gives INT_MIN.
    struct Case {
        int balance;
        long long amount;
        int expected;
    };
    const Case cases[] = {
        {200, 160, 360},
        {INT_MAX - 10, 160, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 1LL << 62, INT_MAX},
        {500, -300, 200},
        {INT_MIN + 5, -10, INT_MIN},
        {-50, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        ScopedMemoryStore s;
        P::Coin(c.balance);
        // The returned balance and the stored one must agree, also when the sum was clamped.
        EXPECT_EQ(P::AddToCoin(c.amount), c.expected);
        EXPECT_EQ(P::Coin(), c.expected);
    }
}

}  // namespace
}  // namespace hr::test
