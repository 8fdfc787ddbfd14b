#pragma once
// The menu panels' fixture: small scenes under tests/game/menus/fixtures/scenes that place the
// game's own prefabs (content/prefabs), loaded as the game loads a scene, with the game's
// content folder for the prefabs and pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"

namespace hr::test {

inline std::string PanelFixtureFile(const std::string& scene) {
    return std::string(HR_TESTS_DIR) + "/game/menus/fixtures/scenes/" + scene + ".json";
}

/// Loads the fixture scene `name` (or `text` under that name) as the live scene; every load
/// error goes to `errors`. False when it did not load.
inline bool LoadMenuScene(Engine& engine, const std::string& name, std::vector<LoadError>& errors,
                          const std::string* text = nullptr) {
    SceneLoader loader(engine.registry);
    loader.SetContentDir(std::string(HR_SOURCE_DIR) + "/content");
    auto scene = text ? loader.LoadText(*text, name + ".json", name, errors, &engine.scenes.Persistent())
                      : loader.LoadFile(PanelFixtureFile(name), name, errors, &engine.scenes.Persistent());
    if (!scene) return false;
    engine.scenes.Replace(std::move(scene));
    return true;
}

/// The same, failing the test with every error.
inline void LoadMenuScene(Engine& engine, const std::string& name) {
    std::vector<LoadError> errors;
    const bool ok = LoadMenuScene(engine, name, errors);
    std::string all;
    for (const LoadError& e : errors) all += e.ToString() + "\n";
    ASSERT_TRUE(ok) << all;
}

template <class T>
T& Find(Engine& engine, const std::string& path) {
    SceneObject* o = engine.scenes.Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    T* c = o->GetComponent<T>();
    if (!c) throw std::runtime_error(path + " lacks the component");
    return *c;
}

}  // namespace hr::test
