/*
 * Copies text to and from the SDL clipboard; a null from SDL reads as empty text, and SDL's own
 * string is freed once copied.
 */
#include "engine/app/window_clipboard.h"

#include <SDL.h>

namespace hb {

std::string WindowClipboard::text() const {
    char* raw = SDL_GetClipboardText();
    std::string out = raw ? raw : "";
    SDL_free(raw);
    return out;
}

void WindowClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace hb
