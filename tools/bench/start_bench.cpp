// From launch to the first drawn frame of the menu, through the program's own start (the window,
// the renderer, the client and its first scenes, as main() makes them); then the time a map takes
// to load from the menu, once a room has been made: from the frame that starts reading it to its
// first frame drawn, leaving out the short wait before the load and the loading screen's time.
#include <GLES3/gl3.h>
#include <time.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/match_benches.h"
#include "engine/app/window_display.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/key_value_store.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/interface_system.h"
#include "game/boot/desktop_game.h"
#include "game/menu/intro.h"
#include "playtest/playtest.h"
#include "playtest/script.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds since this process was started, by the system's own record of its start.
double secondsSinceLaunch() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it are plain.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

}  // namespace

int runStartBench(const StartBenchOptions& options) {
    useSoftwareDrawing();
    fs::path scratch = fs::temp_directory_path() / ("hubbub-bench-start-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // A returning player: the first-run intro was seen before.
    {
        Log log;
        log.setQuiet(true);
        SystemClock clock;
        KeyValueStore store(scratch.string(), log, clock);
        store.setBool(Intro::kShownKey, true);
    }

    double menuSeconds = -1;
    {
        DesktopGameOptions o;
        o.client.name = "hubbub";
        o.client.dataRoot = options.dataRoot;
        o.client.profileDir = scratch.string();
        o.hiddenWindow = true;
        o.width = options.width;
        o.height = options.height;
        DesktopGame game(o);
        World& world = game.client().world();
        for (int frames = 0; frames < 600 && game.running(); ++frames) {
            game.frame();
            glFinish();
            // A scene asked for is built at the start of the next frame, which then draws it.
            if (world.activeScene().name() == "Launcher") {
                menuSeconds = secondsSinceLaunch();
                break;
            }
        }
    }
    if (menuSeconds < 0) {
        std::fprintf(stderr, "hubbub-bench: the menu did not come up\n");
        return 1;
    }

    // The map: one client on the in-process services, drawn as the program draws it.
    Window window(benchWindow(options.width, options.height));
    Renderer renderer(window);
    bool drawing = false, loading = false;
    double loadStart = 0, mapSeconds = -1;
    playtest::Options po;
    po.dataRoot = options.dataRoot;
    po.width = options.width;
    po.height = options.height;
    po.makeDisplay = [&](const std::string&) { return std::make_unique<WindowDisplay>(window, renderer); };
    po.beforeFrame = [&](const std::string&, Client& client) {
        World& world = client.world();
        if (drawing && !loading && mapSeconds < 0 && world.sceneLoadPending()) {
            loading = true;
            loadStart = wallSeconds();
        }
    };
    po.afterFrame = [&](const std::string&, Client& client) {
        if (!drawing) return;
        World& world = client.world();
        renderer.render(world, &client.interface().drawList());
        window.present();
        glFinish();
        if (loading && world.activeScene().name() == options.map && !world.sceneLoadPending()) {
            mapSeconds = wallSeconds() - loadStart;
            loading = false;
        }
    };
    playtest::Runner runner(po);
    auto run = [&](const std::string& text, const char* what) {
        auto failure = runner.run(playtest::parseScript(text, what));
        if (failure) std::fprintf(stderr, "hubbub-bench: %s: %s\n", what, failure->what.c_str());
        return !failure;
    };
    if (!run("player login\n", "logging in")) return 1;
    drawing = true;
    if (!run("player host DeathMatch " + options.map + "\n", "making a room")) return 1;
    fs::remove_all(scratch);
    if (mapSeconds < 0) {
        std::fprintf(stderr, "hubbub-bench: the map did not load\n");
        return 1;
    }
    std::printf("menu_s: %.3f\n", menuSeconds);
    std::printf("map: %s\n", options.map.c_str());
    std::printf("map_s: %.3f\n", mapSeconds);
    return 0;
}

}  // namespace hb
