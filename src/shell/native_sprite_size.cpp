/*
 * Chooses a sprite's default size from its name and enters it for each sprite catalogued so far.
 */
#include "shell/native_sprite_size.h"

#include <string>

#include "platform/core/resources.h"
#include "platform/ui/graphic.h"

void NativeSpriteSize(std::string_view name, int& width, int& height) {
    width = height = 128;
    // The first match wins, so prefixes go before the search for "bg": "title_bg" gets 900 by 560,
    // "lobby_bg" 256 by 256.
    if (name.rfind("title_", 0) == 0)
        width = 900, height = 560;
    else if (name.rfind("start_", 0) == 0)
        width = 600, height = 140;
    else if (name.rfind("illust", 0) == 0)
        width = 1080, height = 1200;
    else if (name.find("bg") != std::string_view::npos)
        width = 256, height = 256;
}

void RegisterNativeSpriteSizes() {
    for (const std::string& name : ResourceCatalogue::sprites()) {
        int w = 0, h = 0;
        NativeSpriteSize(name, w, h);
        SpriteSizes::Set(name, {static_cast<float>(w), static_cast<float>(h)});
    }
}
