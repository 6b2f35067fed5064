/*
 * Copies text to and from the system clipboard; a failed write is only logged.
 */
#include "frontend/sdl_clipboard.h"

#include <SDL.h>

#include "platform/core/debug.h"

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Debug::LogWarning(std::string("Cannot set the clipboard: ") + SDL_GetError());
}

std::string SdlClipboard::GetText() const {
    // SDL allocates this text, so it is copied out and then freed here.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}
