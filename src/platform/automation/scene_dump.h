#pragma once
// The visible interface as JSON, for tests and the headless runner's dump:
//   {"screen": [w, h], "canvas": [w, h],
//    "objects": [{"path", "rect": [x, y, w, h] in screen pixels,
//                 "text"?, "sprite"?, "button"?: {"interactable"}}...],
//    "world": [{"path", "position": [x, y], "sprite"?, "text"?}...]}
// Only active objects, in drawing order (the canvases bottom to top, each in
// hierarchy order); "text" is the raw text of an enabled label, rich tags
// included; "sprite" the sprite of an enabled image.

#include <nlohmann/json.hpp>

class Scene;

nlohmann::json DumpScene(Scene& scene);
