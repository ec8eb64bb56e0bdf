// The whole game server inside the playtest's process: the backend, the room service and the chat
// service over the loopback network, all on the run's virtual clock, so a script plays the same way
// every time. Each client reaches it through a link of its own, whose network a script can cut.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/session/server_link.h"
#include "protocol/room/loopback_network.h"

namespace hb {
class LocalBackend;
class BackendTicketVerifier;
namespace rooms {
class RoomServer;
}
namespace chat {
class ChatServer;
}
}  // namespace hb

namespace hb::playtest {

class LocalServer {
  public:
    // Reads the backend's content from `dataRoot`/server and keeps its database in `folder`.
    LocalServer(VirtualClock& clock, const std::string& dataRoot, const std::string& folder, uint64_t seed);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Lag of each direction, and the share of unreliable packets lost (reliable ones are resent).
    void setConditions(double lagMs, double lossPercent);
    // How long one lost reliable packet holds up its lane, 0 on a network without loss.
    double resendSeconds() const { return resendSeconds_; }
    // Handles what has reached the room and chat services.
    void step();
    // The link of one client; the same name gets the same cut switch.
    std::unique_ptr<ServerLink> link(const std::string& client);
    // Cuts a client's network (its connections drop and nothing passes) or mends it.
    void setCut(const std::string& client, bool cut);

    // A bare connection to the room service, for traffic that the game's client never sends; and the
    // service's address and key for it.
    std::unique_ptr<room::Host> rawRoomHost() { return network_.client(); }
    static const char* roomAddress();
    const room::Key& roomKey() const { return roomKey_; }

    rooms::RoomServer& rooms() { return *rooms_; }
    LocalBackend& backend() { return *backend_; }

  private:
    VirtualClock& clock_;
    std::filesystem::path folder_;
    room::LoopbackNetwork network_;
    double resendSeconds_ = 0;
    SeededRandomBytes serverRandom_;
    Log log_{"server"};
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<BackendTicketVerifier> roomVerifier_, chatVerifier_;
    room::Key roomKey_{}, chatKey_{};
    std::unique_ptr<room::Host> roomHost_, chatHost_;
    std::unique_ptr<rooms::RoomServer> rooms_;
    std::unique_ptr<chat::ChatServer> chat_;
    std::map<std::string, std::shared_ptr<bool>> cuts_;
    std::map<std::string, std::string> addresses_;
};

}  // namespace hb::playtest
