#pragma once
#include <string>
#include <vector>

// Every sprite name the game may draw: what the subsystems put in the
// resource catalogue, and the insignia of every rank in every style.
std::vector<std::string> AllSpriteNames();
