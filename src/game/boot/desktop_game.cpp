/*
 * Wires the window, renderer and client together and drives them one frame at a time. Each pass
 * feeds SDL events to the client, brings mouse capture and screen size up to date, advances the
 * client by the elapsed time, then draws and presents. The frame cap is a separate step that
 * relies on the start time frame() stored.
 */
#include "game/boot/desktop_game.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/app/window_clipboard.h"
#include "engine/app/window_display.h"
#include "engine/app/window_events.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/interface_system.h"
#include "game/boot/game.h"

namespace hb {

DesktopGame::DesktopGame(const DesktopGameOptions& options) {
    WindowOptions wo;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hiddenWindow;
    wo.width = options.width;
    wo.height = options.height;
    window_ = std::make_unique<Window>(wo);
    renderer_ = std::make_unique<Renderer>(*window_);
    client_ = std::make_unique<Client>(options.client, clock_,
                                       std::make_unique<WindowDisplay>(*window_, *renderer_),
                                       std::make_unique<WindowClipboard>(), [](Client& c) {
                                           installGame(c);
                                           installOnline(c);
                                       });
    // Nothing of the game asks the interface what it shows; only tools do.
    client_->interface().setToolRecords(false);
    startGame(*client_);
    // On a desktop a window that loses focus keeps playing; only the system's background events pause.
    SDL_StartTextInput();
    // Taken after the first scene has loaded, so the loading time does not count in the first
    // frame's step.
    last_ = clock_.now();
}

DesktopGame::~DesktopGame() {
    // The client goes first because its display holds references to the window and renderer; the
    // renderer in turn was built on the window.
    client_.reset();
    renderer_.reset();
    window_.reset();
}

bool DesktopGame::running() {
    return !client_->world().quitRequested();
}

void DesktopGame::frame() {
    World& world = client_->world();
    SDL_Event e;
    float scale = 1;
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
        int pw = window_->drawableSize().x;
        // Ratio of drawable pixels to window units, handed to translateEvent: a window 1280 wide
        // with 2560 pixels gives 2. It stays 1 if the width reads zero.
        if (w > 0) scale = static_cast<float>(pw) / static_cast<float>(w);
    }
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) world.quit();
        if (e.type == SDL_APP_WILLENTERBACKGROUND) world.setPaused(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) world.setPaused(false);
        if (auto in = translateEvent(e, scale)) client_->handle(*in);
    }
    bool captured = client_->interface().input().mouseCaptured();
    // SDL is called only when the wanted mode differs from the current one.
    if (SDL_GetRelativeMouseMode() != (captured ? SDL_TRUE : SDL_FALSE))
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);

    auto drawable = window_->drawableSize();
    client_->interface().input().setScreenSize(
        {static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
    double now = clock_.now();
    frameStart_ = now;
    client_->frame(now - last_);
    last_ = now;
    renderer_->render(world, &client_->interface().drawList());
    window_->present();
}

void DesktopGame::waitForFrameCap() {
    int fps = client_->world().service<Display>().targetFrameRate();
    if (fps <= 0) return;
    // Call after frame(), since the wait counts from frameStart_. At 60 fps a frame has about 16.7
    // ms; if 10 ms are used, it sleeps about 6.7 ms. A late frame does not sleep, and a rate of
    // zero or less means no cap.
    double wait = 1.0 / fps - (clock_.now() - frameStart_);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace hb
