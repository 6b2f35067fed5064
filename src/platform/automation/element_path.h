#pragma once
// Paths as scripts write them: a full path from a root
// ("Canvas/GameUIPanel/BottomUI/TrainingButton"), or "*/" and the last names
// of one ("*/Row_19/BuyButton"): the topmost active object whose path ends
// with those names, topmost as drawn (later in the hierarchy on top).

#include <string>
#include <string_view>

class GameObject;
class Scene;

// The object a script path names, or null.
GameObject* FindScriptPath(const Scene& scene, std::string_view path);
// The full path of what a script path names, or the path itself when it
// names nothing (so the caller reports it as given).
std::string ResolveScriptPath(const Scene& scene, std::string_view path);
