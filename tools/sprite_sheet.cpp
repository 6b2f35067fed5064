// Writes every catalogued sprite, painted and labelled, to one PNG so the art
// can be reviewed at a glance:  sprite_sheet OUT.png [CELL_PIXELS]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/sprite_catalogue.h"
#include "frontend/art.h"
#include "frontend/font_chain.h"

// Lays the sprites out in a grid of 16 columns, each above its name. Returns 2 for a missing
// argument, 1 when the sheet cannot be made or written, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sprite_sheet OUT.png [CELL_PIXELS]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, so such an argument ends up as the minimum of 32
    // pixels.
    const int cell = argc > 2 ? std::max(32, std::atoi(argv[2])) : 96;
    std::vector<std::string> names = AllSpriteNames();
    if (names.empty()) {
        std::fprintf(stderr, "sprite_sheet: the catalogue is empty\n");
        return 1;
    }
    const int columns = 16, label = 14;
    // Rounds up so a part-filled row gets its space: 17 names give (17 + 15) / 16 = 2 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, rows * (cell + label),
                                                        32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return 1;
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 40, 255));
    const bool ttf = TTF_Init() == 0;
    FontChain fonts;
    if (ttf) fonts.Open();
    for (size_t i = 0; i < names.size(); ++i) {
        // With 96-pixel cells, sprite 17 lands in column 1 of row 1, at x = 96 and y = 110.
        const int x = static_cast<int>(i % columns) * cell,
                  y = static_cast<int>(i / columns) * (cell + label);
        RgbaImage img = PaintSprite(names[i], cell - 4, cell - 4);
        // This surface uses the image's pixels without copying them, so img must stay alive until
        // the surface is freed.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            img.pixels.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect dst{x + 2, y + 2, img.width, img.height};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, sheet, &dst);
        SDL_FreeSurface(s);
        // Without a usable font the labels are left out and the sheet is still written.
        if (TTF_Font* f =
                ttf && fonts.faceCount() ? fonts.Font(fonts.faceCount() - 1, 10) : nullptr) {
            if (SDL_Surface* t =
                    TTF_RenderUTF8_Blended(f, names[i].c_str(), SDL_Color{230, 230, 230, 255})) {
                SDL_Rect ld{x + 2, y + cell, std::min(t->w, cell - 4), t->h};
                // A long name is cut at the cell's width, not shrunk, so it does not run into its
                // neighbour.
                SDL_Rect ls{0, 0, ld.w, t->h};
                SDL_BlitSurface(t, &ls, sheet, &ld);
                SDL_FreeSurface(t);
            }
        }
    }
    const int ok = IMG_SavePNG(sheet, argv[1]);
    SDL_FreeSurface(sheet);
    if (ttf) TTF_Quit();
    if (ok != 0) {
        std::fprintf(stderr, "sprite_sheet: cannot write %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    std::printf("sprite_sheet: %zu sprites in %s\n", names.size(), argv[1]);
    return 0;
}
