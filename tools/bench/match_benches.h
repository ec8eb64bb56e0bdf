// Benches of the game client: a drawn ten-player match, and the way from launch to the menu and
// into a map.
#pragma once

#include <string>

#include "engine/render/window.h"

namespace hb {

struct FrameBenchOptions {
    std::string dataRoot;
    std::string map = "Village";  // the deathmatch map that draws the most (see docs/performance.md)
    int players = 10;
    double warmupSeconds = 3;
    double seconds = 10;  // of the match's time, each frame a 60th of a second
    int width = 1280, height = 720;
};

// Prints "fps", "rss_mb", "logic_ms" and what the frames drew; returns the exit code.
int runFrameBench(const FrameBenchOptions& options);

struct StartBenchOptions {
    std::string dataRoot;
    std::string map = "Village";
    int width = 1280, height = 720;
};

// Prints "menu_s" and "map_s"; returns the exit code.
int runStartBench(const StartBenchOptions& options);

// Software drawing on four cores with no display, as the benches' figures are taken; set before
// the window system starts.
void useSoftwareDrawing();

// The benches' window: hidden, of a fixed size, never waiting for the display's refresh.
WindowOptions benchWindow(int width, int height);

}  // namespace hb
