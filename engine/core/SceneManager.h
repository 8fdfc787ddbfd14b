#pragma once
// Scenes by name: the build list (content/build.json), asynchronous loads whose activation can
// be held back, and the replacement of the live scene. Objects marked persistent move to the
// persistent scene when their scene is replaced.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"

namespace hr {

class Registry;
class FrameServices;

/// A pending scene load. The load completes on a later frame; the scene replaces the live one
/// once it is complete and `allowSceneActivation` is true.
class LoadOperation {
  public:
    explicit LoadOperation(std::string name) : sceneName(std::move(name)) {}
    const std::string sceneName;
    bool allowSceneActivation = true;
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    float Progress() const { return done_ ? 1.0f : (scene_ ? 0.9f : 0.0f); }

  private:
    friend class SceneManager;
    std::unique_ptr<Scene> scene_;
    std::uint64_t requestedFrame_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
  public:
    /// Scenes of `registry`'s types, made live under `engine`.
    SceneManager(const Registry& registry, FrameServices& engine);
    ~SceneManager();
    /// Disables and destroys every scene, the persistent one included.
    void Shutdown();

    /// Reads `dir`/build.json ({ "scenes": ["Splash", ...] }, the first is the start-up scene;
    /// each is `dir`/scenes/NAME.json). Returns false and logs when it cannot. Scenes are loaded
    /// against this list (fields naming a scene must name one of it) and find prefabs in `dir`.
    bool Configure(const std::string& contentDir);
    /// Uses an explicit list (tests): name -> file.
    void ConfigureScenes(std::vector<std::pair<std::string, std::string>> scenes);
    const std::string& ContentDir() const { return contentDir_; }
    /// The game's own content folder, which a small content folder may link into (see
    /// SceneLoader::SetSharedDir).
    void SetSharedContent(std::string dir) { sharedDir_ = std::move(dir); }
    const std::string& SharedContent() const { return sharedDir_; }
    std::vector<std::string> SceneNames() const;
    std::string FileOf(std::string_view name) const;
    bool Has(std::string_view name) const { return !FileOf(name).empty(); }

    /// Starts an asynchronous load. A name not in the build is refused at once: nullptr and an
    /// error in the log.
    std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view name);
    /// Loads and activates now (start-up, tests). Returns false, logging every error, on failure.
    bool LoadNow(std::string_view name);
    /// Makes an already built scene the live one (tests and tools).
    void Replace(std::unique_ptr<Scene> scene);

    Scene* Active() const { return active_.get(); }
    Scene& Persistent() { return *persistent_; }
    const Scene& Persistent() const { return *persistent_; }
    /// Finds "/Root/Child" in the live scene, then among persistent objects.
    SceneObject* Find(std::string_view path) const;
    template <class T>
    T* FindComponent() const {
        if (active_)
            if (T* t = active_->FindComponent<T>()) return t;
        return persistent_->FindComponent<T>();
    }

    /// Frame step: completes loads requested on earlier frames and activates at most one.
    void Process(std::uint64_t frame);
    bool HasPending() const { return !pending_.empty(); }
    const std::vector<LoadError>& LastErrors() const { return lastErrors_; }

  private:
    std::unique_ptr<Scene> Build(std::string_view name);

    const Registry& registry_;
    FrameServices& engine_;
    std::string contentDir_;
    std::string sharedDir_;
    std::vector<std::pair<std::string, std::string>> scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<LoadOperation>> pending_;
    std::vector<LoadError> lastErrors_;
    std::uint64_t frame_ = 0;
};

}  // namespace hr
