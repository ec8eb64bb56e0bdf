// The real server program on ephemeral ports, with players that register over HTTP and meet in a
// room over UDP with the tickets they were given, rooms and chat that take a name only from a
// session, and a burst of logins, whose password hashing must not hold up the room's traffic.
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "online/backend/service_directory.h"
#include "online/chat/chat_client.h"
#include "online/rooms/room_client.h"
#include "protocol/backend/http_client.h"
#include "protocol/room/enet_host.h"
#include "server_program.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A player: its backend account and its room client over a real UDP socket.
struct Player {
    // Works in order because each step feeds the next: the blocking registration fills the backend
    // session, and that session is the ticket in the room client's config. The player is left
    // connecting, not connected, so the caller must keep servicing it, as until() does.
    Player(const ServerProgram& server, const std::string& name, const room::Key& roomKey)
        : backend("127.0.0.1", server.httpPort()) {
        auto registered = backend.registerUser(name, name + "@example.org", "password1");
        EXPECT_TRUE(registered.ok()) << registered.message;
        if (!std::getenv("HB_ROOM_LOG")) log.setSink([](LogLevel, std::string_view) {});
        host = room::EnetHost::client();
        online::RoomClientConfig config{"127.0.0.1:" + std::to_string(server.roomPort()), "v1", name,
                                        backend.session(), roomKey};
        rooms = std::make_unique<online::RoomClient>(*host, clock, random, log, config);
        // The callback holds this, so a Player must stay where it was built. Each call adds one
        // entry to both vectors, which keeps calls[i] and callTimes[i] about the same call.
        subs.push_back(rooms->onCall.subscribe([this](const online::RoomCall& call) {
            calls.push_back(call);
            callTimes.push_back(clock.now());
        }));
        rooms->connect();
    }
    // Declaration order matters: the room client is built on the host, clock, random source and
    // log, so it comes after them and is destroyed before them.
    BackendConnection backend;
    SystemClock clock;
    SystemRandomBytes random;
    Log log{"player"};
    std::unique_ptr<room::Host> host;
    std::unique_ptr<online::RoomClient> rooms;
    std::vector<online::RoomCall> calls;
    std::vector<double> callTimes;
    std::vector<Subscription> subs;
};

// Fetches the room key from the health answer and checks on the way that the ports there match
// those the server wrote to its port file. The key is hex, two digits a byte; with no end pointer
// given, sodium_hex2bin fails on any character that is not hex or on text too long for the key.
room::Key roomKeyOf(const ServerProgram& server) {
    HttpClient http("127.0.0.1", server.httpPort());
    auto health = json::parse(http.request("GET", "/health", "").body);
    EXPECT_EQ(health["status"], "ok");
    EXPECT_EQ(health["roomPort"], server.roomPort());
    EXPECT_EQ(health["chatPort"], server.chatPort());
    std::string hex = health["roomKey"];
    room::Key key{};
    EXPECT_EQ(sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, nullptr, nullptr), 0);
    return key;
}

// Polls about once a millisecond and services just the players passed in, so a player left out of
// the list makes no progress while this waits.
bool until(const std::vector<Player*>& players, const std::function<bool()>& done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        for (auto* p : players) p->rooms->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Checks once more, since the last round of servicing may have met the condition just as the
    // time ran out.
    return done();
}

// Two registered players in one room of the server program, seeing each other.
struct Meeting {
    // The server's constructor waits for the port file, so the ports are known before the key is
    // fetched and the players register. Expectations here don't stop the test when they fail,
    // which is why tests check inRoom() again before going on.
    Meeting()
        : server(freshFolder("server")),
          key(roomKeyOf(server)),
          ann(server, "annie", key),
          bob(server, "bobby", key) {
        EXPECT_TRUE(until({&ann, &bob}, [&] { return ann.rooms->connected() && bob.rooms->connected(); }));
        online::CreateRoomOptions room;
        room.name = "Harbour";
        ann.rooms->createRoom(room);
        // Bob joins by name, so the room has to exist before he asks for it.
        EXPECT_TRUE(until({&ann, &bob}, [&] { return ann.rooms->inRoom(); }));
        bob.rooms->joinRoom("Harbour");
        EXPECT_TRUE(
            until({&ann, &bob}, [&] { return bob.rooms->inRoom() && ann.rooms->players().size() == 2; }));
    }
    // Members are built in this order and destroyed in reverse, so both players are gone before
    // the server process is stopped.
    ServerProgram server;
    room::Key key;
    Player ann, bob;
};

TEST(ServerProgram, RegisteredPlayersMeetInARoomWithTheirTicketsAndSeeEachOther) {
    Meeting m;
    ASSERT_TRUE(m.bob.rooms->inRoom());
    // Names come from the backend's sessions.
    std::vector<std::string> names;
    // The comparison below depends on order: annie, who created the room, is expected before
    // bobby, who joined it.
    for (const auto& [actor, p] : m.bob.rooms->players()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"annie", "bobby"}));

    m.ann.rooms->setPlayerProperties(m.ann.rooms->localActor(), {{"colour", room::Value(int32_t{3})}});
    m.bob.rooms->call(7, "Wave", room::Target::Others, {room::Value(std::string("hello"))});
    // Waits for both directions at once, Ann's property reaching Bob and Bob's call reaching Ann.
    // The assertion also guards the calls[0] reads below against an empty vector.
    ASSERT_TRUE(until({&m.ann, &m.bob}, [&] {
        return room::getInt(m.bob.rooms->playerProperties(m.ann.rooms->localActor()), "colour") == 3 &&
               !m.ann.calls.empty();
    }));
    EXPECT_EQ(m.ann.calls[0].method, "Wave");
    EXPECT_EQ(m.ann.calls[0].sender, m.bob.rooms->localActor());
}

TEST(ServerProgram, RoomsAndChatRefuseAMadeUpTicketAndAnotherAccountsName) {
    ServerProgram server(freshFolder("server"));
    auto key = roomKeyOf(server);
    Player ann(server, "annie", key);
    SystemClock clock;
    SystemRandomBytes random;
    Log log{"mallory"};
    log.setSink([](LogLevel, std::string_view) {});
    auto host = room::EnetHost::client();
    // The address, name and room key are all valid here; the ticket alone is made up, so a refusal
    // can be put down to it.
    online::RoomClientConfig config{"127.0.0.1:" + std::to_string(server.roomPort()), "v1", "annie",
                                    std::string(64, 'a'), key};
    online::RoomClient mallory(*host, clock, random, log, config);
    mallory.connect();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // A refused client never connects, so a passing run spends the full two seconds here.
    while (std::chrono::steady_clock::now() < end && !mallory.connected()) {
        mallory.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(mallory.connected());
    // The control: on the same server a real ticket does connect, so the refusal above isn't just
    // an unreachable room service.
    EXPECT_TRUE(until({&ann}, [&] { return ann.rooms->connected(); }));

    HttpClient http("127.0.0.1", server.httpPort());
    auto directory = online::parseServiceDirectory(http.request("GET", "/health", "").body);
    ASSERT_TRUE(directory);
    struct Case {
        const char* what;
        std::string userId, ticket, refusal;
    };
    // The first case has a real name with a false ticket, the second a real ticket with a name it
    // doesn't belong to. The differing refusal texts show which check turned the client away.
    const Case cases[] = {
        {"a made-up ticket", "annie", std::string(64, 'a'), "unknown session"},
        {"another account's name", "bobby", ann.backend.session(), "the user id is not the session's"},
    };
    for (const auto& c : cases) {
        auto chatHost = room::EnetHost::client();
        online::ChatClient chat(*chatHost, clock, random, log,
                                {"127.0.0.1:" + std::to_string(server.chatPort()), "hubbub", "1.0", c.userId,
                                 c.ticket, directory->chatKey});
        std::string why;
        auto sub = chat.onDisconnected.subscribe([&](const std::string& reason) { why = reason; });
        chat.connect();
        auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Ends at the first non-empty reason; if none comes within five seconds, why stays empty
        // and the comparison below fails.
        while (std::chrono::steady_clock::now() < stop && why.empty()) {
            chat.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(chat.connected()) << c.what;
        EXPECT_EQ(why, c.refusal) << c.what;
    }
}

TEST(ServerProgram, ABurstOfLoginsDoesNotStallTheRooms) {
    Meeting m;
    ASSERT_TRUE(m.bob.rooms->inRoom());
    // Makes 32 * 2 = 64 logins, all to one account from one address, well within the limit of 1000
    // that ServerProgram writes into the server's content.
    constexpr int kLoginThreads = 32, kLoginsEach = 2;
    constexpr double kSendIntervalSeconds = 0.02;
    constexpr double kStallSeconds = 0.25;  // a gap a player would notice
    constexpr int kLoginTimeoutMs = 120000;

    std::atomic<bool> done{false};
    std::atomic<int> loggedIn{0};
    std::vector<std::thread> logins;
    auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < kLoginThreads; ++t)
        logins.emplace_back([&] {
            // Every login waits its turn at the hashing worker, however busy the machine is.
            BackendConnection c("127.0.0.1", m.server.httpPort(), kLoginTimeoutMs);
            for (int i = 0; i < kLoginsEach; ++i)
                if (c.login("annie", "password1").ok()) ++loggedIn;
        });
    // Joining blocks, so it has a thread of its own; this one must stay free to service both room
    // clients until done is set.
    std::thread joiner([&] {
        for (auto& t : logins) t.join();
        done = true;
    });

    // Ann streams a call to Bob at a steady rate while the logins hash.
    double nextSend = 0;
    int sent = 0;
    while (!done) {
        double now = m.ann.clock.now();
        // The next send is timed from now, not from when this one was due. A pass due at 5.00 s
        // that runs at 5.10 s sets the next for 5.12 s, so a late loop doesn't send a cluster of
        // catch-up calls.
        if (now >= nextSend) {
            m.ann.rooms->call(1, "Tick", room::Target::Others, {room::Value(int32_t{sent++})});
            nextSend = now + kSendIntervalSeconds;
        }
        m.ann.rooms->service();
        m.bob.rooms->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    joiner.join();
    double burstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Gives the last calls up to two seconds to arrive. The result is ignored because the count is
    // asserted below.
    until(
        {&m.ann, &m.bob}, [&] { return static_cast<int>(m.bob.calls.size()) == sent; }, 2);

    EXPECT_EQ(loggedIn.load(), kLoginThreads * kLoginsEach);
    ASSERT_EQ(static_cast<int>(m.bob.calls.size()), sent);
    // Gaps are between arrivals as Bob's client handled them: arrivals at 1.00, 1.02 and 1.30 s
    // give a worst gap of 0.28 s, which is over the 0.25 s limit. With fewer than two calls it
    // stays 0.
    double worstGap = 0;
    for (size_t i = 1; i < m.bob.callTimes.size(); ++i)
        worstGap = std::max(worstGap, m.bob.callTimes[i] - m.bob.callTimes[i - 1]);
    std::printf(
        "login burst: %d logins in %.2f s, %d calls relayed, worst gap %.1f ms (sent every %.0f ms)\n",
        loggedIn.load(), burstSeconds, sent, worstGap * 1000, kSendIntervalSeconds * 1000);
    EXPECT_LT(worstGap, kStallSeconds);
}

}  // namespace
}  // namespace hb::test
