#pragma once
// The colour tags of interface texts ("<color=green>12</color>"): parsed into
// runs of one colour each. Tags that are not colour tags, unclosed opening
// tags and stray closing tags are drawn as the text they are, never dropped.
// No SDL here, so it is tested headless.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// A colour by name ("red", "green", ...) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> ParseTagColor(std::string_view value);

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
