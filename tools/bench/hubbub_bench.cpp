// Benches of the project, one mode each: `hubbub-bench backend`, `hubbub-bench rooms`.
#include <CLI/CLI.hpp>

#include "backend_bench.h"
#include "rooms_bench.h"

int main(int argc, char** argv) {
    CLI::App app{"Hubbub benches"};
    app.require_subcommand(1);
    hb::BackendBenchOptions backend;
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
    roomsMode->add_option("--reliable-wait", rooms.reliableWaitSeconds,
                          "seconds a reliable message may wait for its room's send (default: the service's)");
    CLI11_PARSE(app, argc, argv);
    if (mode->parsed()) return hb::runBackendBench(backend);
    if (roomsMode->parsed()) return hb::runRoomsBench(rooms);
    return 0;
}
