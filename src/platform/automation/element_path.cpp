#include "platform/automation/element_path.h"

#include <vector>

#include "platform/core/scene.h"

namespace {

// Empty pieces are kept: "a//b" gives "a", "", "b", and an empty path gives one empty name.
// FindScriptPath relies on this to refuse such paths. The views point into the caller's text and
// must not outlive it.
std::vector<std::string_view> Names(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        out.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// Compares upwards from the last name: for Row, Buy the object must be called Buy and its parent
// Row. Running out of parents before names is a mismatch.
bool EndsWith(const GameObject& object, const std::vector<std::string_view>& names) {
    const GameObject* at = &object;
    for (size_t i = names.size(); i-- > 0;) {
        if (!at || at->name() != names[i]) return false;
        at = at->parent();
    }
    return true;
}

// Depth first in drawing order; the last match is the one drawn on top.
void Walk(const GameObject& object, const std::vector<std::string_view>& names,
          GameObject*& found) {
    if (!object.activeInHierarchy()) return;
    if (EndsWith(object, names)) found = const_cast<GameObject*>(&object);
    for (const auto& child : object.children()) Walk(*child, names, found);
}

}  // namespace

GameObject* FindScriptPath(const Scene& scene, std::string_view path) {
    if (path.rfind("*/", 0) != 0) return scene.Find(path);
    const std::vector<std::string_view> names = Names(path.substr(2));
    for (std::string_view name : names) {
        if (name.empty()) return nullptr;
    }
    GameObject* found = nullptr;
    for (const auto& root : scene.roots()) Walk(*root, names, found);
    return found;
}

std::string ResolveScriptPath(const Scene& scene, std::string_view path) {
    if (path.rfind("*/", 0) != 0) return std::string(path);
    GameObject* found = FindScriptPath(scene, path);
    return found ? found->Path() : std::string(path);
}
