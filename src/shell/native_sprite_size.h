#pragma once
// The size each sprite is drawn at by default (its "native size"), the same
// with and without a window: the window paints the art at this aspect.

#include <string_view>

void NativeSpriteSize(std::string_view name, int& width, int& height);
// Enters the native size of every catalogued sprite into SpriteSizes.
void RegisterNativeSpriteSizes();
