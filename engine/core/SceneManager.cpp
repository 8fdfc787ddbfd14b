/*
 * Keeps one live scene and one persistent scene, and swaps the live one by name. Configure or
 * ConfigureScenes fills the name-to-file list, which must happen before a load is requested
 * because unlisted names are refused. LoadNow builds and swaps within the call, while
 * LoadSceneAsync only queues an operation that Process builds on a later frame. Both ways go
 * through Build, which records and logs errors, and Replace, which rescues persistent roots before
 * the old scene goes.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"

namespace hr {

SceneManager::SceneManager(const Registry& registry, FrameServices& engine)
    : registry_(registry), engine_(engine), persistent_(std::make_unique<Scene>("Persistent")) {
    persistent_->Activate(engine_);
}

SceneManager::~SceneManager() {
    Shutdown();
}

// The live scene goes first, while the persistent objects it may refer to still exist. The null
// checks let the destructor repeat this after an explicit call.
void SceneManager::Shutdown() {
    pending_.clear();
    if (active_) active_->Shutdown();
    active_.reset();
    if (persistent_) persistent_->Shutdown();
    persistent_.reset();
}

namespace {
// A scene's name becomes a file name under scenes/: it may not climb out of that folder.
bool PlainSceneName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as a control character.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}
}  // namespace

bool SceneManager::Configure(const std::string& contentDir) {
    contentDir_ = contentDir;
    scenes_.clear();
    lastErrors_.clear();
    const std::string buildFile = contentDir + "/build.json";
    // Clearing the list here means a bad entry halfway through leaves no scenes at all, not the
    // ones read before it.
    auto fail = [&](std::string message, int line = 0, int column = 0) {
        LoadError e{buildFile, "", "", "", std::move(message), line, column};
        Log::Error(e.ToString());
        lastErrors_.push_back(std::move(e));
        scenes_.clear();
        return false;
    };
    // A short list: anything but a small plain file is not one.
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    std::error_code ec;
    // With an error code these calls do not throw. A failed file_size returns the largest
    // uintmax_t, so it is refused by the same comparison.
    if (!std::filesystem::is_regular_file(buildFile, ec) ||
        std::filesystem::file_size(buildFile, ec) > kMaxBytes)
        return fail("cannot open the build list (a plain file of at most 1 MiB)");
    std::ifstream in(buildFile, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Stream buffer iterators do not set the stream's end-of-file state, so reaching the end
    // passes this test while a failed open does not.
    if (!in) return fail("cannot open the build list");
    json j;
    JsonProblem problem;
    if (!ReadJson(text, j, problem)) return fail(problem.message, problem.line, problem.column);
    const char* shape = "expected { \"scenes\": [\"Name\", ...] }";
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) return fail(shape);
    for (const json& n : j["scenes"]) {
        if (!n.is_string()) return fail(shape);
        const std::string name = n.get<std::string>();
        if (!PlainSceneName(name))
            return fail("scene name '" + name +
                        "' is not a plain name (no '/', '\\' or control characters, not starting with "
                        "'.'): scenes are files of the scenes folder");
        scenes_.emplace_back(name, contentDir + "/scenes/" + name + ".json");
    }
    return true;
}

void SceneManager::ConfigureScenes(std::vector<std::pair<std::string, std::string>> scenes) {
    scenes_ = std::move(scenes);
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : scenes_) out.push_back(s.first);
    return out;
}

// The first match wins if a name is listed twice. An unknown name gives an empty string, which Has
// reads as not in the build.
std::string SceneManager::FileOf(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.first == name) return s.second;
    return {};
}

// Errors are cleared on each call, so when Process builds two scenes in one frame, only the second
// one's errors remain in lastErrors_.
std::unique_ptr<Scene> SceneManager::Build(std::string_view name) {
    lastErrors_.clear();
    SceneLoader loader(registry_);
    loader.SetContentDir(contentDir_);
    loader.SetSharedDir(sharedDir_);
    loader.SetBuildScenes(SceneNames());
    auto scene = loader.LoadFile(FileOf(name), std::string(name), lastErrors_, persistent_.get());
    for (const LoadError& e : lastErrors_) Log::Error(e.ToString());
    return scene;
}

std::shared_ptr<LoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Has(name)) {
        Log::Error("scene '" + std::string(name) + "' is not in the build; load refused");
        return nullptr;
    }
    auto op = std::make_shared<LoadOperation>(std::string(name));
    // Stamped with the frame last given to Process: a request made during frame 7 is skipped by
    // Process(7) and built by Process(8).
    op->requestedFrame_ = frame_;
    pending_.push_back(op);
    return op;
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!Has(name)) {
        Log::Error("scene '" + std::string(name) + "' is not in the build; load refused");
        return false;
    }
    auto scene = Build(name);
    if (!scene) return false;
    Replace(std::move(scene));
    return true;
}

void SceneManager::Replace(std::unique_ptr<Scene> scene) {
    if (active_) {
        // Persistent roots leave first, still active and without callbacks.
        std::vector<SceneObject*> keep;
        for (const auto& r : active_->Roots())
            if (r->IsPersistent()) keep.push_back(r.get());
        for (SceneObject* r : keep) {
            auto owned = active_->TakeRoot(*r);
            persistent_->AddRoot(std::move(owned));  // already active: nothing runs again
        }
        active_->Shutdown();
        active_.reset();
    }
    active_ = std::move(scene);
    if (active_) active_->Activate(engine_);
}

SceneObject* SceneManager::Find(std::string_view path) const {
    if (!persistent_) return nullptr;
    if (active_)
        if (SceneObject* o = active_->Find(path)) return o;
    return persistent_->Find(path);
}

void SceneManager::Process(std::uint64_t frame) {
    frame_ = frame;
    // Loads requested on an earlier frame are built now; loading never finishes in the frame
    // that asked for it.
    for (auto& op : pending_) {
        if (op->done_ || op->requestedFrame_ >= frame) continue;
        op->scene_ = Build(op->sceneName);
        op->done_ = true;
        if (!op->scene_) {
            op->failed_ = true;
            Log::Error("scene '" + op->sceneName + "' failed to load; staying on the current scene");
        }
    }
    // A failed load must leave the queue or it would block those behind it; the caller's shared
    // handle still reports the failure.
    std::erase_if(pending_, [](const auto& op) { return op->failed_; });
    // Activations happen in request order, one a frame.
    if (!pending_.empty() && pending_.front()->done_ && pending_.front()->allowSceneActivation) {
        // This copy keeps the operation alive once it is erased. Erasing before Replace means code
        // run by the activation sees a queue without it.
        auto op = pending_.front();
        pending_.erase(pending_.begin());
        Replace(std::move(op->scene_));
    }
}

}  // namespace hr
