#pragma once
// An engine with the media components registered and an empty live scene; scenes can also be
// loaded from text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/Media.h"

namespace hr {

class MediaFixture : public ::testing::Test {
  protected:
    // The test's fresh session context starts with nothing heard and the master volume at 1.
    MediaFixture() {
        RegisterMediaComponents(engine.registry);
        engine.scenes.Replace(std::make_unique<Scene>("Test"));
    }

    Scene& Live() { return *engine.scenes.Active(); }
    SceneObject& Add(std::string name) { return Live().AddRoot(std::move(name)); }

    /// Loads `text` as the live scene; on errors returns false and keeps them in `errors`.
    bool LoadScene(const std::string& text) {
        errors.clear();
        auto scene = SceneLoader(engine.registry).LoadText(text, "test.json", "Test", errors);
        if (!scene) return false;
        engine.scenes.Replace(std::move(scene));
        return true;
    }
    std::string Errors() const {
        std::string all;
        for (const LoadError& e : errors) all += e.ToString() + "\n";
        return all;
    }

    LogCapture log;
    Engine engine;
    std::vector<LoadError> errors;
};

}  // namespace hr
