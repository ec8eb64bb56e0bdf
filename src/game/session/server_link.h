// How one game client reaches the game server: a transport for its backend calls, transport hosts
// for the room and chat connections, and where the room and chat services are. Over the network the
// player names only the backend's address and its health answer names the rest; the playtest tool
// and the tests hand in a server living in the same process instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/backend/backend_transport.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"

namespace hb {

// The room and chat services as a client connects to them.
struct ServiceLocation {
    std::string roomAddress, chatAddress;
    std::optional<room::Key> roomKey, chatKey;
};

class ServerLink {
  public:
    // The services, or none with the reason; may run on any thread.
    using Located = std::function<void(std::optional<ServiceLocation>, std::string error)>;
    virtual ~ServerLink() = default;
    // A description of the server for the log ("127.0.0.1:8080").
    virtual std::string describe() const = 0;
    // Finds the room and chat services; `done` runs once.
    virtual void locate(Located done) = 0;
    // The backend client's transport; made once per client.
    virtual std::unique_ptr<online::BackendTransport> backendTransport() = 0;
    // A new transport host for one room or chat connection.
    virtual std::unique_ptr<room::Host> makeHost() = 0;
};

// The server at "HOST:PORT[#FINGERPRINT]" (empty: this machine's default, 127.0.0.1:8080), reached
// over HTTP(S) with the fingerprint pinned and over UDP for the rooms and the chat. An address that
// cannot be read gives a link whose locate() fails with the reason.
std::unique_ptr<ServerLink> makeNetworkLink(const std::string& server);

}  // namespace hb
