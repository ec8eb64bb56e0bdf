// The game: a window, the renderer and one client, driven by the system clock.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/app/client.h"
#include "engine/app/window_clipboard.h"
#include "engine/app/window_display.h"
#include "engine/app/window_events.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/interface_system.h"
#include "game/boot/game.h"

namespace fs = std::filesystem;

namespace {

// The data folder beside the build, or the one given.
std::string findData(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    fs::path exe = fs::weakly_canonical(fs::path(argv0)).parent_path();
    for (const fs::path& p : {exe / "data", exe.parent_path() / "data", fs::path("data")})
        if (fs::is_directory(p / "scenes")) return p.string();
    return "data";
}

std::string defaultProfile() {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "hubbub").string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Hubbub"};
    bool fullscreen = false;
    std::string profile, data;
    cli.add_flag("--fullscreen", fullscreen, "fill the screen");
    cli.add_option("--profile", profile, "the folder that keeps settings and saved data");
    cli.add_option("--data", data, "the game's data folder");
    std::string server;
    cli.add_option("--server", server,
                   "the game server to play on: HOST:PORT[#FINGERPRINT] (./play server prints it)");
    CLI11_PARSE(cli, argc, argv);

    hb::ClientOptions options;
    options.name = "hubbub";
    options.dataRoot = findData(data, argv[0]);
    options.profileDir = profile.empty() ? defaultProfile() : profile;
    options.server = server;

    try {
        hb::WindowOptions wo;
        wo.fullscreen = fullscreen;
        hb::Window window(wo);
        hb::Renderer renderer(window);
        hb::SystemClock clock;
        hb::Client client(options, clock, std::make_unique<hb::WindowDisplay>(window, renderer),
                          std::make_unique<hb::WindowClipboard>(), [](hb::Client& c) {
                              hb::installGame(c);
                              hb::installOnline(c);
                          });
        hb::World& world = client.world();
        hb::startGame(client);

        // On a desktop a window that loses focus keeps playing; only the system's background events pause.
        SDL_StartTextInput();
        double last = clock.now();
        while (!world.quitRequested()) {
            SDL_Event e;
            float scale = 1;
            {
                int w = 0, pw = 0, h = 0;
                SDL_GetWindowSize(window.sdlWindow(), &w, &h);
                pw = window.drawableSize().x;
                if (w > 0) scale = static_cast<float>(pw) / static_cast<float>(w);
            }
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) world.quit();
                if (e.type == SDL_APP_WILLENTERBACKGROUND) world.setPaused(true);
                if (e.type == SDL_APP_DIDENTERFOREGROUND) world.setPaused(false);
                if (auto in = hb::translateEvent(e, scale)) client.handle(*in);
            }
            bool captured = client.interface().input().mouseCaptured();
            if (SDL_GetRelativeMouseMode() != (captured ? SDL_TRUE : SDL_FALSE))
                SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);

            auto drawable = window.drawableSize();
            client.interface().input().setScreenSize(
                {static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
            double now = clock.now();
            client.frame(now - last);
            last = now;
            renderer.render(world, &client.interface().drawList());
            window.present();

            int fps = world.service<hb::Display>().targetFrameRate();
            if (fps > 0) {
                double wait = 1.0 / fps - (clock.now() - now);
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
    } catch (const hb::WindowError& e) {
        std::fprintf(stderr, "hubbub: %s\n", e.what());
        return 1;
    } catch (const hb::DataError& e) {
        std::fprintf(stderr, "hubbub: a data file is faulty: %s\n", e.what());
        return 1;
    }
    return 0;
}
