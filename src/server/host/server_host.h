// The whole server of one data folder: the backend over HTTP (TLS only when it listens beyond
// this machine) on the calling thread, and the realtime room service and the chat service over UDP,
// each on a thread and port of its own. Both take a player's name from the backend's session. Its
// secrets live in the data folder and are made on first start: the store's receipt key, the room
// and chat services' long-term keys and, without the operator's certificate, a self-signed one.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "protocol/room/enet_host.h"
#include "server/backend/backend_server.h"
#include "server/chat/chat_server.h"
#include "server/host/backend_ticket_verifier.h"
#include "server/rooms/room_server.h"

namespace hb {

struct ServerHostOptions {
    std::string dataFolder;
    std::string contentFolder = "data/server";
    std::string catalogueFile;              // empty: items/catalogue.yaml beside the content folder
    std::optional<BackendContent> content;  // instead of contentFolder (tests)
    std::string address = "127.0.0.1";      // both services listen here
    uint16_t httpPort = 8080;               // 0: any free port
    uint16_t roomPort = 5056;               // UDP; 0: any free port
    uint16_t chatPort = 5057;               // UDP; 0: any free port
    std::string publicUrl;
    MailSettings mail;
    std::string certificatePath, keyPath;  // the operator's; else one is made in the data folder
    bool forceTls = false;                 // TLS on loopback too (tests)
    bool allowSandboxReceipts = true;
    rooms::RoomServerConfig rooms;
    chat::ChatServerConfig chat;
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
    uint16_t chatPort() const { return chatHost_->port(); }
    bool tls() const { return !fingerprint_.empty(); }
    // SHA-256 of the backend's certificate, "AB:CD:..."; empty when it speaks plain HTTP.
    const std::string& fingerprint() const { return fingerprint_; }
    const room::Key& roomKey() const { return roomKeys_.publicKey; }
    const room::Key& chatKey() const { return chatKeys_.publicKey; }
    BackendServer& backend() { return *backend_; }

    // Starts the room and chat threads, then runs the backend on this thread until stop().
    void run();
    void stop();  // from any thread

  private:
    void runRooms();
    void runChat();
    room::KeyPair storedKeys(const std::string& secretName);
    std::unique_ptr<room::EnetHost> listenUdp(uint16_t port, const char* what);

    ServerHostOptions options_;
    SystemClock clock_;
    SystemRandomBytes random_;
    Log roomLog_{"rooms"}, chatLog_{"chat"};
    room::KeyPair roomKeys_, chatKeys_;
    std::string fingerprint_;
    std::unique_ptr<room::EnetHost> roomHost_, chatHost_;
    std::unique_ptr<BackendServer> backend_;
    std::unique_ptr<BackendTicketVerifier> roomVerifier_, chatVerifier_;
    std::unique_ptr<rooms::RoomServer> rooms_;
    std::unique_ptr<chat::ChatServer> chat_;
    std::thread roomThread_, chatThread_;
    std::atomic<bool> stopping_{false};
};

bool isLoopbackAddress(const std::string& address);

}  // namespace hb
