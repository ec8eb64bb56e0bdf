// Where a game client finds the server's services. The player names one address, the backend's
// ("HOST:PORT", with "#FINGERPRINT" when the server is not on this machine); the backend's health
// answer names the UDP ports and the long-term keys of the room and chat services on the same
// host, which the clients then pin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hb::online {

struct ServerAddress {
    std::string host;
    uint16_t port = 0;
    std::string fingerprint;  // as given; empty: plain HTTP, loopback only
    std::string baseUrl() const;
};

// "HOST:PORT[#FINGERPRINT]", "[V6]:PORT[#...]"; an empty text is this machine's default server.
std::optional<ServerAddress> parseServerAddress(std::string_view text);

struct ServiceDirectory {
    using Key = std::array<uint8_t, 32>;
    uint16_t roomPort = 0, chatPort = 0;
    Key roomKey{}, chatKey{};
    std::string fingerprint;  // the backend's own statement; the pin comes from the player's address
    // "HOST:PORT" of each service, for RoomClientConfig and ChatClientConfig.
    std::string roomAddress(const ServerAddress& server) const;
    std::string chatAddress(const ServerAddress& server) const;
};

// Reads GET /health's body; none when it is not an answer of a healthy server with both services.
std::optional<ServiceDirectory> parseServiceDirectory(std::string_view healthBody);

}  // namespace hb::online
