// Bench of the room service: rooms of ten on real sockets over 127.0.0.1, the service on one
// thread and the clients on others, each player sending its state 20 times a second and a timed
// reliable call now and then.
#pragma once

namespace hb {

struct RoomsBenchOptions {
    int players = 2000;
    int roomSize = 10;
    double seconds = 10;  // measured, after the warm-up
    double warmupSeconds = 2;
    double callsPerSecond = 2;  // timed reliable calls per player
    double drainSeconds = 20;   // after the run, the longest wait for calls still on their way
    int clientThreads = 3;
    double reliableWaitSeconds = -1;  // the service's longest wait for a reliable message; <0: its own
};

// Prints "players: N", "cpu_us_per_player_s: N", "p99_ms: N" and "lost: N"; returns the exit code.
int runRoomsBench(const RoomsBenchOptions& options);

}  // namespace hb
