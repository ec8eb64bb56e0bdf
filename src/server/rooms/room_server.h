// The realtime room service. It keeps lobbies (one per client version), rooms with their players,
// custom properties, network objects and kept calls, relays calls and observed state between the
// players of a room, and stamps everything with the room's own time. It trusts nothing a client
// says about itself: names come from the session, writes and closes are checked against the
// room's rules, and a peer that sends a malformed, oversized, forged or flooding packet is cut off
// alone. The program's main() owns the transport and calls poll() and service() in a loop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "protocol/room/batch.h"
#include "protocol/room/messages.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"
#include "server/rooms/room_rules.h"
#include "server/rooms/session_verifier.h"

namespace hb::rooms {

struct RoomServerConfig {
    size_t maxRooms = 2000;
    size_t maxPeers = 4095;
    double handshakeTimeoutSeconds = 5;
    // Silence after which a peer is given up, unless it asked for a longer background time-out.
    double idleTimeoutSeconds = 15;
    double maxBackgroundTimeoutSeconds = 120;
    double messagesPerSecond = 200, messageBurst = 400;
    double bytesPerSecond = 256 * 1024, byteBurst = 512 * 1024;
    size_t maxKeptPerRoom = 1000;  // objects and kept calls replayed to newcomers
    // What a room has for a player (the others' observed state, calls, properties) is gathered and
    // sent as one datagram at least this often, and as soon as a reliable message has waited
    // maxReliableWaitSeconds; rooms keep phases of their own, so the sends of a busy service spread
    // out. Everything is stamped with the room's time on arrival, so the wait does not skew it.
    // Players in the lobby get their answers at the end of each pass.
    double roomSendSeconds = 0.05;
    double maxReliableWaitSeconds = 0.01;
    RoomRules rules;
};

struct RoomServerStats {
    size_t peers = 0, players = 0, rooms = 0;
    uint64_t packetsIn = 0, packetsOut = 0, bytesIn = 0, bytesOut = 0;
    uint64_t peersCutOff = 0;  // for malformed, forged, oversized or flooding traffic
};

class RoomServer {
  public:
    RoomServer(room::Host& host, const Clock& clock, RandomBytes& random, SessionVerifier& sessions,
               room::KeyPair keys, Log& log, RoomServerConfig config = {});
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Waits up to `timeoutSeconds` for traffic and handles all of it; the answers leave gathered,
    // one packet per player.
    void poll(double timeoutSeconds);
    // Time-outs and the staggered relay of observed state; then sends what is queued.
    void service();

    const RoomServerStats& stats() const { return stats_; }
    const room::Key& publicKey() const { return keys_.publicKey; }
    // Seconds since the room was made, or a negative value when there is no such room.
    double roomTime(const std::string& version, const std::string& name) const;

  private:
    struct Peer;
    struct Room;

    void onConnected(room::PeerId id);
    void onReceived(room::NetEvent& event);
    void onDisconnected(room::PeerId id);
    void handle(Peer& peer, std::span<const uint8_t> plain, room::Lane lane);
    void handleLogin(Peer& peer, room::Reader& r);
    void handleCreate(Peer& peer, room::Reader& r);
    void handleJoin(Peer& peer, room::Reader& r);
    void handlePlayerProps(Peer& peer, room::Reader& r);
    void handleRoomProps(Peer& peer, room::Reader& r);
    void handleSetMaster(Peer& peer, room::Reader& r);
    void handleClose(Peer& peer, room::Reader& r);
    void handleFriends(Peer& peer, room::Reader& r);
    void handleCall(Peer& peer, room::Reader& r);
    void handleInstantiate(Peer& peer, room::Reader& r);
    void handleDestroy(Peer& peer, room::Reader& r);
    void handleSync(Peer& peer, room::Reader& r);
    void handleVoice(Peer& peer, room::Reader& r);

    void enterRoom(Peer& peer, Room& room);
    void leaveRoom(Peer& peer, const std::string& reason, bool tellPeer);
    // Tells everyone but `byActor`, who has dropped its copy already: an echo could reach it after it
    // made a new object under the same id and take that one instead.
    void destroyObject(Room& room, int viewId, int byActor = 0);
    void refuse(Peer& peer, room::MsgType what, const std::string& reason);
    void cutOff(Peer& peer, const std::string& why);
    void closePeer(Peer& peer);

    // Queues a message for the peer, to go with its room's next send, or at the end of the pass
    // (endPass) when it is in the lobby or the message is to go `soon`.
    void send(Peer& peer, std::span<const uint8_t> plain, room::Lane lane = room::Lane::Control,
              room::Delivery delivery = room::Delivery::Reliable, bool soon = false);
    void sealAndSend(Peer& peer, std::span<const uint8_t> plain, room::Lane lane, room::Delivery delivery);
    void sendBatch(Peer& peer, room::BatchWriter& batch, room::Lane lane, room::Delivery delivery);
    void sendQueued(Peer& peer);
    void endPass();
    void toRoom(Room& room, std::span<const uint8_t> plain, int exceptActor,
                room::Lane lane = room::Lane::Control, room::Delivery delivery = room::Delivery::Reliable);
    Peer* peerOf(Room& room, int actor);
    Room* roomOf(Peer& peer);
    bool isMaster(Peer& peer);
    float now(const Room& room) const;
    // The timestamp a call is passed on with: the sender's own, kept within what is believable.
    float sendTime(const Room& room, float claimed) const;

    room::Host& host_;
    const Clock& clock_;
    RandomBytes& random_;
    SessionVerifier& sessions_;
    room::KeyPair keys_;
    Log& log_;
    RoomServerConfig config_;
    RoomServerStats stats_;
    std::unordered_map<room::PeerId, std::unique_ptr<Peer>> peers_;
    std::unordered_map<std::string, room::PeerId> users_;                         // user name -> peer
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;  // (version, name)
    std::vector<room::NetEvent> events_;
    std::vector<room::PeerId> closing_;
    std::vector<room::PeerId> queued_;  // peers with gathered messages
    double nextTimeoutCheck_ = 0;
    // Buffers that keep their capacity from one packet to the next.
    std::vector<uint8_t> plain_, sealed_, syncItems_;
    uint64_t nextRoomSerial_ = 0;
};

}  // namespace hb::rooms
