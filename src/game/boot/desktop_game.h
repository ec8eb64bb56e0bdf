// The game as the desktop program runs it: its window, the renderer and one client over the network,
// on the system clock. The program's main() and the start bench both go through it, so the bench
// times the path that players take.
//
//     DesktopGame game(options);
//     while (game.running()) { game.frame(); game.waitForFrameCap(); }
#pragma once

#include <memory>

#include "engine/app/client.h"
#include "engine/core/clock.h"

namespace hb {

class Window;
class Renderer;

struct DesktopGameOptions {
    ClientOptions client;
    bool fullscreen = false;
    bool hiddenWindow = false;  // tools: draw without showing anything
    int width = 1280, height = 720;
};

class DesktopGame {
  public:
    // Opens the window, builds the client and loads the first scene. Throws WindowError or DataError.
    explicit DesktopGame(const DesktopGameOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    bool running();
    // One pass of the loop: the window's events, a frame of the client, the drawing, the present.
    void frame();
    // Sleeps what is left of the frame under the player's frame-rate cap.
    void waitForFrameCap();

    Client& client() { return *client_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

  private:
    SystemClock clock_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Client> client_;
    double last_ = 0, frameStart_ = 0;
};

}  // namespace hb
