#pragma once
// Shared set-up for the level tests: each makes a game session (tests/Session.h: an engine with
// every type registered and the level's wiring done), and a scene built from JSON text so each
// test shows only the objects it needs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "tests/Session.h"

namespace hr::test {

/// Loads `text` as the live scene of `engine`; fails the test with every load error.
inline Scene& LoadScene(Engine& engine, const std::string& text, const std::string& name = "Gameplay") {
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry).LoadText(text, name + ".json", name, errors);
    std::string all;
    for (const LoadError& e : errors) all += e.ToString() + "\n";
    EXPECT_TRUE(scene) << all;
    if (!scene) scene = std::make_unique<Scene>(name);
    engine.scenes.Replace(std::move(scene));
    return *engine.scenes.Active();
}

/// The fixture gameplay scene under tests/game/level/fixtures, as the game would load it.
inline void LoadFixtureLevel(Engine& engine) {
    ASSERT_TRUE(engine.scenes.Configure(std::string(HR_TESTS_DIR) + "/game/level/fixtures"));
    ASSERT_TRUE(engine.scenes.LoadNow("Gameplay"));
}

template <class T>
T& Get(Engine& engine, const std::string& path) {
    SceneObject* o = engine.scenes.Find(path);
    EXPECT_NE(o, nullptr) << path;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
}

inline SceneObject& Obj(Engine& engine, const std::string& path) {
    SceneObject* o = engine.scenes.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

}  // namespace hr::test
