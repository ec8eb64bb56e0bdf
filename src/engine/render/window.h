// The game's window and its OpenGL ES 3.0 context. Windowed by default; full screen on request;
// hidden for tests and tools (with SDL_VIDEODRIVER=offscreen it needs no display at all).
//
// The render resolution may be smaller than the drawable: the renderer draws the world at that size
// and scales it up, while the interface is drawn at the full drawable size.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace hb {

// The window or its context could not be made; the text is one line a player can act on.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Hubbub";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // tests and tools: draw without showing anything
    bool vsync = true;
    bool resizable = true;
};

class Window {
  public:
    // Throws WindowError.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels that can be drawn (larger than the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    // What the world is drawn at; the drawable size unless set smaller. (0, 0) follows the drawable.
    void setRenderResolution(glm::ivec2 size) { renderResolution_ = size; }
    glm::ivec2 renderResolution() const;

    bool fullscreen() const { return fullscreen_; }
    void setVsync(bool on);
    // Shows the frame that has been drawn.
    void present();
    void makeCurrent();

    SDL_Window* sdlWindow() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    glm::ivec2 renderResolution_{0, 0};
};

}  // namespace hb
