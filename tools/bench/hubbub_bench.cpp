// Benches of the project, one mode each: `hubbub-bench backend`, `rooms`, `frame`, `start`.
#include <CLI/CLI.hpp>

#include "backend_bench.h"
#include "match_benches.h"
#include "rooms_bench.h"

// Each mode binds its options to a struct that already holds the defaults. Parsing overwrites only
// the fields whose options are given, and the chosen bench's return value becomes the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Hubbub benches"};
    app.require_subcommand(1);
    hb::BackendBenchOptions backend;
    // HB_SOURCE_DIR is fixed when the program is built, so the default folder does not depend on
    // the working directory. Where the source tree is not at that path, the folder options must be
    // given.
    backend.contentFolder = std::string(HB_SOURCE_DIR) + "/data/server";
    auto* mode = app.add_subcommand("backend", "durable purchases a second over HTTP");
    mode->add_option("--content", backend.contentFolder, "folder of the server's data files");
    mode->add_option("--clients", backend.clients, "client connections")->capture_default_str();
    mode->add_option("--seconds", backend.seconds, "length of the run")->capture_default_str();
    hb::RoomsBenchOptions rooms;
    auto* roomsMode = app.add_subcommand("rooms", "room service cost and latency over loopback sockets");
    roomsMode->add_option("--players", rooms.players, "players, in rooms of ten")->capture_default_str();
    roomsMode->add_option("--seconds", rooms.seconds, "length of the measured run")->capture_default_str();
    roomsMode->add_option("--threads", rooms.clientThreads, "client threads")->capture_default_str();
    // No default is captured for the help text here: the field starts at -1, which stands for the
    // service's own wait and is not a length of time.
    roomsMode->add_option("--reliable-wait", rooms.reliableWaitSeconds,
                          "seconds a reliable message may wait for its room's send (default: the service's)");
    hb::FrameBenchOptions frame;
    frame.dataRoot = std::string(HB_SOURCE_DIR) + "/data";
    auto* frameMode =
        app.add_subcommand("frame", "a drawn ten-player deathmatch: frames a second, memory, logic");
    frameMode->add_option("--map", frame.map, "the map")->capture_default_str();
    frameMode->add_option("--players", frame.players, "players in the match")->capture_default_str();
    frameMode->add_option("--seconds", frame.seconds, "match time measured")->capture_default_str();
    frameMode->add_option("--data", frame.dataRoot, "the game's data folder");
    hb::StartBenchOptions start;
    // Copied before the command line is parsed, so a --data given to the frame mode does not reach
    // this one.
    start.dataRoot = frame.dataRoot;
    auto* startMode = app.add_subcommand("start", "launch to the menu, and loading a map");
    startMode->add_option("--map", start.map, "the map")->capture_default_str();
    startMode->add_option("--data", start.dataRoot, "the game's data folder");
    // On a parse error, a missing mode or --help, this macro returns from main with CLI11's exit
    // code, so no bench starts.
    CLI11_PARSE(app, argc, argv);
    if (frameMode->parsed()) return hb::runFrameBench(frame);
    if (startMode->parsed()) return hb::runStartBench(start);
    if (mode->parsed()) return hb::runBackendBench(backend);
    if (roomsMode->parsed()) return hb::runRoomsBench(rooms);
    return 0;
}
