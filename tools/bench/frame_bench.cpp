// A ten-player deathmatch played by the real clients on the real services in one process, as the
// playtest tool plays it. The first client draws every frame into a hidden 1280x720 window with the
// heads-up display, finishing each frame before the next; the other nine play without drawing. All
// of them run about and fire the whole time.
#include <GLES3/gl3.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench/match_benches.h"
#include "engine/app/window_display.h"
#include "engine/input/input_controls.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/interface_system.h"
#include "game/match/room_multiplayer_menu.h"
#include "playtest/playtest.h"
#include "playtest/script.h"

// Under `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no` only the drawing
// client's frames of the measured run are profiled.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace hb {

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The processor time of this thread: what a frame cost, whatever else the machine runs meanwhile.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i =
        std::min(v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))));
    return v[i];
}

std::string playerName(int i) {
    return "player" + std::to_string(i);
}

}  // namespace

void useSoftwareDrawing() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "4", 1);
}

WindowOptions benchWindow(int width, int height) {
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    return wo;
}

int runFrameBench(const FrameBenchOptions& options) {
    double baseMb = residentMegabytes();
    useSoftwareDrawing();
    Window window(benchWindow(options.width, options.height));
    Renderer renderer(window);

    const std::string drawer = playerName(0);
    bool measuring = false, moving = false;
    double frameStart = 0, frameCpuStart = 0, clock = 0;
    std::vector<double> logicMs, frameMs, logicCpuMs;
    double triangles = 0, drawCalls = 0, objectsDrawn = 0;

    playtest::Options po;
    po.dataRoot = options.dataRoot;
    po.width = options.width;
    po.height = options.height;
    po.makeDisplay = [&](const std::string& name) -> std::unique_ptr<Display> {
        if (name != drawer) return nullptr;
        return std::make_unique<WindowDisplay>(window, renderer);
    };
    po.beforeFrame = [&](const std::string& name, Client& client) {
        if (moving) {
            // Each player runs in its own circle, turns and keeps firing.
            int i = std::atoi(name.c_str() + 6);
            auto& controls = client.interface().controls();
            double phase = clock * 0.7 + i * 0.9;
            if (name == drawer) clock += playtest::Runner::kFrameSeconds;
            controls.forceAxis(controls::kJoystick,
                               {static_cast<float>(std::sin(phase)), static_cast<float>(std::cos(phase))});
            controls.forceAxis(controls::kTouchpad, {0.35f, static_cast<float>(0.1 * std::sin(phase * 0.5))});
            controls.force(controls::kFire, true);
        }
        if (name == drawer) {
            if (measuring) CALLGRIND_TOGGLE_COLLECT;
            frameStart = wallSeconds();
            frameCpuStart = threadCpuSeconds();
        }
    };
    po.afterFrame = [&](const std::string& name, Client& client) {
        if (name != drawer || !measuring) return;
        double logicDone = wallSeconds();
        CALLGRIND_TOGGLE_COLLECT;
        logicCpuMs.push_back((threadCpuSeconds() - frameCpuStart) * 1000);
        renderer.render(client.world(), &client.interface().drawList());
        window.present();
        glFinish();
        double done = wallSeconds();
        logicMs.push_back((logicDone - frameStart) * 1000);
        frameMs.push_back((done - frameStart) * 1000);
        const RenderStats& stats = renderer.stats();
        triangles += stats.triangles;
        drawCalls += stats.drawCalls;
        objectsDrawn += stats.objectsDrawn;
    };
    playtest::Runner runner(po);

    // The nine others make and fill the room first; the drawing client comes last, so that what the
    // process holds beyond them is its own.
    const std::string host = playerName(1);
    std::string setup;
    for (int i = 1; i < options.players; ++i) setup += playerName(i) + " login\n";
    setup += host + " host DeathMatch " + options.map + "\n";
    for (int i = 2; i < options.players; ++i) setup += playerName(i) + " join " + host + "\n";
    setup += host + " expect state = PlayRound 60\n";
    auto run = [&](const std::string& text, const char* what) {
        auto failure = runner.run(playtest::parseScript(text, what));
        if (failure) std::fprintf(stderr, "hubbub-bench: %s: %s\n", what, failure->what.c_str());
        return !failure;
    };
    if (!run(setup, "setting up the match")) return 1;
    // What the others hold, with the memory that they freed handed back to the system.
    malloc_trim(0);
    double othersMb = residentMegabytes();
    // A late joiner is offered the fight and takes it.
    std::string drawerJoins = drawer + " login\n" + drawer + " join " + host + "\n" + drawer +
                              " see \"Join in?\" 10\nwait 3\n" + drawer + " tap JoinTeamByButton\n" + drawer +
                              " expect players = " + std::to_string(options.players) + " 10\n";
    if (!run(drawerJoins, "joining the drawing client")) return 1;

    // From here on the drawing client runs as the program runs it: without the notes that only the
    // tool's questions read.
    if (Client* c = runner.client(drawer)) c->interface().setToolRecords(false);
    moving = true;
    char wait[64];
    std::snprintf(wait, sizeof wait, "wait %.3f\n", options.warmupSeconds);
    CALLGRIND_START_INSTRUMENTATION;
    measuring = true;
    if (!run(wait, "warming up")) return 1;
    logicMs.clear();
    logicCpuMs.clear();
    frameMs.clear();
    triangles = drawCalls = objectsDrawn = 0;
    std::snprintf(wait, sizeof wait, "wait %.3f\n", options.seconds);
    if (!run(wait, "playing")) return 1;

    double total = 0, logic = 0;
    for (double ms : frameMs) total += ms;
    for (double ms : logicMs) logic += ms;
    size_t n = std::max<size_t>(1, frameMs.size());
    int alive = 0;
    if (Client* c = runner.client(drawer))
        if (auto* menu = RoomMultiplayerMenu::instance(c->world())) alive = menu->Player ? 1 : 0;
    std::printf("map: %s\n", options.map.c_str());
    std::printf("frames: %zu\n", frameMs.size());
    std::printf("fps: %.1f\n", 1000.0 * static_cast<double>(frameMs.size()) / std::max(total, 1e-9));
    std::printf("frame_ms_p50: %.2f\n", percentile(frameMs, 0.5));
    std::printf("frame_ms_p95: %.2f\n", percentile(frameMs, 0.95));
    std::printf("logic_ms: %.3f\n", logic / static_cast<double>(n));
    std::printf("logic_ms_p95: %.3f\n", percentile(logicMs, 0.95));
    double logicCpu = 0;
    for (double ms : logicCpuMs) logicCpu += ms;
    std::printf("logic_cpu_ms: %.3f\n", logicCpu / static_cast<double>(n));
    // The drawing client's share: what the process held before any client started (the program and
    // its libraries, which its own process would hold too) and all that the process grew by after the
    // others were settled (so the others' growth meanwhile is counted against it).
    double processMb = residentMegabytes();
    std::printf("rss_mb: %.1f\n", baseMb + processMb - othersMb);
    std::printf("process_rss_mb: %.1f\n", processMb);
    std::printf("rss_program_mb: %.1f\n", baseMb);
    std::printf("rss_others_mb: %.1f\n", othersMb);
    // Means over the measured frames.
    std::printf("triangles: %.0f\n", triangles / static_cast<double>(n));
    std::printf("draw_calls: %.1f\n", drawCalls / static_cast<double>(n));
    std::printf("objects_drawn: %.1f\n", objectsDrawn / static_cast<double>(n));
    std::printf("drawer_spawned: %d\n", alive);
    return 0;
}

}  // namespace hb
