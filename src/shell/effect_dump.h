#pragma once
// What the script runner's dumps show of the effect layer.

#include <nlohmann/json.hpp>

// The banners showing, oldest first: each with its "text", its background
// "color" ([r, g, b, a] as shown now) and whether it is the "blocking" one.
nlohmann::json DumpBanners();
// "effects" (GetEffectCount), "banners" (as above), "blocking" (bool),
// "jewelFlights" and "coinFlights" (icons in flight), "jewelForShow",
// "goldForShow", "pooled" (world effects out of the pool). Without an
// effect manager: {"effects": 0} and empty parts.
nlohmann::json DumpEffects();
