/*
 * Steps an engine through frames and compares the entries that Probe components leave in a shared
 * journal with the order expected over an object's life. The fixture empties the journal before a
 * test, and Live() puts a fresh scene into the engine. The tests then add, hide, show or destroy
 * objects; a destruction is asked of the engine and its effects are looked at after a further
 * frame. Two tests leave callbacks aside for handles and parent-relative transforms.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Probe.h"

namespace hr::test {
namespace {

class Lifecycle : public ::testing::Test {
  protected:
    // The journal lives outside the fixture, so entries of an earlier test in the same process
    // would otherwise remain.
    void SetUp() override { Journal().clear(); }
    // A live scene with one root; objects added under it in the test.
    Scene& Live() {
        auto s = std::make_unique<Scene>("Test");
        // Taken before the move, because s is null once the engine owns the scene.
        Scene& ref = *s;
        engine.scenes.Replace(std::move(s));
        return ref;
    }
    Engine engine;
};

TEST_F(Lifecycle, CallbacksRunInOrderOverALife) {
    Scene& s = Live();
    SceneObject& a = s.AddRoot("A");
    a.AddComponent<Probe>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:create", "A:enable"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Journal().back(), "A:start");
    engine.Frames(2);
    EXPECT_EQ(a.GetComponent<Probe>()->updates, 3);  // start and update share the first frame
    a.SetActive(false);
    EXPECT_EQ(Journal().back(), "A:disable");
    engine.Destroy(a);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Journal().back(), "A:destroy");
    EXPECT_EQ(s.Find("/A"), nullptr);
}

TEST_F(Lifecycle, DestroyingAnActiveObjectDisablesBeforeItDestroys) {
    Scene& s = Live();
    SceneObject& a = s.AddRoot("A");
    a.AddChild("Child").AddComponent<Probe>();
    // Drops the create and enable entries, so the comparison below holds just what the frame adds.
    Journal().clear();
    engine.Destroy(a);
    engine.Frame(1.0 / 60);
    // The start entry shows that the pending destruction does not keep the frame from starting the
    // child first.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Child:start", "Child:disable", "Child:destroy"}));
}

TEST_F(Lifecycle, InactiveParentHoldsBackChildrenUntilShown) {
    Scene& s = Live();
    SceneObject& parent = s.AddRoot("P");
    parent.SetActive(false);
    SceneObject& child = parent.AddChild("C");
    child.AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());  // never created while hidden
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:create", "C:enable"}));
    // Hiding and showing again adds disable and enable but no second create.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:create", "C:enable", "C:disable", "C:enable"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    Scene& s = Live();
    SceneObject& a = s.AddRoot("A");
    auto p = std::make_unique<Probe>();
    // Set before the component is added, since adding an enabled one to an active object enables
    // it at once.
    p->SetEnabled(false);
    Probe& probe = static_cast<Probe&>(a.AddComponent(std::move(p)));
    engine.Frames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:create"}));
    EXPECT_EQ(probe.updates, 0);
    probe.SetEnabled(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:create", "A:enable", "A:start"}));
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(Lifecycle, HandlesToDestroyedThingsResolveToNothing) {
    Scene& s = Live();
    SceneObject& a = s.AddRoot("A");
    Handle<Probe> hp = &a.AddComponent<Probe>();
    Handle<SceneObject> ho = &a;
    ASSERT_TRUE(hp);
    engine.Destroy(a);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(ho);
    // A new object may reuse the slot; the old handle still resolves to nothing.
    SceneObject& b = s.AddRoot("B");
    EXPECT_FALSE(ho);
    EXPECT_EQ(Handle<SceneObject>(&b).Get(), &b);
}

TEST_F(Lifecycle, WorldTransformFollowsParents) {
    Scene& s = Live();
    SceneObject& p = s.AddRoot("P");
    p.transform.localPosition = {10, 0};
    p.transform.localRotation = 90;
    SceneObject& c = p.AddChild("C");
    c.transform.localPosition = {1, 0};
    // The parent's 90 degrees turn (1, 0) into (0, 1); adding its position (10, 0) gives (10, 1).
    EXPECT_NEAR(c.WorldPosition().x, 10, 1e-4);
    EXPECT_NEAR(c.WorldPosition().y, 1, 1e-4);
    c.SetWorldPositionAndRotation({0, 0}, 45);
    EXPECT_NEAR(c.WorldPosition().x, 0, 1e-4);
    EXPECT_NEAR(c.WorldPosition().y, 0, 1e-4);
    EXPECT_NEAR(c.WorldRotation(), 45, 1e-4);
    // World 45 under a parent at 90 leaves 45 - 90 = -45 locally.
    EXPECT_NEAR(c.transform.localRotation, -45, 1e-4);
}

TEST_F(Lifecycle, CallbackThatHidesItsOwnObjectStopsThePropagation) {
    struct Hider : Component {
        void OnEnable() override { Object().SetActive(false); }
    };
    Scene& s = Live();
    SceneObject& a = s.AddRoot("A");
    a.SetActive(false);
    // Both components are added while the object is hidden, the hider first, so showing it reaches
    // the hider before the probe.
    a.AddComponent<Hider>();
    a.AddComponent<Probe>();
    a.SetActive(true);
    EXPECT_FALSE(a.ActiveSelf());
    // The probe after the hider is created at most; it never stays enabled.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A:enable"), 0);
}

}  // namespace
}  // namespace hr::test
