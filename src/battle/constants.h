#pragma once
// Collider tags the balls test. Every other collider only reflects.

#include <string_view>

struct Constants {
    static constexpr std::string_view Hitable = "Hitable";  // enemy blocks
    static constexpr std::string_view Floor = "Floor";      // under the shooter
    static constexpr std::string_view Side = "Side";        // the two side walls
};
