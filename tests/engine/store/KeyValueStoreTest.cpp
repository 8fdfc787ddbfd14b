// The behaviour every store must share, run against the memory store and the file store alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "tests/engine/store/TempDir.h"

namespace hr {
namespace {

using namespace std::string_literals;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A kind is only a tag with a static Make, so the fixture can build either store through the same
// call; this one ignores the directory.
struct MemoryKind {
    static std::unique_ptr<KeyValueStore> Make(const test::TempDir&) {
        return std::make_unique<MemoryStore>();
    }
};

struct SqliteKind {
    static std::unique_ptr<KeyValueStore> Make(const test::TempDir& dir) {
        return SqliteStore::Open(dir / "progress.db");
    }
};

template <typename Kind>
class KeyValueStoreTest : public ::testing::Test {
  protected:
    // The null check needs a void function, because ASSERT_NE returns from it on failure; it could
    // not stand in a constructor.
    void SetUp() override {
        store = Kind::Make(dir);
        ASSERT_NE(store, nullptr);
    }
    // Runs while the store is still open, so error lines logged by closing it are not counted
    // here.
    void TearDown() override { EXPECT_EQ(ErrorLines(), 0) << "a plain store use logged an error"; }
    int ErrorLines() const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Error;
        return n;
    }

    // Order matters: the capture exists before Make runs, and destruction goes in reverse, so the
    // store closes before its directory is removed.
    LogCapture log;
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
class KindNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(KeyValueStoreTest, Kinds, KindNames);

TYPED_TEST(KeyValueStoreTest, AbsentKeyReadsTheCallersDefault) {
    // Asking again with another default also shows that reading stores nothing: had the first call
    // saved 200, the second would read 200 instead of 0.
    for (std::int32_t def : {200, 0, -1, kMin, kMax}) {
        EXPECT_EQ(this->store->GetInt("coin", def), def);
        EXPECT_FALSE(this->store->HasKey("coin"));
    }
}

TYPED_TEST(KeyValueStoreTest, ValuesReadBackExactly) {
    // 65536 would come back as 0 if cut to 16 bits. The default 7 used below is not in the list,
    // so a lost value cannot pass for a stored one.
    const std::vector<std::int32_t> values = {0, 1, -1, 200, -200, 65536, kMin, kMin + 1, kMax - 1, kMax};
    for (std::size_t i = 0; i < values.size(); ++i) this->store->SetInt("v" + std::to_string(i), values[i]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(this->store->GetInt("v" + std::to_string(i), 7), values[i]) << "value " << values[i];
        EXPECT_TRUE(this->store->HasKey("v" + std::to_string(i)));
    }
}

// Keys are compared byte for byte: case, padding, leading zeros and characters that mean
// something in SQL all make different keys.
TYPED_TEST(KeyValueStoreTest, KeysAreDistinctByEveryByte) {
    // The s suffix keeps the bytes after an embedded zero: "a\0b"s is three bytes long, where a
    // plain literal would shrink to "a" and collide with its neighbours.
    const std::vector<std::string> keys = {
        "coin",           "Coin",         "COIN", "coin ", " coin", "truck3", "truck03",
        "levelselect10",  "levelselect1", "",     "a",     "a\0b"s, "a\0c"s,  "'; DROP TABLE progress; --",
        "key' OR '1'='1", "\"quoted\"",   "ключ",
    };
    // All keys are written before any is read, so two that were taken as one show up: if "Coin"
    // (1) overwrote "coin" (0), "coin" would read 1.
    for (std::size_t i = 0; i < keys.size(); ++i) this->store->SetInt(keys[i], static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(this->store->GetInt(keys[i], -1), static_cast<std::int32_t>(i))
            << "key [" << keys[i] << "]";
    // Two bytes, a prefix of the stored "a\0b" and one longer than the stored "a"; it must match
    // neither.
    EXPECT_FALSE(this->store->HasKey("a\0"s));
    EXPECT_FALSE(this->store->HasKey("coin\n"));
}

TYPED_TEST(KeyValueStoreTest, LaterWriteReplacesEarlier) {
    this->store->SetInt("coin", 400);
    this->store->SetInt("coin", 800);
    this->store->SetInt("coin", -5);
    EXPECT_EQ(this->store->GetInt("coin", 200), -5);
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
    this->store->SetInt("tut1", 1);
    this->store->SetInt("tut2", 1);
    this->store->DeleteKey("tut1");
    // Deleting an absent key must also stay quiet, since TearDown fails the test on a logged
    // error.
    this->store->DeleteKey("never-written");
    EXPECT_FALSE(this->store->HasKey("tut1"));
    EXPECT_EQ(this->store->GetInt("tut1", 0), 0);
    EXPECT_EQ(this->store->GetInt("tut2", 0), 1);

    this->store->SetInt("tut1", 3);
    EXPECT_EQ(this->store->GetInt("tut1", 0), 3);
}

TEST(StoreLocator, CurrentIsTheSessionsStoreAndEverySessionHasItsOwn) {
    Store::Current().SetInt("coin", 9);
    auto mine = std::make_unique<MemoryStore>();
    // Taken before the move gives the store away; it stays valid while the session keeps that
    // store, and shows below that writes reach this very object.
    MemoryStore& m = *mine;
    Store::SetCurrent(std::move(mine));
    EXPECT_EQ(Store::Current().GetInt("coin", 200), 200);
    Store::Current().SetInt("coin", 5);
    EXPECT_EQ(m.GetInt("coin", 0), 5);
    {
        SessionContext inner;
        // The statement dies in a child process, so the test carries on here. It has to come
        // before SetCurrent, while the inner session still has no store.
        EXPECT_DEATH(Store::Current(), "the session has no hr::KeyValueStore, which .*KeyValueStoreTest.cpp")
            << "a session without a store is a mistake, never a silent memory store";
        Store::SetCurrent(std::make_unique<MemoryStore>());
        EXPECT_EQ(Store::Current().GetInt("coin", 200), 200) << "a new session's store starts empty";
        Store::Current().SetInt("coin", 1);
    }
    EXPECT_EQ(Store::Current().GetInt("coin", 0), 5) << "the outer session's store comes back unchanged";
}

}  // namespace
}  // namespace hr
