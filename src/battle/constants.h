#pragma once
// Collider tags the balls test. Every other collider only reflects.

struct Constants {
    static constexpr const char* Hitable = "Hitable";  // enemy blocks
    static constexpr const char* Floor = "Floor";      // under the shooter
    static constexpr const char* Side = "Side";        // the two side walls
};
