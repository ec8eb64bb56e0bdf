/*
 * Passes the player's display settings on to the window and the renderer, and answers questions
 * about them from the same two objects. Both are held by reference and must outlive this one. Only
 * the quality names and the frame-rate cap are stored here.
 */
#include "engine/app/window_display.h"

#include <SDL.h>

#include <clocale>
#include <cstdlib>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace hb {

WindowDisplay::WindowDisplay(Window& window, Renderer& renderer) : window_(window), renderer_(renderer) {
    // Filled in level order, so an index into the names is the level that setQualityLevel takes.
    for (int i = 0; i < Renderer::qualityLevelCount(); ++i)
        names_.emplace_back(Renderer::qualityLevelName(i));
}

void WindowDisplay::setVerticalSync(bool on) {
    window_.setVsync(on);
}

void WindowDisplay::setResolution(int width, int height, bool) {
    // What is drawn follows the setting; the desktop window keeps its size (and --fullscreen its mode).
    ScreenSize native = nativeSize();
    // Both sides must reach the native size for {0, 0} to be passed. On a 1920x1080 window,
    // 2560x1440 gives {0, 0}, while 1920x720 is passed on as it stands.
    if (width >= native.width && height >= native.height) {
        window_.setRenderResolution({0, 0});
    } else {
        window_.setRenderResolution({width, height});
    }
}

ScreenSize WindowDisplay::resolution() const {
    auto size = window_.renderResolution();
    return {size.x, size.y};
}

ScreenSize WindowDisplay::nativeSize() const {
    auto size = window_.drawableSize();
    return {size.x, size.y};
}

void WindowDisplay::setQualityLevel(int level, bool) {
    renderer_.setQualityLevel(level);
}

int WindowDisplay::qualityLevel() const {
    return renderer_.qualityLevel();
}

std::string WindowDisplay::systemLanguage() const {
    // The first preferred locale of the desktop, as a two-letter code.
    std::string language = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null, so an empty list keeps "en". The
        // text is copied before the list is freed, as it belongs to that block.
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
    return language;
}

void WindowDisplay::setSleepTimeout(int seconds) {
    // The system offers only on or off here: each value other than kNeverSleep lets the screen
    // saver run, whatever its number of seconds.
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

std::shared_ptr<const Image> WindowDisplay::drawPicture(World& world, Camera& camera, int width, int height) {
    return std::make_shared<Image>(renderer_.renderToImage(world, camera, {width, height}, true));
}

}  // namespace hb
