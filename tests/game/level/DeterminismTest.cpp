// The same play, run twice, must give the same world at every second of game time: no wall
// clock, no unseeded chance, no order that follows memory addresses or hash tables. The play is
// the fixture level with the truck reversing onto its trailer, coupling, and driving off with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/vehicle/Trailer.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSeconds = 12;

// FNV-1a over exact bit patterns: two worlds hash alike only if every float is the same.
class WorldHash {
  public:
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) value_ = (value_ ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void String(const std::string& s) {
        const std::size_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), n);
    }
    void Object(const SceneObject& o) {
        String(o.name);
        const bool active = o.ActiveSelf();
        Bytes(&active, sizeof active);
        const Vec2 p = o.WorldPosition(), s = o.WorldScale();
        Float(p.x);
        Float(p.y);
        Float(o.WorldRotation());
        Float(s.x);
        Float(s.y);
        if (const Text* t = o.GetComponent<Text>()) String(t->text);
        for (const auto& c : o.Children()) Object(*c);
    }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t HashOf(Engine& engine) {
    WorldHash h;
    if (const Scene* s = engine.scenes.Active())
        for (const auto& r : s->Roots()) h.Object(*r);
    for (const auto& r : engine.scenes.Persistent().Roots()) h.Object(*r);
    return h.Value();
}

struct Play {
    std::vector<std::uint64_t> everySecond;
    bool coupled = false;
};

// One session from a fresh store and game state; the player's input arrives on fixed frames.
Play PlayTheFixtureLevel() {
    test::Session session;  // a fresh store, game state and event lists
    GameManager::SetInstance(std::make_unique<GameManager>());
    Engine& engine = session.engine;
    Play play;
    test::LoadFixtureLevel(engine);
    struct Step {
        int frame;
        Key key;
        bool down;
    };
    const Step steps[] = {{60, Key::Down, true},   {90, Key::Down, false},   {360, Key::Up, true},
                          {400, Key::Right, true}, {520, Key::Right, false}, {600, Key::Up, false}};
    for (int frame = 0; frame <= kSeconds * 60; ++frame) {
        for (const Step& s : steps)
            if (s.frame == frame) engine.input.SetKey(s.key, s.down);
        if (frame == 180) ui::Tap(test::Get<Button>(engine, "/Canvas/Objective/Close"));
        if (frame % 60 == 0) play.everySecond.push_back(HashOf(engine));
        engine.Frame(kFrame);
    }
    play.coupled = test::Get<Trailer>(engine, "/Trailers/Trailer0").IsCoupled();
    return play;
}

TEST(Determinism, TheFixtureLevelPlayedTwiceIsTheSameAtEverySecond) {
    const Play first = PlayTheFixtureLevel();
    const Play second = PlayTheFixtureLevel();
    ASSERT_EQ(first.everySecond.size(), static_cast<std::size_t>(kSeconds) + 1);
    ASSERT_EQ(second.everySecond.size(), first.everySecond.size());
    for (std::size_t s = 0; s < first.everySecond.size(); ++s)
        ASSERT_EQ(first.everySecond[s], second.everySecond[s]) << "the runs part at second " << s;
    // A play that stood still would prove nothing.
    EXPECT_TRUE(first.coupled);
    EXPECT_NE(first.everySecond[1], first.everySecond[kSeconds]);
}

}  // namespace
}  // namespace hr
