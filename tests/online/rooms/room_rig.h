// A room service and its clients in one process, over the loopback network on the virtual clock
// or over real sockets on 127.0.0.1, for the room tests.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "online/rooms/room_client.h"
#include "protocol/room/enet_host.h"
#include "protocol/room/loopback_network.h"
#include "server/rooms/room_server.h"

namespace hb::test {

// Tickets are "ticket-" and the user name.
struct FakeSessions final : rooms::SessionVerifier {
    std::optional<std::string> verify(std::string_view ticket) override {
        if (!ticket.starts_with("ticket-")) return std::nullopt;
        // The prefix is 7 characters long, so "ticket-alice" gives "alice". The bare prefix passes
        // too, with an empty name.
        return std::string(ticket.substr(7));
    }
};

class RoomRig {
  public:
    enum class Mode { Loopback, Sockets };
    static constexpr double kStepSeconds = 0.01;

    // `networkSeed` picks the loopback network's run of lost and delayed packets.
    explicit RoomRig(Mode mode = Mode::Loopback, const rooms::RoomServerConfig& config = {},
                     uint64_t networkSeed = 1)
        : mode_(mode), network_(virtualClock_, networkSeed), random_(7), serverRandom_(11) {
        silence(serverLog_);
        // Made once, before startServer() hands the keys to the server, and kept over restarts:
        // the public key given to clients in addClient() still matches a server started later.
        keys_ = room::KeyPair::generate(serverRandom_);
        startServer(config);
    }

    // Also serves as a restart. In Sockets mode the new port may differ from the old one, and
    // addClient() uses whatever address_ holds when it is called.
    void startServer(const rooms::RoomServerConfig& config = {}) {
        // The server was built on *serverHost_, so it has to go before the host.
        server_.reset();
        serverHost_.reset();
        if (mode_ == Mode::Loopback) {
            serverHost_ = network_.listen("rooms");
            address_ = "rooms";
        } else {
            // Port 0 lets the system pick a free port. It is read back before the move below
            // leaves enet empty.
            auto enet = room::EnetHost::listen("127.0.0.1", 0);
            address_ = "127.0.0.1:" + std::to_string(enet->port());
            serverHost_ = std::move(enet);
        }
        server_ = std::make_unique<rooms::RoomServer>(*serverHost_, clock(), serverRandom_, sessions_, keys_,
                                                      serverLog_, config);
    }
    void stopServer() {
        server_.reset();
        serverHost_.reset();
    }

    // Refusals and cut-offs are expected here; HB_ROOM_LOG=1 shows them.
    static void silence(Log& log) {
        if (!std::getenv("HB_ROOM_LOG")) log.setSink([](LogLevel, std::string_view) {});
    }

    const Clock& clock() const {
        return mode_ == Mode::Loopback ? static_cast<const Clock&>(virtualClock_) : systemClock_;
    }

    // The order of members matters: they are destroyed from the last to the first, so the
    // subscriptions end while the RoomClient still exists, and the RoomClient goes before the log
    // and host it was built on.
    struct Client {
        std::unique_ptr<room::Host> host;
        Log log;
        std::unique_ptr<online::RoomClient> rooms;
        std::vector<online::RoomCall> calls;
        std::vector<std::string> refusals;
        std::vector<Subscription> subs;
    };

    online::RoomClient& addClient(const std::string& name, const std::string& version = "v11") {
        auto c = std::make_unique<Client>();
        if (mode_ == Mode::Loopback)
            c->host = network_.client();
        else
            c->host = room::EnetHost::client();
        silence(c->log);
        online::RoomClientConfig config{address_, version, name, "ticket-" + name, keys_.publicKey};
        c->rooms = std::make_unique<online::RoomClient>(*c->host, clock(), random_, c->log, config);
        // The callbacks keep this pointer. It stays good when c moves into clients_, because only
        // the unique_ptr moves and the Client stays where it is on the heap.
        Client* raw = c.get();
        c->subs.push_back(
            c->rooms->onCall.subscribe([raw](const online::RoomCall& call) { raw->calls.push_back(call); }));
        c->subs.push_back(c->rooms->onRefused.subscribe(
            [raw](room::MsgType, const std::string& why) { raw->refusals.push_back(why); }));
        // Connecting comes after the subscriptions, so no early call or refusal is missed.
        c->rooms->connect();
        // A second client of the same name replaces and destroys the first, which leaves
        // references to the first one dangling.
        clients_[name] = std::move(c);
        return *clients_[name]->rooms;
    }
    Client& client(const std::string& name) { return *clients_.at(name); }

    // Clients that neither send nor read, as a device whose network went away unnoticed.
    std::set<std::string> silent;

    // One step of everyone.
    void step() {
        if (server_) {
            server_->poll(mode_ == Mode::Sockets ? 0.001 : 0);
            server_->service();
        }
        for (auto& [name, c] : clients_)
            if (!silent.contains(name)) c->rooms->service();
        // Virtual time moves only after everyone has been serviced, so the whole step happens at
        // one instant. At 0.01 s a step, run(0.5) takes about 50 steps.
        if (mode_ == Mode::Loopback)
            virtualClock_.advance(kStepSeconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void run(double seconds) {
        double end = clock().now() + seconds;
        while (clock().now() < end) step();
    }
    // Steps until `done` holds; false when it does not within `seconds`.
    bool until(const std::function<bool()>& done, double seconds = 3) {
        double end = clock().now() + seconds;
        while (clock().now() < end) {
            if (done()) return true;
            step();
        }
        // The last step may have fulfilled the condition just as the time ran out, so it is tested
        // once more.
        return done();
    }

    online::RoomClient& connected(const std::string& name, const std::string& version = "v11") {
        auto& c = addClient(name, version);
        // The result of the wait is not passed on: after 3 seconds the client is returned whether
        // it connected or not.
        until([&] { return c.connected(); });
        return c;
    }

    VirtualClock& virtualClock() { return virtualClock_; }
    room::LoopbackNetwork& network() { return network_; }
    // Needs a running server: after stopServer() there is nothing to dereference, and a restart
    // makes earlier references stale.
    rooms::RoomServer& server() { return *server_; }
    room::Host& serverHost() { return *serverHost_; }
    const room::KeyPair& keys() const { return keys_; }
    const std::string& address() const { return address_; }
    RandomBytes& random() { return random_; }

  private:
    Mode mode_;
    VirtualClock virtualClock_;
    SystemClock systemClock_;
    room::LoopbackNetwork network_;
    SeededRandomBytes random_;
    SeededRandomBytes serverRandom_;
    FakeSessions sessions_;
    Log serverLog_;
    room::KeyPair keys_;
    std::string address_;
    std::unique_ptr<room::Host> serverHost_;
    std::unique_ptr<rooms::RoomServer> server_;
    // Declared last, so clients are destroyed first, while the network, clocks and random source
    // they use are still there.
    std::map<std::string, std::unique_ptr<Client>> clients_;
};

}  // namespace hb::test
