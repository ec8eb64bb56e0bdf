// The whole server of one data folder: the backend over HTTP (TLS only when it listens beyond
// this machine) on the calling thread, and the realtime room service over UDP on a thread of its
// own. Its secrets live in the data folder and are made on first start: the store's receipt key,
// the room service's long-term key and, without the operator's certificate, a self-signed one.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "protocol/room/enet_host.h"
#include "server/backend/backend_server.h"
#include "server/host/backend_ticket_verifier.h"
#include "server/rooms/room_server.h"

namespace hb {

struct ServerHostOptions {
    std::string dataFolder;
    std::string contentFolder = "data/server";
    std::optional<BackendContent> content;  // instead of contentFolder (tests)
    std::string address = "127.0.0.1";      // both services listen here
    uint16_t httpPort = 8080;               // 0: any free port
    uint16_t roomPort = 5056;               // UDP; 0: any free port
    std::string publicUrl;
    MailSettings mail;
    std::string certificatePath, keyPath;  // the operator's; else one is made in the data folder
    bool forceTls = false;                 // TLS on loopback too (tests)
    bool allowSandboxReceipts = true;
    rooms::RoomServerConfig rooms;
};

class ServerHost {
  public:
    // Opens the data folder, makes missing secrets and listens; throws on failure.
    explicit ServerHost(ServerHostOptions options);
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    uint16_t httpPort() const { return backend_->port(); }
    uint16_t roomPort() const { return roomHost_->port(); }
    bool tls() const { return !fingerprint_.empty(); }
    // SHA-256 of the backend's certificate, "AB:CD:..."; empty when it speaks plain HTTP.
    const std::string& fingerprint() const { return fingerprint_; }
    const room::Key& roomKey() const { return roomKeys_.publicKey; }
    BackendServer& backend() { return *backend_; }

    // Starts the room thread, then runs the backend on this thread until stop().
    void run();
    void stop();  // from any thread

  private:
    void runRooms();

    ServerHostOptions options_;
    SystemClock clock_;
    SystemRandomBytes random_;
    Log roomLog_{"rooms"};
    room::KeyPair roomKeys_;
    std::string fingerprint_;
    std::unique_ptr<room::EnetHost> roomHost_;
    std::unique_ptr<BackendServer> backend_;
    std::unique_ptr<BackendTicketVerifier> verifier_;
    std::unique_ptr<rooms::RoomServer> rooms_;
    // The chat service joins here, on its own ENet host and thread, as the rooms do.
    std::thread roomThread_;
    std::atomic<bool> stopping_{false};
};

bool isLoopbackAddress(const std::string& address);

}  // namespace hb
