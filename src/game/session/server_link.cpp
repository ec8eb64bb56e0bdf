/*
 * Reaches the game server from one typed address, over HTTP for the backend and ENet for the rooms
 * and chat. The address is parsed once, and the typed text is kept so that locate() can report it
 * when it cannot be read. locate() asks the backend's health page, reads a service directory from
 * the reply and combines it with the backend's address into the room and chat locations. The
 * health request and the backend client have separate transports with the same address and pinned
 * fingerprint.
 */
#include "game/session/server_link.h"

#include "online/backend/http_backend_transport.h"
#include "online/backend/service_directory.h"
#include "protocol/room/enet_host.h"

namespace hb {

namespace {

constexpr double kHealthTimeoutSeconds = 8;
constexpr int kHttpOk = 200;

class NetworkLink final : public ServerLink {
  public:
    NetworkLink(std::string text, std::optional<online::ServerAddress> address)
        : text_(std::move(text)), address_(std::move(address)) {}

    std::string describe() const override {
        if (!address_) return "'" + text_ + "'";
        return address_->baseUrl();
    }

    void locate(Located done) override {
        // Here done runs before locate() returns; with a readable address it is handed on to the
        // reply handler.
        if (!address_) {
            done(std::nullopt, "the server address '" + text_ + "' is not HOST:PORT[#FINGERPRINT]");
            return;
        }
        // Made on the first call and reused when the services are asked for again; the health
        // timeout applies to this transport alone.
        if (!health_) {
            online::HttpBackendOptions options = httpOptions();
            options.timeoutSeconds = kHealthTimeoutSeconds;
            health_ = std::make_unique<online::HttpBackendTransport>(options);
        }
        // The handler holds its own copies of the address and of done, so it reads nothing from
        // this link when the reply comes.
        health_->get("/health", [address = *address_, done = std::move(done)](const BackendReply& reply) {
            if (reply.status == 0) return done(std::nullopt, "no answer from the server: " + reply.body);
            if (reply.status != kHttpOk)
                return done(std::nullopt, "the server answered " + std::to_string(reply.status));
            auto directory = online::parseServiceDirectory(reply.body);
            // A 200 reply whose body gives no directory still counts as a failure.
            if (!directory) return done(std::nullopt, "the server's services are not running");
            ServiceLocation where;
            where.roomAddress = directory->roomAddress(address);
            where.chatAddress = directory->chatAddress(address);
            where.roomKey = directory->roomKey;
            where.chatKey = directory->chatKey;
            done(where, {});
        });
    }

    std::unique_ptr<online::BackendTransport> backendTransport() override {
        // With an unreadable address every call fails at once: there is nowhere to send it.
        return std::make_unique<online::HttpBackendTransport>(httpOptions());
    }

    std::unique_ptr<room::Host> makeHost() override { return room::EnetHost::client(); }

  private:
    online::HttpBackendOptions httpOptions() const {
        online::HttpBackendOptions options;
        if (address_) {
            options.baseUrl = address_->baseUrl();
            options.pinnedSha256 = address_->fingerprint;
        }
        return options;
    }

    std::string text_;
    std::optional<online::ServerAddress> address_;
    std::unique_ptr<online::HttpBackendTransport> health_;
};

}  // namespace

std::unique_ptr<ServerLink> makeNetworkLink(const std::string& server) {
    return std::make_unique<NetworkLink>(server, online::parseServerAddress(server));
}

}  // namespace hb
