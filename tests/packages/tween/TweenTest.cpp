/*
 * Checks text that is revealed over time: a tween started through Tweens::Of(engine) hands a
 * growing prefix of its target to a callback as the engine's frames advance, then reports
 * completion. Most tests start one through the fixture, step the engine by a number of frames and
 * compare the last text and the update count. Time is scaled game time at 60 frames per second, so
 * 120 frames make up a two-second tween. Tweens also end early, through Kill, a destroyed owner or
 * the end of their engine.
 */
#include "packages/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace hr {
namespace {

// One byte per character, so substr and size() can stand in for character counts in the tests that
// use it.
constexpr const char* kThirty = "Drive the truck to the yard ok";  // 30 characters

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        engine.scenes.Replace(std::make_unique<Scene>("Test"));
        owner = &engine.scenes.Active()->AddRoot("ObjectivePanel");
    }
    /// Starts a tween that writes into `shown` and counts its updates.
    Tween Type(const std::string& text, double seconds) {
        // The callback keeps a pointer to the fixture, so shown and updates always reflect the
        // latest call of whichever tween Type started.
        return Tweens::Of(engine).Text(owner, text, seconds, [this](const std::string& s) {
            shown = s;
            ++updates;
        });
    }

    Engine engine;
    SceneObject* owner = nullptr;
    // Not a prefix of any text used here, so it shows that no callback has run yet.
    std::string shown = "(untouched)";
    int updates = 0;
};

TEST_F(TweenTest, ThirtyCharactersOverTwoSecondsByEachEase) {
    ASSERT_EQ(CharacterCount(kThirty), 30u);
    struct Case {
        Ease ease;
        // Part characters are dropped: three quarters of 30 is 22.5 and gives 22, a quarter is 7.5
        // and gives 7.
        std::size_t atOneSecond;
    };
    // Halfway through: out-quad has shown 3/4 of the text, linear half, in-quad a quarter.
    const Case cases[] = {{Ease::OutQuad, 22}, {Ease::Linear, 15}, {Ease::InQuad, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        bool completed = false;
        Type(kThirty, 2.0).SetEase(c.ease).OnComplete([&] { completed = true; });
        engine.Frames(60);
        EXPECT_EQ(shown, std::string(kThirty).substr(0, c.atOneSecond));
        EXPECT_FALSE(completed);
        engine.Frames(60);
        EXPECT_EQ(shown, kThirty);
        EXPECT_TRUE(completed);
        const int before = updates;
        engine.Frames(10);
        EXPECT_EQ(updates, before) << "a finished tween calls no more";
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndRevealNeverGoesBack) {
    EXPECT_EQ(Tweens::Of(engine).DefaultEase(), Ease::OutQuad);
    std::vector<std::string> seen;
    Tweens::Of(engine).Text(owner, kThirty, 2.0, [&](const std::string& s) { seen.push_back(s); });
    engine.Frames(120);
    ASSERT_EQ(seen.size(), 120u) << "one update per frame";
    // Index 59 is the sixtieth update, one second in, where out-quad has reached 22 characters.
    EXPECT_EQ(seen[59].size(), 22u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // target begins with this text.
        EXPECT_EQ(std::string(kThirty).rfind(seen[i], 0), 0u) << "a prefix of the target: " << seen[i];
        EXPECT_GE(seen[i].size(), seen[i - 1].size());
    }
}

TEST_F(TweenTest, TimeScaleZeroHoldsTheText) {
    Type(kThirty, 2.0);
    engine.Frames(30);
    const std::string held = shown;
    engine.clock.SetTimeScale(0);
    engine.Frames(600);
    EXPECT_EQ(shown, held);
    engine.clock.SetTimeScale(1);
    // 30 frames before the pause and 90 after make the full 120. The text completes here only if
    // the pause neither used up time nor lost any.
    engine.Frames(90);
    EXPECT_EQ(shown, kThirty);
}

TEST_F(TweenTest, KillStopsWithoutALastCallback) {
    bool completed = false;
    Tween t = Type(kThirty, 2.0);
    t.OnComplete([&] { completed = true; });
    engine.Frames(30);
    EXPECT_TRUE(t.IsActive());
    const std::string atKill = shown;
    const int updatesAtKill = updates;
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    engine.Frames(200);
    EXPECT_EQ(shown, atKill);
    EXPECT_EQ(updates, updatesAtKill);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::Of(engine).Count(), 0u);
    t.Kill();  // harmless when already gone
}

TEST_F(TweenTest, KillFromInsideItsOwnUpdate) {
    // Declared before the tween starts so that the callback can capture it by reference. The
    // assignment is done before the first frame, so the callback finds a valid handle.
    Tween t;
    int calls = 0;
    t = Tweens::Of(engine).Text(owner, kThirty, 2.0, [&](const std::string&) {
        if (++calls == 3) t.Kill();
    });
    engine.Frames(60);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, DestroyedOwnerDropsItsTweensUncalled) {
    Type(kThirty, 2.0);
    SceneObject& other = engine.scenes.Active()->AddRoot("Other");
    int otherUpdates = 0;
    Tweens::Of(engine).Text(&other, "abc", 1.0, [&](const std::string&) { ++otherUpdates; });
    engine.Frames(10);
    engine.Destroy(*owner);
    engine.Frame(1.0 / 60);  // the destroy happens at the end of this frame
    // Read after the frame that carries out the destroy, because the tween may still be updated
    // during that frame.
    const int before = updates;
    engine.Frames(120);
    EXPECT_EQ(updates, before);
    // One second is 60 updates. The 131 frames run here are more than enough, so this tween has
    // finished too and the count below is 0.
    EXPECT_EQ(otherUpdates, 60) << "other owners' tweens run on";
    EXPECT_EQ(Tweens::Of(engine).Count(), 0u);
}

TEST_F(TweenTest, StartedDuringAFrameItMovesFromTheNextAsTimedSequencesDo) {
    struct Typist : Component {
        std::string* out = nullptr;
        bool started = false;
        void OnUpdate() override {
            // OnUpdate runs on every frame; without the flag each one would start another tween.
            if (started) return;
            started = true;
            Tweens::Of(Engine()).Text(this, kThirty, 2.0, [this](const std::string& s) { *out = s; });
        }
    };
    engine.Frames(5);
    SceneObject& o = engine.scenes.Active()->AddRoot("Typist");
    o.AddComponent<Typist>().out = &shown;
    engine.Frame(1.0 / 60);  // started here
    EXPECT_EQ(shown, "(untouched)");
    // The starting frame does not count. After 119 more the text is still incomplete, and the
    // 120th finishes it.
    engine.Frames(119);
    EXPECT_NE(shown, kThirty);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(shown, kThirty) << "two seconds of game time after the frame it began in";
}

TEST_F(TweenTest, EmptyOrZeroLengthShowsTheWholeTextOnTheFirstUpdate) {
    bool completed = false;
    Type("", 0).OnComplete([&] { completed = true; });
    engine.Frame(1.0 / 60);
    // An empty result still proves the callback ran, since shown held "(untouched)" before.
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(completed);
    // A negative duration acts like zero: the first frame shows the whole text.
    Type("Go", -1);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(shown, "Go");
}

TEST_F(TweenTest, MultiByteCharactersAreNeverSplit) {
    const std::string text = "Fahr zur Brücke über Öl";  // 23 characters, 26 bytes
    ASSERT_EQ(CharacterCount(text), 23u);
    std::vector<std::string> seen;
    Tweens::Of(engine).Text(owner, text, 1.0, [&](const std::string& s) { seen.push_back(s); });
    engine.Frames(60);
    for (const std::string& s : seen) {
        ASSERT_EQ(text.rfind(s, 0), 0u);
        if (s.size() < text.size()) {
            // In UTF-8 the bytes inside a character have the form 10xxxxxx, which this mask turns
            // into 0x80. The byte after the prefix must therefore begin a new character.
            EXPECT_NE(static_cast<unsigned char>(text[s.size()]) & 0xC0, 0x80)
                << "cut inside a character: " << s;
        }
    }
    EXPECT_EQ(seen.back(), text);
    // 13 characters but 14 bytes, because the ü takes two.
    EXPECT_EQ(FirstCharacters(text, 13), "Fahr zur Brüc");
}

TEST(TweenEngines, EachEngineRunsItsOwnTweens) {
    std::string first, second;
    // Declared outside the block so that the handle outlives its engine; IsActive and Kill must
    // still work on it then.
    Tween fromFirst;
    {
        Engine a;
        // With no owner, the tween is bound only to its engine.
        fromFirst = Tweens::Of(a).Text(nullptr, "first", 1.0, [&](const std::string& s) { first = s; });
        a.Frames(30);
        EXPECT_FALSE(first.empty());
    }
    EXPECT_FALSE(fromFirst.IsActive()) << "its engine is gone";
    fromFirst.Kill();
    Engine b;
    EXPECT_EQ(Tweens::Of(b).Count(), 0u);
    Tweens::Of(b).Text(nullptr, "second", 1.0, [&](const std::string& s) { second = s; });
    EXPECT_EQ(Tweens::Of(b).Count(), 1u) << "asking again finds the same tweens";
    b.Frames(60);
    EXPECT_EQ(second, "second");
}

}  // namespace
}  // namespace hr
