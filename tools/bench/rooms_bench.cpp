/*
 * Measures the processor time a room server spends per player and the delay of reliable calls,
 * with server and clients in one process. The main thread moves a shared atomic phase forward;
 * client threads read it to decide what their players do, and the server thread to decide when to
 * measure. Connecting, creating and joining wait until every client thread reports; the later
 * phases last a set time or, for the drain, until the calls owed have arrived or a limit passes.
 * Results gather in unlocked variables with one writing thread each, so they are read only after
 * the threads are joined.
 */
#include "rooms_bench.h"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "online/rooms/room_client.h"
#include "protocol/room/enet_host.h"
#include "server/rooms/room_server.h"

namespace hb {

namespace {

// Takes the ticket itself as the verified identity, so no account service has to run and no ticket
// is refused.
struct BenchSessions final : rooms::SessionVerifier {
    std::optional<std::string> verify(std::string_view ticket) override { return std::string(ticket); }
};

// User and system time of the calling thread, seconds.
std::pair<double, double> threadUserSystem() {
    // RUSAGE_THREAD counts the calling thread alone, so the server thread must take both readings
    // itself; from another thread the difference would mean nothing.
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(u.ru_utime), seconds(u.ru_stime)};
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Replaces the sink with one that drops its messages, so they neither mix with the printed figures
// nor cost output time during the run.
void quiet(Log& log) {
    log.setSink([](LogLevel, std::string_view) {});
}

// The order matters: the server thread compares phases with >=, so a new phase must go where it
// belongs in time.
enum class Phase : int { Connect, Create, Join, Objects, Run, Drain, Stop };

// One simulated player, used by one client thread until that thread is joined. Members are
// destroyed in reverse order, so the subscriptions go first and the client goes before the log and
// host it was built with.
struct Player {
    int index = 0;
    std::unique_ptr<room::Host> host;
    Log log;
    std::unique_ptr<online::RoomClient> client;
    // Zero means that no object has been made yet; state is sent only once this is set.
    int view = 0;
    int sent = 0;                     // timed calls sent during the run
    std::map<int, int> receivedFrom;  // timed calls received, by the sender's index
    // Zero means that the first call has not been scheduled yet.
    double nextCall = 0;
    std::vector<Subscription> subs;
};

}  // namespace

int runRoomsBench(const RoomsBenchOptions& options) {
    // Rounds down to whole rooms but keeps at least one: with rooms of 10, 2005 players become
    // 2000 and 7 become 10. The loss count relies on full rooms.
    const int players = std::max(options.roomSize, options.players / options.roomSize * options.roomSize);
    SystemClock clock;
    // Port 0 lets the system pick a free port, which is read back below for the clients' address.
    auto serverHost = room::EnetHost::listen("127.0.0.1", 0);
    if (!serverHost) {
        std::fprintf(stderr, "hubbub-bench: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::string address = "127.0.0.1:" + std::to_string(serverHost->port());
    SeededRandomBytes serverRandom(1);
    BenchSessions sessions;
    Log serverLog;
    quiet(serverLog);
    rooms::RoomServerConfig config;
    config.maxRooms = static_cast<size_t>(players / options.roomSize) + 10;
    if (options.reliableWaitSeconds >= 0) config.maxReliableWaitSeconds = options.reliableWaitSeconds;
    rooms::RoomServer server(*serverHost, clock, serverRandom, sessions,
                             room::KeyPair::generate(serverRandom), serverLog, config);

    std::atomic<int> phase{static_cast<int>(Phase::Connect)};
    // When each room was made, by the bench's clock, so a call's stamp (the sender's reading of its
    // room's time) can be set against the moment it was sent; read by the clients once roomsKnown is set.
    std::vector<double> roomMadeAt(static_cast<size_t>(players / options.roomSize));
    std::atomic<bool> roomsKnown{false};
    std::atomic<bool> serverDone{false};
    double serverCpu = 0, measuredSeconds = 0;
    uint64_t datagramsIn = 0, datagramsOut = 0;
    double serverPasses = 0;
    std::pair<double, double> serverUserSystem{};
    // Until it is joined, this thread alone polls, services and queries the server. It captures
    // locals by reference, so the join must come before the function returns.
    std::thread serverThread([&] {
        pthread_setname_np(pthread_self(), "room-service");  // so a profiler can pick it out
        double cpuAtStart = 0, wallAtStart = 0;
        uint64_t inAtStart = 0, outAtStart = 0;
        bool measuring = false;
        while (!serverDone) {
            server.poll(0.001);
            server.service();
            int p = phase.load();
            // The counters only grow, so the first pass that sees Run stores their values and the
            // first pass that sees Drain or later subtracts them. Set-up, warm-up and drain thus
            // stay out of the server's cost.
            if (!measuring && p == static_cast<int>(Phase::Run)) {
                measuring = true;
                cpuAtStart = threadCpuSeconds();
                serverUserSystem = threadUserSystem();
                wallAtStart = clock.now();
                inAtStart = serverHost->datagramsReceived();
                outAtStart = serverHost->datagramsSent();
            } else if (measuring && p >= static_cast<int>(Phase::Drain)) {
                measuring = false;
                serverCpu = threadCpuSeconds() - cpuAtStart;
                auto [user, system] = threadUserSystem();
                serverUserSystem = {user - serverUserSystem.first, system - serverUserSystem.second};
                measuredSeconds = clock.now() - wallAtStart;
                datagramsIn = serverHost->datagramsReceived() - inAtStart;
                datagramsOut = serverHost->datagramsSent() - outAtStart;
            }
            if (measuring) ++serverPasses;
            if (!roomsKnown.load() && p >= static_cast<int>(Phase::Objects)) {
                // A room's age taken from the present gives its birth on the bench's clock: at
                // 50.0 s, a room whose time reads 12.5 s was made at 37.5 s.
                for (size_t r = 0; r < roomMadeAt.size(); ++r)
                    roomMadeAt[r] = clock.now() - server.roomTime("bench", "r" + std::to_string(r));
                // Set only after the whole vector is filled: the atomic store publishes those
                // plain doubles to clients that load the flag first.
                roomsKnown.store(true);
            }
        }
    });

    int threads = std::max(1, options.clientThreads);
    std::vector<std::vector<std::unique_ptr<Player>>> groups(static_cast<size_t>(threads));
    for (int i = 0; i < players; ++i) {
        auto p = std::make_unique<Player>();
        p->index = i;
        p->host = room::EnetHost::client();
        quiet(p->log);
        // Players are dealt out in turn, so with several threads the members of a room sit on
        // different ones. Holding them by pointer keeps each Player's address fixed for the
        // callback that captures it.
        groups[static_cast<size_t>(i % threads)].push_back(std::move(p));
    }
    // One list per client thread, sized before the threads start, so each appends to its own
    // without a lock.
    std::vector<std::vector<float>> latencies(static_cast<size_t>(threads));
    // How far each call's stamp is from the moment it was sent: the error of the sender's room clock.
    std::vector<std::vector<float>> stampErrors(static_cast<size_t>(threads));
    // Each client thread's longest and total time for one round over its players, during the run.
    std::vector<double> loopLongest(static_cast<size_t>(threads)), loopTotal(static_cast<size_t>(threads));
    std::vector<int> loopCount(static_cast<size_t>(threads));
    std::atomic<int> ready{0};
    // Timed calls owed to receivers and received, so the drain waits for late ones instead of
    // counting them lost.
    std::atomic<int64_t> owed{0}, received{0}, late{0};
    double start = clock.now();
    // Sender and receiver read the same clock from the same zero, so the difference of two
    // readings is the one-way delay. A float still resolves under 0.01 ms at 100,000 ms.
    auto nowMs = [&] { return static_cast<float>((clock.now() - start) * 1e3); };

    std::vector<std::thread> clientThreads;
    clientThreads.reserve(static_cast<size_t>(std::max(threads, 0)));
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and must outlive the thread.
        clientThreads.emplace_back([&, t] {
            SeededRandomBytes random(100 + static_cast<uint64_t>(t));
            auto& mine = groups[static_cast<size_t>(t)];
            auto& lat = latencies[static_cast<size_t>(t)];
            auto& stampError = stampErrors[static_cast<size_t>(t)];
            for (auto& p : mine) {
                online::RoomClientConfig c{address, "bench", "p" + std::to_string(p->index),
                                           "p" + std::to_string(p->index)};
                p->client = std::make_unique<online::RoomClient>(*p->host, clock, random, p->log, c);
                Player* raw = p.get();
                // Counts a timed call for its sender and records its delay. It appends to the
                // thread's lists without a lock, so it must run on the thread that services this
                // client.
                p->subs.push_back(p->client->onCall.subscribe([&, raw](const online::RoomCall& call) {
                    if (call.method != "t" || call.args.size() != 2) return;
                    const online::RoomPlayer* from = raw->client->player(call.sender);
                    if (!from || from->name.size() < 2) return;
                    // The sender's index is read back from its name: "p17" gives 17. The length
                    // test above makes sure that something follows the letter.
                    ++raw->receivedFrom[std::atoi(from->name.c_str() + 1)];
                    // Every timed call is sent during the run; one that arrives after it still counts.
                    lat.push_back(nowMs() - std::get<float>(call.args[1]));
                    if (roomsKnown.load()) {
                        // With the room made at 37.5 s, the bench started at 30 s and a stamp of
                        // 4.0 s, the stamp falls at 11,500 ms; a call sent at 11,498 ms gives an
                        // error of 2 ms. The sign is kept.
                        double madeAt = roomMadeAt[static_cast<size_t>(raw->index / options.roomSize)];
                        stampError.push_back(static_cast<float>((madeAt + call.timestamp - start) * 1e3) -
                                             std::get<float>(call.args[1]));
                    }
                    if (phase.load() != static_cast<int>(Phase::Run)) ++late;
                    ++received;
                }));
                p->client->connect();
            }
            int done = -1;
            while (phase.load() != static_cast<int>(Phase::Stop)) {
                // Read once a round, so that all players of the round and the report at its end
                // refer to the same phase.
                int ph = phase.load();
                double now = clock.now();
                double loopStart = now;
                bool all = true;
                for (auto& p : mine) {
                    auto& c = *p->client;
                    // The first index of each room creates it: with rooms of 10, player 30 makes
                    // "r3" and players 31 to 39 join it.
                    bool first = p->index % options.roomSize == 0;
                    std::string room = "r" + std::to_string(p->index / options.roomSize);
                    switch (static_cast<Phase>(ph)) {
                        case Phase::Connect:
                            all = all && c.connected();
                            break;
                        case Phase::Create:
                            // Asked only from the lobby and tested anew each round, so a client
                            // that is back in the lobby during this phase asks again.
                            if (first && c.connection() == online::RoomConnection::InLobby)
                                c.createRoom({.name = room, .maxPlayers = options.roomSize});
                            all = all && (!first || c.inRoom());
                            break;
                        case Phase::Join:
                            if (!first && c.connection() == online::RoomConnection::InLobby) c.joinRoom(room);
                            // Each member must itself see a full room, since a call to the others
                            // is later counted as owed to roomSize - 1 receivers.
                            all =
                                all && c.inRoom() && static_cast<int>(c.players().size()) == options.roomSize;
                            break;
                        case Phase::Objects:
                            if (!p->view) p->view = c.instantiate("bench", 0, Vec3(0), Quat(1, 0, 0, 0));
                            break;
                        case Phase::Run:
                            // Players do not all call in the same millisecond: each starts at a
                            // moment of its own within the first interval.
                            if (p->nextCall == 0)
                                p->nextCall = now + std::fmod(p->index * 0.6180339887498949, 1.0) /
                                                        options.callsPerSecond;
                            if (now >= p->nextCall) {
                                // Counted from now and not from the missed due time, so a slow
                                // round delays later calls instead of releasing a burst of them.
                                p->nextCall = now + 1 / options.callsPerSecond;
                                // The time is read at the call and not at the start of the round,
                                // so the delay leaves out the work done for earlier players.
                                c.call(p->view, "t", room::Target::Others,
                                       {room::Value(p->sent), room::Value(nowMs())});
                                ++p->sent;
                                owed += options.roomSize - 1;
                            }
                            // Running players also send their state, and the drain goes on sending
                            // it, so late calls still travel among the usual traffic.
                            [[fallthrough]];
                        default:
                            if (p->view) {
                                float x = static_cast<float>(std::fmod(now, 10.0));
                                c.updateObserved(
                                    p->view,
                                    {Vec3(x, 0, static_cast<float>(p->index)), Quat(1, 0, 0, 0), {}});
                            }
                            break;
                    }
                    // Runs in every phase, including while a player only waits for others, so that
                    // its connection keeps moving.
                    c.service();
                }
                if (ph == static_cast<int>(Phase::Run)) {
                    // Measured before the pause below, so it is the work of the round alone. A
                    // long round adds to the call delays, because arrivals wait for their client's
                    // turn.
                    double took = clock.now() - loopStart;
                    auto tt = static_cast<size_t>(t);
                    loopLongest[tt] = std::max(loopLongest[tt], took);
                    loopTotal[tt] += took;
                    ++loopCount[tt];
                }
                // Each thread reports a phase once; without this test one fast thread could raise
                // the count for all the others.
                if (all && done != ph) {
                    done = ph;
                    ++ready;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Done while the server thread still runs, since that is stopped only after the client
            // threads are joined.
            for (auto& p : mine) p->client->disconnect();
        });
    }

    auto waitAll = [&](Phase ph, double limitSeconds) {
        // Cleared before the phase changes: the other way round, a quick thread's report could be
        // wiped, and the wait would run to its limit.
        ready = 0;
        phase = static_cast<int>(ph);
        double end = clock.now() + limitSeconds;
        while (ready.load() < threads && clock.now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ready.load() >= threads;
    };
    // The first wait that fails skips the rest, so the message below prints the phase that
    // stalled. The bench still goes on to its figures, but reports 0 players and returns 1.
    bool ok = waitAll(Phase::Connect, 60) && waitAll(Phase::Create, 30) && waitAll(Phase::Join, 60);
    if (!ok) std::fprintf(stderr, "hubbub-bench: set-up did not finish (phase %d)\n", phase.load());
    phase = static_cast<int>(Phase::Objects);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.warmupSeconds));
    phase = static_cast<int>(Phase::Run);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    phase = static_cast<int>(Phase::Drain);
    // Reliable calls still on their way are late, not lost: wait for them, up to a limit.
    double drainEnd = clock.now() + options.drainSeconds;
    // A round begun during the run may still be sending and adding to the calls owed. The pause
    // lets it finish, so that the two counts do not match too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (received.load() < owed.load() && clock.now() < drainEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    phase = static_cast<int>(Phase::Stop);
    // Joining the threads makes their plain counters and lists readable here without locks.
    for (auto& t : clientThreads) t.join();
    serverDone = true;
    serverThread.join();

    // Every timed call must reach every other member of its room.
    std::vector<int> sentBy(static_cast<size_t>(players), 0);
    for (auto& g : groups)
        for (auto& p : g) sentBy[static_cast<size_t>(p->index)] = p->sent;
    int64_t lost = 0, delivered = 0;
    for (auto& g : groups) {
        for (auto& p : g) {
            // Player 37 in rooms of 10 gives 30, so the senders checked are 30 to 39 without 37.
            int base = p->index / options.roomSize * options.roomSize;
            for (int s = 0; s < options.roomSize; ++s) {
                int other = base + s;
                if (other == p->index) continue;
                int expected = sentBy[static_cast<size_t>(other)];
                // A sender that was never heard has no entry, and the lookup then yields zero.
                int got = p->receivedFrom[other];
                delivered += got;
                // Clamped for each sender, so extra arrivals from one cannot hide another's loss:
                // 21 of 20 and 18 of 20 make 2 lost.
                lost += std::max(0, expected - got);
            }
        }
    }
    std::vector<float> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // With 200 delays this takes index 198 of the sorted list. With none it gives -1, which cannot
    // be mistaken for a real delay.
    float p99 = all.empty() ? -1 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    float p50 = all.empty() ? -1 : all[all.size() / 2];
    auto percentiles = [](std::vector<std::vector<float>>& parts) {
        std::vector<float> v;
        for (auto& l : parts) v.insert(v.end(), l.begin(), l.end());
        std::sort(v.begin(), v.end());
        if (v.empty()) return std::pair<float, float>(-1, -1);
        return std::pair<float, float>(v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]);
    };
    // The errors are sorted with their sign, so stamps that lie far too early end up at the low
    // end and do not show in the p99.
    auto [stampP50, stampP99] = percentiles(stampErrors);
    const auto& st = server.stats();
    std::printf("players: %d\n", ok ? players : 0);
    // 4 s of processor time for 2000 players over 10 s gives 200 us. The floor on the time avoids
    // a division by zero when nothing was measured.
    std::printf("cpu_us_per_player_s: %.1f\n", serverCpu * 1e6 / (players * std::max(1e-9, measuredSeconds)));
    std::printf("p99_ms: %.2f\n", p99);
    std::printf("lost: %lld\n", static_cast<long long>(lost));
    std::printf(
        "detail: p50_ms %.2f, timed calls delivered %lld (%lld after the run), server packets in %llu out "
        "%llu, cut off %llu, measured %.1f s\n",
        p50, static_cast<long long>(delivered), static_cast<long long>(late.load()),
        static_cast<unsigned long long>(st.packetsIn), static_cast<unsigned long long>(st.packetsOut),
        static_cast<unsigned long long>(st.peersCutOff), measuredSeconds);
    double perPlayerSecond = players * std::max(1e-9, measuredSeconds);
    double longest = *std::max_element(loopLongest.begin(), loopLongest.end());
    double total = 0;
    int rounds = 0;
    for (int t = 0; t < threads; ++t) {
        // Times and rounds are summed over all threads before dividing, so the mean weighs each
        // round equally, whichever thread ran it.
        total += loopTotal[static_cast<size_t>(t)];
        rounds += loopCount[static_cast<size_t>(t)];
    }
    std::printf(
        "detail: server datagrams in %.1f out %.1f per player-second, service passes %.0f a second; "
        "user %.0f us, system %.0f us per player-second; client rounds %.1f ms on average, %.1f ms at the "
        "longest; a call's stamp (the sender's room clock) against its sending p50 %.1f ms, p99 %.1f ms\n",
        static_cast<double>(datagramsIn) / perPlayerSecond,
        static_cast<double>(datagramsOut) / perPlayerSecond, serverPasses / std::max(1e-9, measuredSeconds),
        serverUserSystem.first * 1e6 / perPlayerSecond, serverUserSystem.second * 1e6 / perPlayerSecond,
        rounds ? total / rounds * 1e3 : 0.0, longest * 1e3, stampP50, stampP99);
    // The exit code tells only whether set-up finished; lost calls and slow delays show in the
    // printed figures alone.
    return ok ? 0 : 1;
}

}  // namespace hb
