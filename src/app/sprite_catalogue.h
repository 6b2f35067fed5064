#pragma once
#include <string>
#include <vector>

// Every sprite name the game may draw: the resource catalogue, filled by
// the sprite registry (built here when nothing has built it yet).
std::vector<std::string> AllSpriteNames();
