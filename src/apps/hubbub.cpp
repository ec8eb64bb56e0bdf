// The game: a window, the renderer and one client, driven by the system clock.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "engine/core/data_error.h"
#include "engine/render/window.h"
#include "game/boot/desktop_game.h"

namespace fs = std::filesystem;

namespace {

// The data folder beside the build, or the one given.
std::string findData(const std::string& given, const char* argv0) {
    // A given folder comes back unchecked, so a mistyped --data is never swapped for one of the
    // folders searched below.
    if (!given.empty()) return given;
    // weakly_canonical follows symbolic links, so the search starts beside the real program, and
    // it accepts an argv0 that names no existing file.
    fs::path exe = fs::weakly_canonical(fs::path(argv0)).parent_path();
    // The first candidate that holds a `scenes` folder wins. For /g/build/hubbub that means
    // /g/build/data, then /g/data, then data under the working directory.
    for (const fs::path& p : {exe / "data", exe.parent_path() / "data", fs::path("data")})
        if (fs::is_directory(p / "scenes")) return p.string();
    return "data";
}

std::string defaultProfile() {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An XDG_DATA_HOME that is set but empty counts as unset. With HOME=/home/u the profile is
    // then /home/u/.local/share/hubbub; without HOME it starts from the working directory.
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
    // The macro returns from main itself on --help or a bad option, so no window is opened then.
    CLI11_PARSE(cli, argc, argv);

    hb::DesktopGameOptions options;
    options.fullscreen = fullscreen;
    options.client.name = "hubbub";
    options.client.dataRoot = findData(data, argv[0]);
    options.client.profileDir = profile.empty() ? defaultProfile() : profile;
    options.client.server = server;

    try {
        // Built inside the try, so that errors from starting up and from running frames reach the
        // same handlers.
        hb::DesktopGame game(options);
        while (game.running()) {
            game.frame();
            game.waitForFrameCap();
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
