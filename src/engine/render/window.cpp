#include "engine/render/window.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>

namespace hb {

namespace {

// Frames allocate and free many buffers; keeping freed memory instead of handing it back to the
// system each frame nearly halved the frame time in trials.
constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;

std::string sdlError() {
    std::string e = SDL_GetError();
    std::replace(e.begin(), e.end(), '\n', ' ');
    return e;
}

}  // namespace

Window::Window(const WindowOptions& options) : fullscreen_(options.fullscreen) {
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);

    // A shown window needs a desktop. Without one the window system would fall back to drawing off
    // screen, which a player would take for a hang; only hidden windows (tests, tools) may do that.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    bool offscreenAsked = chosen && *chosen;
    if (!options.hidden && !offscreenAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw WindowError("no display: set DISPLAY or run under a desktop");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError("no display: set DISPLAY or run under a desktop (" + sdlError() + ")");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display: set DISPLAY or run under a desktop (" + sdlError() + ")");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = sdlError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no OpenGL ES 3.0 drawing on this display (" + why + ")");
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVsync(options.vsync && !options.hidden);
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::renderResolution() const {
    glm::ivec2 d = drawableSize();
    if (renderResolution_.x <= 0 || renderResolution_.y <= 0) return d;
    return glm::min(renderResolution_, d);
}

void Window::setVsync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

}  // namespace hb
