// The chat service: who is online, and private messages between accounts. A client logs in with
// its backend session's ticket and is known by the session's user name from then on, so a
// message's sender is always the account that sent it. A client names the friends whose presence
// it wants; the service tells it their status at once and on every change. A private message goes
// to its receiver and back to its sender as the sender's own copy. A message to a user who is not
// connected is kept (a bounded number per user, for a bounded time, in memory only) and delivered
// in order at that user's next login. A peer that sends a malformed, oversized, forged or flooding
// packet is cut off alone. The program's main() owns the transport and calls poll() and service().
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "protocol/chat/chat_messages.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"
#include "server/rooms/session_verifier.h"

namespace hb::chat {

struct ChatServerConfig {
    std::string appId;  // when set, clients of another application are refused
    size_t maxPeers = 4095;
    double handshakeTimeoutSeconds = 5;
    double idleTimeoutSeconds = 60;
    double messagesPerSecond = 20, messageBurst = 60;  // of any kind
    double privatePerSecond = 2, privateBurst = 10;    // private messages
    double bytesPerSecond = 32 * 1024, byteBurst = 64 * 1024;
    size_t keptPerUser = 100;        // messages waiting for a user who is away; the oldest go first
    size_t keptTotal = 200000;       // over all users
    double keptSeconds = 7 * 86400;  // how long a waiting message is kept
};

struct ChatServerStats {
    size_t peers = 0, users = 0, kept = 0;
    uint64_t delivered = 0, keptForLater = 0, peersCutOff = 0;
};

class ChatServer {
  public:
    ChatServer(room::Host& host, const Clock& clock, RandomBytes& random, rooms::SessionVerifier& sessions,
               room::KeyPair keys, Log& log, ChatServerConfig config = {});
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    void poll(double timeoutSeconds);
    // Time-outs and expiry of kept messages; then sends what is queued.
    void service();

    const ChatServerStats& stats() const { return stats_; }
    const room::Key& publicKey() const { return keys_.publicKey; }

  private:
    struct Peer;
    struct Kept {
        PrivateMsg message;
        double keptAt = 0;
    };

    void onConnected(room::PeerId id);
    void onReceived(room::NetEvent& event);
    void handle(Peer& peer, std::span<const uint8_t> plain);
    void handleLogin(Peer& peer, room::Reader& r);
    void handleStatus(Peer& peer, room::Reader& r);
    void handleFriends(Peer& peer, room::Reader& r);
    void handlePrivate(Peer& peer, room::Reader& r);
    void announce(const std::string& user, uint8_t status, const std::string& message);
    void unwatch(Peer& peer);
    void cutOff(Peer& peer, const std::string& why);
    void closePeer(Peer& peer, bool tellHost);
    void send(Peer& peer, const std::vector<uint8_t>& plain);
    Peer* online(const std::string& user);

    room::Host& host_;
    const Clock& clock_;
    RandomBytes& random_;
    rooms::SessionVerifier& sessions_;
    room::KeyPair keys_;
    Log& log_;
    ChatServerConfig config_;
    ChatServerStats stats_;
    std::unordered_map<room::PeerId, std::unique_ptr<Peer>> peers_;
    std::unordered_map<std::string, room::PeerId> users_;              // logged-in user -> peer
    std::unordered_map<std::string, std::set<std::string>> watchers_;  // user -> who asked for its status
    std::unordered_map<std::string, std::deque<Kept>> kept_;           // receiver -> waiting messages
    size_t keptCount_ = 0;
    std::vector<room::NetEvent> events_;
    std::vector<room::PeerId> closing_;
};

}  // namespace hb::chat
