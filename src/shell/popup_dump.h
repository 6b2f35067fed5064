#pragma once
// The popup stack and the banners as the script runner's dumps show them.

#include <nlohmann/json.hpp>

class ScriptCommands;

// The open popups, oldest first: each with its `type` and `texts` (every
// active label under it, by its path below the popup).
nlohmann::json DumpPopups();
// The banners showing, newest last: `text`, `color` (the banner colour's
// name, "red", "green", "blue", "yellow", else [r, g, b, a]), `duration`
// (seconds; null for the blocking banner) and `blocking`.
nlohmann::json DumpBannerList();
// dump popups ({"stack": DumpPopups()}), dump banners.
void RegisterPopupDumps(ScriptCommands& commands);
