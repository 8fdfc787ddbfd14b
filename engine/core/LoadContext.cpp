/*
 * Turns an object path from scene data into an object of the scene, or records an error at the
 * current place and returns nullptr. A path from '/' is tried on the roots of the scene being
 * loaded, then on those of the persistent scene. A relative path first needs its starting file:
 * the scope of the latest override that wrote the field being read, or else the current scope.
 * Both kinds end in the same walk by name, one level of children at a time.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/Scene.h"

namespace hr {
namespace {

// Walks "A/B/C" down from `level`, one name a segment. Siblings sharing a name on the way make
// the path ambiguous; nullptr when a segment has no match.
SceneObject* Walk(std::vector<SceneObject*> level, std::string_view rest, bool& ambiguous) {
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        SceneObject* match = nullptr;
        int count = 0;
        for (SceneObject* o : level)
            if (o->name == seg) {
                // The first of several namesakes is followed, but the count covers the whole
                // level, so a duplicate at any step marks the path ambiguous.
                if (!match) match = o;
                ++count;
            }
        if (count > 1) ambiguous = true;
        if (!match || slash == std::string_view::npos) return match;
        rest = rest.substr(slash + 1);
        level.clear();
        for (const auto& ch : match->Children()) level.push_back(ch.get());
    }
}

// Whether the field path `field` lies inside `container` ("onEnter[2].target" in "onEnter").
bool Within(std::string_view field, std::string_view container) {
    // The character after the prefix decides: "onEnter[2]" lies in "onEnter", "onEnterLate" does
    // not. The size test comes first so that the index stays in bounds.
    return field.starts_with(container) && (field.size() == container.size() ||
                                            field[container.size()] == '.' || field[container.size()] == '[');
}

// The file a relative path starts in, as an error names it.
std::string Describe(const FileScope& s) {
    if (s.instance && s.root) return "the prefab instance " + s.root->Path();
    if (s.root) return s.file + " (placed as " + s.root->Path() + ")";
    return s.file;
}

}  // namespace

SceneObject* LoadContext::FindObject(std::string_view path, std::string_view at) {
    const auto text = [&] { return std::string(path); };  // for errors only: lookups are many
    const bool climbs = path == ".." || path.starts_with("../");
    const bool relative = climbs || path == "." || path.starts_with("./");
    if (!relative && (path.empty() || path[0] != '/')) {
        Error("object path '" + text() +
              "' must start with '/' (from the scene root) or './' (from the root of the file it is written "
              "in)");
        return nullptr;
    }
    if (!relative) {
        std::vector<std::vector<SceneObject*>> starts;
        // Order matters: a path found in both scenes means the object in the one being loaded.
        for (const Scene* s : {static_cast<const Scene*>(scene), persistent}) {
            if (!s) continue;
            starts.emplace_back();
            for (const auto& r : s->Roots()) starts.back().push_back(r.get());
        }
        for (auto& level : starts) {
            bool ambiguous = false;
            SceneObject* found = Walk(std::move(level), path.substr(1), ambiguous);
            if (!found) continue;
            if (ambiguous) {
                Error("object path '" + text() + "' is ambiguous: siblings share a name");
                return nullptr;
            }
            return found;
        }
        Error("no object at '" + text() + "'");
        return nullptr;
    }
    // A value an override wrote starts in the file the override is written in.
    const FileScope* from = scope;
    if (writtenIn) {
        const std::string_view where = at.empty() ? std::string_view(field) : at;
        // Searched backwards because later overrides win: after "onEnter" and then
        // "onEnter[0].target", the target of call 0 starts in the second one's file, that of call
        // 1 in the first one's.
        for (auto w = writtenIn->rbegin(); w != writtenIn->rend(); ++w)
            if (Within(where, w->field)) {
                from = w->scope;
                break;
            }
    }
    if (!from) {
        Error("relative path '" + text() +
              "' with no file to start from ('./' starts at the root of the file it is written in); name the "
              "object from the scene root, '/...'");
        return nullptr;
    }
    if (climbs) {
        Error("relative path '" + text() + "' climbs out of " + Describe(*from) +
              ": a relative path stays inside the file it is written in, so that the file can be placed "
              "anywhere; name an object outside it from the scene root, '/...'");
        return nullptr;
    }
    if (path == ".") {
        if (from->root) return from->root;
        Error("'.' is the root of " + from->file +
              ", which holds a list of objects, not one: name one of them ('./Name')");
        return nullptr;
    }
    // Only paths beginning with "./" get this far, so two characters can be dropped.
    const std::string_view rest = path.substr(2);
    // Each step is checked before the walk. For "A/.." the steps are "A" (i = 0) and ".." (i = 2),
    // which is refused; the last step sets i past the size, ending the loop.
    for (std::size_t i = 0; i <= rest.size();) {
        const std::size_t slash = std::min(rest.find('/', i), rest.size());
        const std::string_view seg = rest.substr(i, slash - i);
        if (seg == "." || seg == "..") {
            Error("object path '" + text() + "' has a '" + std::string(seg) +
                  "' step inside it: '.' only begins a path (the root of its file), and every step after "
                  "it names an object");
            return nullptr;
        }
        i = slash + 1;
    }
    std::vector<SceneObject*> level = from->tops;
    // With a single root the walk starts at its children, so "./Label" is a child of the root and
    // only "." is the root itself.
    if (from->root) {
        level.clear();
        for (const auto& ch : from->root->Children()) level.push_back(ch.get());
    }
    bool ambiguous = false;
    SceneObject* found = Walk(std::move(level), rest, ambiguous);
    // Ambiguity is reported only for a path that leads somewhere; otherwise the missing object is
    // the error.
    if (found && ambiguous) {
        Error("object path '" + text() + "' is ambiguous: siblings share a name");
        return nullptr;
    }
    if (!found) Error("no object at '" + text() + "' in " + Describe(*from));
    return found;
}

}  // namespace hr
