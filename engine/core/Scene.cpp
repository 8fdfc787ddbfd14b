/*
 * Owns a scene's root objects and takes them through one live period. Roots share the scene's
 * link, whose live flag decides whether AddRoot activates an object at once or leaves it for
 * Activate. Shutdown ends that period, and the destructor runs it if still needed.
 */
#include "engine/core/Scene.h"

namespace hr {

Scene::~Scene() {
    if (link_.live) Shutdown();
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
    obj->link_ = &link_;
    obj->parent_ = nullptr;
    SceneObject& ref = *obj;
    roots_.push_back(std::move(obj));
    if (link_.live && ref.activeSelf_) ref.PropagateActivation(true);
    return ref;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &obj) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            roots_.erase(it);
            // The caller now owns the object, which may outlive this scene and its link.
            out->link_ = nullptr;
            return out;
        }
    return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    const auto slash = path.find('/');
    // "/Canvas/Card" gives "Canvas" and passes "Card" down; among roots of equal name only the
    // first is searched.
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_)
        if (r->name == first)
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

void Scene::Activate(FrameServices& engine) {
    if (link_.live) return;
    link_.engine = &engine;
    link_.live = true;
    // By index, since component code run here may add roots and invalidate iterators.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->activeSelf_) roots_[i]->PropagateActivation(true);
}

namespace {
void DestroyCallbacks(SceneObject& o) {
    for (const auto& c : o.Components())
        if (c->Created()) c->OnDestroy();
    for (const auto& ch : o.Children()) DestroyCallbacks(*ch);
}
}  // namespace

void Scene::Shutdown() {
    if (!link_.live) return;
    // SetActive, not PropagateActivation: the latter stops at an object still marked active,
    // and nothing would hear OnDisable.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->SetActive(false);
    // Every root is disabled before the first OnDestroy, and the scene still reads as live.
    for (const auto& r : roots_) DestroyCallbacks(*r);
    link_.live = false;
}

}  // namespace hr
