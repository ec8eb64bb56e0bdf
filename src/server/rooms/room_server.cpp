#include "server/rooms/room_server.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "protocol/room/batch.h"
#include "protocol/room/limits.h"
#include "server/rooms/rate_limit.h"

namespace hb::rooms {

using namespace hb::room;

struct RoomServer::Peer {
    enum class Stage { Hello, Login, Ready };
    PeerId id = 0;
    Stage stage = Stage::Hello;
    double connectedAt = 0, lastHeard = 0;
    double timeoutSeconds = 0;
    std::optional<PacketSeal> seal;
    std::string version, userName;
    Room* room = nullptr;  // null in the lobby; a room outlives its players
    int actor = 0;
    RateLimit messages, bytes;
    bool closed = false;
    // What is gathered for this peer, one packet per lane: in a room until the room's next send,
    // in the lobby until the end of the pass.
    BatchWriter control, state;
    bool queued = false;  // listed in queued_, to go at the end of the pass
    Peer(double rate, double burst, double byteRate, double byteBurst)
        : messages(rate, burst), bytes(byteRate, byteBurst) {}
};

struct RoomServer::Room {
    std::string version, name;
    double createdAt = 0;
    uint8_t maxPlayers = 0;
    bool visible = true, open = true;
    PropertyTable props;
    std::vector<std::string> lobbyKeys;
    std::vector<uint8_t> joinKey;
    std::map<int, PeerId> actors;  // ordered by player number
    std::map<int, PropertyTable> playerProps;
    int nextActor = 1;
    int master = 0;
    struct Kept {
        int viewId = 0;
        bool isObject = false;
        std::vector<uint8_t> message;
    };
    std::vector<Kept> kept;      // in the order they happened
    std::map<int, int> objects;  // view id -> owner
    // Observed state gathered since the last relay: whole messages, one after another.
    struct Pending {
        int sender = 0;
        size_t begin = 0, size = 0;
    };
    std::vector<Pending> pendingSync;
    std::vector<uint8_t> syncBytes;
    // What is gathered for its players goes out at nextSend, or sooner once a reliable message has
    // waited its longest (reliableDue).
    double nextSend = 0;
    double reliableDue = std::numeric_limits<double>::infinity();
};

namespace {

// A room's sends keep to the phase it was given: the next one is on the same grid, at least half an
// interval after this one. Were it counted from the moment of sending, a long pass would leave every
// room that fell due during it on one phase from then on, and their sends would pile up in one pass.
double nextSendAfter(double due, double sentAt, double interval) {
    if (!(interval > 0)) return sentAt;  // every pass
    double earliest = sentAt + interval / 2;
    if (due >= earliest) return due;
    return due + std::ceil((earliest - due) / interval) * interval;
}

bool validName(const std::string& s) {
    if (s.empty()) return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}
int ownerOfView(int viewId) {
    return viewId >= kFirstPlayerViewId ? viewId / kViewsPerActor : 0;
}
// A state packet stays within one datagram, so a lost fragment never takes a whole batch along.
constexpr size_t kMaxStatePacketBytes = 1200;
}  // namespace

RoomServer::RoomServer(Host& host, const Clock& clock, RandomBytes& random, SessionVerifier& sessions,
                       KeyPair keys, Log& log, RoomServerConfig config)
    : host_(host),
      clock_(clock),
      random_(random),
      sessions_(sessions),
      keys_(keys),
      log_(log),
      config_(std::move(config)) {}

RoomServer::~RoomServer() = default;

float RoomServer::now(const Room& room) const {
    return static_cast<float>(clock_.now() - room.createdAt);
}

float RoomServer::sendTime(const Room& room, float claimed) const {
    // The sender's reading of the room's time when it sent the call; a call cannot come from
    // longer ago than a connection stays up unanswered, nor from more than a clock estimate's error
    // ahead, so a wild or forged stamp ends up within those bounds (the reader refuses a stamp
    // that is no number at all).
    float t = now(room);
    constexpr float kClockSlackSeconds = 1;
    return std::clamp(claimed, t - static_cast<float>(config_.idleTimeoutSeconds), t + kClockSlackSeconds);
}

double RoomServer::roomTime(const std::string& version, const std::string& name) const {
    auto it = rooms_.find({version, name});
    return it == rooms_.end() ? -1 : clock_.now() - it->second->createdAt;
}

void RoomServer::poll(double timeoutSeconds) {
    host_.recycle(events_);
    host_.poll(events_, timeoutSeconds);
    for (auto& e : events_) {
        switch (e.type) {
            case NetEvent::Type::Connected:
                onConnected(e.peer);
                break;
            case NetEvent::Type::Received:
                onReceived(e);
                break;
            case NetEvent::Type::Disconnected:
                onDisconnected(e.peer);
                break;
        }
    }
    endPass();
    stats_.peers = peers_.size();
    stats_.rooms = rooms_.size();
}

void RoomServer::service() {
    double t = clock_.now();
    // Time-outs are seconds long: looking ten times a second is plenty.
    if (t >= nextTimeoutCheck_) {
        nextTimeoutCheck_ = t + 0.1;
        for (auto& [id, peer] : peers_) {
            if (peer->closed) continue;
            if (peer->stage != Peer::Stage::Ready &&
                t - peer->connectedAt > config_.handshakeTimeoutSeconds) {
                cutOff(*peer, "no login in time");
            } else if (t - peer->lastHeard > std::max(config_.idleTimeoutSeconds, peer->timeoutSeconds)) {
                log_.info("{} timed out", peer->userName);
                closePeer(*peer);
            }
        }
    }

    // Each room sends once per interval, or sooner when a reliable message has waited its longest:
    // every player gets the others' state and what else the room has for it in one datagram, and
    // the rooms' phases spread their datagrams over the interval.
    for (auto& [key, room] : rooms_) {
        if (t < room->nextSend && t < room->reliableDue) continue;
        room->nextSend = nextSendAfter(room->nextSend, t, config_.roomSendSeconds);
        room->reliableDue = std::numeric_limits<double>::infinity();
        std::span<const uint8_t> bytes(room->syncBytes);
        for (const auto& p : room->pendingSync)
            toRoom(*room, bytes.subspan(p.begin, p.size), p.sender, Lane::State, Delivery::Unreliable);
        room->pendingSync.clear();
        room->syncBytes.clear();
        for (auto& [actor, id] : room->actors) {
            auto it = peers_.find(id);
            if (it != peers_.end()) sendQueued(*it->second);
        }
    }
    endPass();
    host_.flush();
    stats_.peers = peers_.size();
    stats_.rooms = rooms_.size();
}

void RoomServer::onConnected(PeerId id) {
    if (peers_.size() >= config_.maxPeers) {
        host_.disconnect(id);
        return;
    }
    auto peer = std::make_unique<Peer>(config_.messagesPerSecond, config_.messageBurst,
                                       config_.bytesPerSecond, config_.byteBurst);
    peer->id = id;
    peer->connectedAt = peer->lastHeard = clock_.now();
    peer->messages.start(peer->connectedAt);
    peer->bytes.start(peer->connectedAt);
    peers_[id] = std::move(peer);
}

void RoomServer::onReceived(NetEvent& event) {
    auto it = peers_.find(event.peer);
    if (it == peers_.end() || it->second->closed) return;
    Peer& peer = *it->second;
    double t = clock_.now();
    ++stats_.packetsIn;
    stats_.bytesIn += event.data.size();
    if (event.data.size() > kMaxPacketBytes) return cutOff(peer, "oversized packet");
    bool overRate =
        !peer.messages.spend(t, 1) || !peer.bytes.spend(t, static_cast<double>(event.data.size()));
    if (overRate) {
        // Lost state costs nothing; a flood of reliable traffic means a broken or hostile client.
        if (event.lane == Lane::Control) cutOff(peer, "flooding");
        return;
    }
    peer.lastHeard = t;

    if (peer.stage == Peer::Stage::Hello) {
        if (event.lane != Lane::Control) return cutOff(peer, "bad hello");
        const char* why = "";
        auto answer = answerHello(keys_, event.data, random_, why);
        if (!answer) return cutOff(peer, why);
        peer.seal.emplace(answer->keys);
        peer.stage = Peer::Stage::Login;
        host_.send(peer.id, Lane::Control, Delivery::Reliable, answer->welcome);
        ++stats_.packetsOut;
        return;
    }
    std::vector<uint8_t>& plain = plain_;
    switch (peer.seal->open(event.lane, event.data, plain)) {
        case PacketSeal::Opened::Ok:
            break;
        case PacketSeal::Opened::Replayed:
            return;  // a stale duplicate: ignore it
        case PacketSeal::Opened::Forged:
            return cutOff(peer, "forged packet");
    }
    handle(peer, plain, event.lane);
}

void RoomServer::onDisconnected(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end() || it->second->closed) return;
    Peer& peer = *it->second;
    leaveRoom(peer, "disconnected", false);
    if (!peer.userName.empty() && users_[peer.userName] == peer.id) users_.erase(peer.userName);
    peer.closed = true;
    closing_.push_back(id);
}

void RoomServer::handle(Peer& peer, std::span<const uint8_t> plain, Lane lane) {
    Reader r(plain);
    auto type = static_cast<MsgType>(r.u8());
    if (!r.ok()) return cutOff(peer, "empty message");
    if (peer.stage == Peer::Stage::Login) {
        if (type != MsgType::Login) return cutOff(peer, "message before login");
        return handleLogin(peer, r);
    }
    // Only observed state and voice may come on their lanes, and only there.
    bool stateLane = type == MsgType::Sync || type == MsgType::Voice;
    if (stateLane != (lane != Lane::Control)) return cutOff(peer, "message on the wrong lane");
    switch (type) {
        case MsgType::ListRooms: {
            ListRoomsMsg m;
            if (!decode(r, m)) return cutOff(peer, "malformed room list request");
            RoomListMsg list;
            for (auto& [key, room] : rooms_) {
                if (key.first != peer.version || !room->visible) continue;
                if (list.rooms.size() >= kMaxRoomsListed) break;
                RoomInfo info{room->name, static_cast<uint8_t>(room->actors.size()), room->maxPlayers,
                              room->open, !room->joinKey.empty()};
                for (const auto& k : room->lobbyKeys) {
                    auto p = room->props.find(k);
                    if (p != room->props.end()) info.lobbyProps.emplace(k, p->second);
                }
                list.rooms.push_back(std::move(info));
            }
            return send(peer, encode(list));
        }
        case MsgType::CreateRoom:
            return handleCreate(peer, r);
        case MsgType::JoinRoom:
            return handleJoin(peer, r);
        case MsgType::LeaveRoom: {
            LeaveRoomMsg m;
            if (!decode(r, m)) return cutOff(peer, "malformed leave");
            return leaveRoom(peer, "left", true);
        }
        case MsgType::SetPlayerProps:
            return handlePlayerProps(peer, r);
        case MsgType::SetRoomProps:
            return handleRoomProps(peer, r);
        case MsgType::SetMaster:
            return handleSetMaster(peer, r);
        case MsgType::CloseConnection:
            return handleClose(peer, r);
        case MsgType::FindFriends:
            return handleFriends(peer, r);
        case MsgType::Ping: {
            PingMsg m;
            if (!decode(r, m)) return cutOff(peer, "malformed ping");
            m.type = MsgType::Pong;
            Room* room = roomOf(peer);
            m.serverTime = room ? clock_.now() - room->createdAt : 0;
            // Answered at once: a wait for the room's send would skew the client's clock.
            return send(peer, encode(m), Lane::Control, Delivery::Reliable, true);
        }
        case MsgType::SetTimeout: {
            SetTimeoutMsg m;
            if (!decode(r, m)) return cutOff(peer, "malformed time-out");
            peer.timeoutSeconds =
                std::clamp(static_cast<double>(m.seconds), 0.0, config_.maxBackgroundTimeoutSeconds);
            host_.setPeerTimeout(peer.id, std::max(peer.timeoutSeconds, config_.idleTimeoutSeconds));
            return;
        }
        case MsgType::Call:
            return handleCall(peer, r);
        case MsgType::Instantiate:
            return handleInstantiate(peer, r);
        case MsgType::Destroy:
            return handleDestroy(peer, r);
        case MsgType::Sync:
            return handleSync(peer, r);
        case MsgType::Voice:
            return handleVoice(peer, r);
        default:
            return cutOff(peer, "unknown message");
    }
}

void RoomServer::handleLogin(Peer& peer, Reader& r) {
    LoginMsg m;
    if (!decode(r, m) || m.version.empty()) return cutOff(peer, "malformed login");
    auto name = sessions_.verify(m.ticket);
    LoginResultMsg result;
    if (!name || name->empty() || name->size() > kMaxNameLength) {
        result.reason = "unknown session";
    } else if (!m.userId.empty() && m.userId != *name) {
        result.reason = "the user id is not the session's";
    } else {
        result.ok = true;
        result.userName = *name;
    }
    if (!result.ok) {
        log_.warning("login refused: {}", result.reason);
        send(peer, encode(result));
        return closePeer(peer);
    }
    // One connection per account: a newer login (a reconnect, often) replaces the older one.
    auto old = users_.find(*name);
    if (old != users_.end()) {
        auto op = peers_.find(old->second);
        if (op != peers_.end() && !op->second->closed) {
            FailMsg left{MsgType::Left, 0, "logged in elsewhere"};
            send(*op->second, encode(left));
            closePeer(*op->second);
        }
    }
    peer.stage = Peer::Stage::Ready;
    peer.version = m.version;
    peer.userName = *name;
    users_[*name] = peer.id;
    send(peer, encode(result));
}

void RoomServer::handleCreate(Peer& peer, Reader& r) {
    CreateRoomMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed create");
    auto fail = [&](const std::string& why) {
        FailMsg f{MsgType::JoinFailed, static_cast<uint8_t>(MsgType::CreateRoom), why};
        send(peer, encode(f));
    };
    if (roomOf(peer)) return fail("already in a room");
    if (!validName(m.name)) return fail("bad room name");
    if (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom) return fail("bad player limit");
    if (rooms_.size() >= config_.maxRooms) return fail("no room for more rooms");
    if (rooms_.contains({peer.version, m.name})) return fail("a room of that name exists");
    for (const auto& k : m.lobbyKeys) {
        if (!m.props.contains(k)) return fail("lobby key without a value: " + k);
    }
    auto room = std::make_unique<Room>();
    room->version = peer.version;
    room->name = m.name;
    room->createdAt = clock_.now();
    room->maxPlayers = m.maxPlayers;
    room->visible = m.visible;
    room->open = m.open;
    room->lobbyKeys = m.lobbyKeys;
    room->joinKey = m.joinKey;
    mergeInto(room->props, m.props);
    // Rooms made one after another get phases far apart: steps of the golden ratio over the interval.
    double phase = std::fmod(static_cast<double>(nextRoomSerial_++) * 0.6180339887498949, 1.0);
    room->nextSend = room->createdAt + phase * config_.roomSendSeconds;
    Room& ref = *room;
    rooms_[{peer.version, m.name}] = std::move(room);
    log_.info("{} made room {}", peer.userName, m.name);
    enterRoom(peer, ref);
}

void RoomServer::handleJoin(Peer& peer, Reader& r) {
    JoinRoomMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed join");
    auto fail = [&](const std::string& why) {
        FailMsg f{MsgType::JoinFailed, static_cast<uint8_t>(MsgType::JoinRoom), why};
        send(peer, encode(f));
    };
    if (roomOf(peer)) return fail("already in a room");
    // Rooms of another version are not there at all for this client.
    auto it = rooms_.find({peer.version, m.name});
    if (it == rooms_.end()) return fail("no such room");
    Room& room = *it->second;
    if (!room.open) return fail("the room is closed");
    if (room.actors.size() >= room.maxPlayers) return fail("the room is full");
    if (!room.joinKey.empty() &&
        (m.joinKey.size() != room.joinKey.size() ||
         sodium_memcmp(m.joinKey.data(), room.joinKey.data(), room.joinKey.size()) != 0))
        return fail("wrong password");
    enterRoom(peer, room);
}

void RoomServer::enterRoom(Peer& peer, Room& room) {
    int actor = room.nextActor++;
    room.actors[actor] = peer.id;
    room.playerProps[actor] = {};
    if (room.master == 0) room.master = actor;
    peer.room = &room;
    peer.actor = actor;

    JoinedMsg joined{room.name,       actor,     room.master, clock_.now() - room.createdAt,
                     room.maxPlayers, room.props};
    for (auto& [a, id] : room.actors)
        joined.players.push_back({a, peers_[id]->userName, room.playerProps[a]});
    send(peer, encode(joined));
    // Objects and kept calls follow in the order they happened, so a call on an object comes after it.
    for (const auto& k : room.kept) send(peer, k.message);
    toRoom(room, encode(PlayerJoinedMsg{{actor, peer.userName, {}}}), actor);
    log_.info("{} came into room {} as player {} ({} of {})", peer.userName, room.name, actor,
              room.actors.size(), room.maxPlayers);
}

void RoomServer::leaveRoom(Peer& peer, const std::string& reason, bool tellPeer) {
    Room* room = roomOf(peer);
    if (!room) {
        if (tellPeer) send(peer, encode(FailMsg{MsgType::Left, 0, reason}));
        return;
    }
    int actor = peer.actor;
    room->actors.erase(actor);
    room->playerProps.erase(actor);
    peer.room = nullptr;
    peer.actor = 0;
    if (tellPeer) send(peer, encode(FailMsg{MsgType::Left, 0, reason}));
    log_.info("{} is out of room {} ({}), {} of {} stay", peer.userName, room->name, reason,
              room->actors.size(), room->maxPlayers);
    if (room->actors.empty()) {
        log_.info("room {} closed", room->name);
        rooms_.erase({room->version, room->name});
        return;
    }
    // A leaving player takes its objects, and the calls on them, along.
    std::vector<int> owned;
    for (auto& [view, owner] : room->objects) {
        if (owner == actor) owned.push_back(view);
    }
    for (int view : owned) destroyObject(*room, view);
    std::erase_if(room->kept, [&](const Room::Kept& k) { return ownerOfView(k.viewId) == actor; });
    toRoom(*room, encode(ActorMsg{MsgType::PlayerLeft, actor}), 0);
    if (room->master == actor) {
        // The next player by number after the old master, wrapping round.
        auto next = room->actors.upper_bound(actor);
        room->master = next != room->actors.end() ? next->first : room->actors.begin()->first;
        toRoom(*room, encode(ActorMsg{MsgType::MasterChanged, room->master}), 0);
    }
}

void RoomServer::destroyObject(Room& room, int viewId, int byActor) {
    room.objects.erase(viewId);
    std::erase_if(room.kept, [&](const Room::Kept& k) { return k.viewId == viewId; });
    toRoom(room, encode(DestroyMsg{viewId}), byActor);
}

void RoomServer::handlePlayerProps(Peer& peer, Reader& r) {
    PlayerPropsMsg m;
    if (!decode(r, m) || m.props.size() > kMaxKeysPerWrite)
        return cutOff(peer, "malformed player properties");
    Room* room = roomOf(peer);
    if (!room) return refuse(peer, MsgType::SetPlayerProps, "not in a room");
    auto target = room->playerProps.find(m.actor);
    if (target == room->playerProps.end()) return refuse(peer, MsgType::SetPlayerProps, "no such player");
    std::string why = config_.rules.checkPlayerWrite(m.actor == peer.actor, isMaster(peer), m.props);
    PropertyTable merged = target->second;
    mergeInto(merged, m.props);
    if (why.empty() && merged.size() > kMaxKeysPerTable) why = "too many properties";
    if (!why.empty()) {
        // The writer already shows its value: put the room's value back on its copy, as the
        // answer to its write.
        PlayerPropsMsg restore{MsgType::PlayerProps, m.actor, peer.actor, {}};
        for (const auto& [k, v] : m.props) {
            auto cur = target->second.find(k);
            restore.props[k] = cur == target->second.end() ? Value{} : cur->second;
        }
        refuse(peer, MsgType::SetPlayerProps, why);
        return send(peer, encode(restore));
    }
    target->second = std::move(merged);
    // The writer hears its own write back too: that answer tells it where its write fell among
    // the others' writes of the same keys.
    toRoom(*room, encode(PlayerPropsMsg{MsgType::PlayerProps, m.actor, peer.actor, std::move(m.props)}), 0);
}

void RoomServer::handleRoomProps(Peer& peer, Reader& r) {
    RoomPropsMsg m;
    if (!decode(r, m) || m.props.size() > kMaxKeysPerWrite) return cutOff(peer, "malformed room properties");
    Room* room = roomOf(peer);
    if (!room) return refuse(peer, MsgType::SetRoomProps, "not in a room");
    std::string why = config_.rules.checkRoomWrite(isMaster(peer), room->lobbyKeys, m.props);
    PropertyTable merged = room->props;
    mergeInto(merged, m.props);
    if (why.empty() && merged.size() > kMaxKeysPerTable) why = "too many properties";
    if (!why.empty()) {
        RoomPropsMsg restore{MsgType::RoomProps, peer.actor, {}};
        for (const auto& [k, v] : m.props) {
            auto cur = room->props.find(k);
            restore.props[k] = cur == room->props.end() ? Value{} : cur->second;
        }
        refuse(peer, MsgType::SetRoomProps, why);
        return send(peer, encode(restore));
    }
    room->props = std::move(merged);
    toRoom(*room, encode(RoomPropsMsg{MsgType::RoomProps, peer.actor, std::move(m.props)}), 0);
}

void RoomServer::handleSetMaster(Peer& peer, Reader& r) {
    ActorMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed master change");
    Room* room = roomOf(peer);
    if (!room || !isMaster(peer))
        return refuse(peer, MsgType::SetMaster, "only the master hands the role on");
    if (!room->actors.contains(m.actor)) return refuse(peer, MsgType::SetMaster, "no such player");
    room->master = m.actor;
    toRoom(*room, encode(ActorMsg{MsgType::MasterChanged, m.actor}), 0);
}

void RoomServer::handleClose(Peer& peer, Reader& r) {
    ActorMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed close");
    Room* room = roomOf(peer);
    if (!room || !isMaster(peer))
        return refuse(peer, MsgType::CloseConnection, "only the master closes others");
    if (m.actor == peer.actor) return refuse(peer, MsgType::CloseConnection, "a player cannot close itself");
    Peer* target = peerOf(*room, m.actor);
    if (!target) return refuse(peer, MsgType::CloseConnection, "no such player");
    log_.info("{} closed the connection of {}", peer.userName, target->userName);
    leaveRoom(*target, "closed by the master", true);
    closePeer(*target);
}

void RoomServer::handleFriends(Peer& peer, Reader& r) {
    FindFriendsMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed friends request");
    FriendStatusMsg status;
    for (auto& name : m.names) {
        FriendInfo info{name, false, {}};
        auto u = users_.find(name);
        if (u != users_.end()) {
            auto p = peers_.find(u->second);
            if (p != peers_.end() && !p->second->closed) {
                info.online = true;
                Room* room = roomOf(*p->second);
                if (room && room->visible && room->version == peer.version) info.room = room->name;
            }
        }
        status.friends.push_back(std::move(info));
    }
    send(peer, encode(status));
}

void RoomServer::handleCall(Peer& peer, Reader& r) {
    CallMsg m;
    if (!decode(r, m) || m.method.empty()) return cutOff(peer, "malformed call");
    Room* room = roomOf(peer);
    if (!room) return;  // a call that raced a leave
    if (m.viewId >= kFirstPlayerViewId && !room->objects.contains(m.viewId)) return;  // object already gone
    m.sender = peer.actor;
    m.timestamp = sendTime(*room, m.timestamp);
    auto message = encode(m);
    if (isBuffered(m.target)) {
        if (room->kept.size() >= config_.maxKeptPerRoom)
            return refuse(peer, MsgType::Call, "too many kept calls");
        room->kept.push_back({m.viewId, false, message});
    }
    switch (m.target) {
        case Target::All:
        case Target::Others:
        case Target::AllBuffered:
        case Target::OthersBuffered:
            return toRoom(*room, message, peer.actor);
        case Target::Master:
            if (room->master != peer.actor) {
                if (Peer* p = peerOf(*room, room->master)) send(*p, message);
            }
            return;
        case Target::Player:
            if (m.targetActor != peer.actor) {
                if (Peer* p = peerOf(*room, m.targetActor)) send(*p, message);
            }
            return;
    }
}

void RoomServer::handleInstantiate(Peer& peer, Reader& r) {
    InstantiateMsg m;
    if (!decode(r, m) || m.templateName.empty()) return cutOff(peer, "malformed instantiation");
    Room* room = roomOf(peer);
    if (!room) return;
    if (ownerOfView(m.viewId) != peer.actor || room->objects.contains(m.viewId))
        return refuse(peer, MsgType::Instantiate, "that object id is not the sender's");
    int owned = static_cast<int>(std::count_if(room->objects.begin(), room->objects.end(),
                                               [&](auto& o) { return o.second == peer.actor; }));
    if (owned >= kMaxObjectsPerActor || room->kept.size() >= config_.maxKeptPerRoom)
        return refuse(peer, MsgType::Instantiate, "too many objects");
    m.owner = peer.actor;
    m.timestamp = now(*room);
    auto message = encode(m);
    room->objects[m.viewId] = peer.actor;
    room->kept.push_back({m.viewId, true, message});
    toRoom(*room, message, peer.actor);
}

void RoomServer::handleDestroy(Peer& peer, Reader& r) {
    DestroyMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed destroy");
    Room* room = roomOf(peer);
    if (!room) return;
    auto it = room->objects.find(m.viewId);
    if (it == room->objects.end()) return;  // already gone
    if (it->second != peer.actor && !isMaster(peer))
        return refuse(peer, MsgType::Destroy, "only the owner or the master destroys an object");
    destroyObject(*room, m.viewId, peer.actor);
}

void RoomServer::handleSync(Peer& peer, Reader& r) {
    // This runs for every update of every player, so the message is read straight through and the
    // items the sender may move are copied as they stand; the rest is the layout of SyncMsg.
    r.i32();  // the sender and time it claims: the service's own go in their place
    r.f32();
    size_t n = r.u8();
    if (n > kMaxSyncItems) r.fail();
    Room* room = roomOf(peer);
    std::vector<uint8_t>& items = syncItems_;
    items.clear();
    size_t kept = 0;
    for (size_t i = 0; i < n && r.ok(); ++i) {
        const uint8_t* start = r.rest().data();
        int viewId = r.i32();
        for (int f = 0; f < 3 + 4; ++f) r.f32();  // position, rotation
        size_t animator = r.u8();
        if (animator > kMaxAnimatorValues) r.fail();
        for (size_t j = 0; j < animator && r.ok(); ++j) r.f32();
        if (!r.ok() || !room) continue;
        // Only an object's owner moves it; scene objects move with the master.
        bool mine = false;
        if (viewId < kFirstPlayerViewId) {
            mine = room->master == peer.actor;
        } else {
            auto it = room->objects.find(viewId);
            mine = it != room->objects.end() && it->second == peer.actor;
        }
        if (!mine) continue;
        items.insert(items.end(), start, r.rest().data());
        ++kept;
    }
    if (!r.ok() || !r.atEnd()) return cutOff(peer, "malformed state");
    if (!room || kept == 0) return;
    Writer header;
    header.u8(static_cast<uint8_t>(MsgType::Sync));
    header.i32(peer.actor);
    header.f32(now(*room));
    header.u8(static_cast<uint8_t>(kept));
    auto& bytes = room->syncBytes;
    size_t begin = bytes.size();
    bytes.insert(bytes.end(), header.bytes().begin(), header.bytes().end());
    bytes.insert(bytes.end(), items.begin(), items.end());
    room->pendingSync.push_back({peer.actor, begin, bytes.size() - begin});
}

void RoomServer::handleVoice(Peer& peer, Reader& r) {
    VoiceMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed voice");
    Room* room = roomOf(peer);
    if (!room) return;
    m.sender = peer.actor;
    toRoom(*room, encode(m), peer.actor, Lane::Voice, Delivery::Unreliable);
}

void RoomServer::refuse(Peer& peer, MsgType what, const std::string& reason) {
    log_.warning("refused {} from {}: {}", static_cast<int>(what), peer.userName, reason);
    send(peer, encode(FailMsg{MsgType::Refused, static_cast<uint8_t>(what), reason}));
}

void RoomServer::cutOff(Peer& peer, const std::string& why) {
    log_.warning("cut off peer {} ({}): {}", peer.id, peer.userName.empty() ? "no login" : peer.userName,
                 why);
    ++stats_.peersCutOff;
    closePeer(peer);
}

void RoomServer::closePeer(Peer& peer) {
    if (peer.closed) return;
    leaveRoom(peer, "closed", false);
    if (!peer.userName.empty()) {
        auto u = users_.find(peer.userName);
        if (u != users_.end() && u->second == peer.id) users_.erase(u);
    }
    sendQueued(peer);  // what it was told before it goes, such as why
    peer.closed = true;
    host_.disconnect(peer.id);
    closing_.push_back(peer.id);
}

void RoomServer::send(Peer& peer, std::span<const uint8_t> plain, Lane lane, Delivery delivery, bool soon) {
    if (peer.closed || !peer.seal) return;
    // Reliable messages and observed state are gathered per peer and leave at the end of the pass;
    // anything else, and a message too large to share a packet, goes at once.
    BatchWriter* batch = nullptr;
    size_t limit = kMaxPacketBytes;
    if (lane == Lane::Control && delivery == Delivery::Reliable) {
        batch = &peer.control;
    } else if (lane == Lane::State && delivery == Delivery::Unreliable) {
        batch = &peer.state;
        limit = kMaxStatePacketBytes;
    }
    if (!batch || BatchWriter::kMessageOverhead + plain.size() + PacketSeal::kOverhead > limit) {
        if (batch) sendBatch(peer, *batch, lane, delivery);  // keeps the lane's order
        return sealAndSend(peer, plain, lane, delivery);
    }
    if (batch->sizeWith(plain.size()) + PacketSeal::kOverhead > limit)
        sendBatch(peer, *batch, lane, delivery);
    batch->add(plain);
    if (peer.room && lane == Lane::Control && !soon)
        peer.room->reliableDue =
            std::min(peer.room->reliableDue, clock_.now() + config_.maxReliableWaitSeconds);
    if ((soon || !peer.room) && !peer.queued) {
        peer.queued = true;
        queued_.push_back(peer.id);
    }
}

void RoomServer::sealAndSend(Peer& peer, std::span<const uint8_t> plain, Lane lane, Delivery delivery) {
    peer.seal->seal(lane, plain, sealed_);
    ++stats_.packetsOut;
    stats_.bytesOut += sealed_.size();
    host_.send(peer.id, lane, delivery, sealed_);
}

void RoomServer::sendBatch(Peer& peer, BatchWriter& batch, Lane lane, Delivery delivery) {
    if (batch.empty()) return;
    sealAndSend(peer, batch.packet(), lane, delivery);
    batch.clear();
}

void RoomServer::sendQueued(Peer& peer) {
    if (peer.closed || !peer.seal) return;
    sendBatch(peer, peer.control, Lane::Control, Delivery::Reliable);
    sendBatch(peer, peer.state, Lane::State, Delivery::Unreliable);
}

void RoomServer::endPass() {
    for (PeerId id : queued_) {
        auto it = peers_.find(id);
        if (it == peers_.end()) continue;
        sendQueued(*it->second);
        it->second->queued = false;
    }
    queued_.clear();
    for (PeerId id : closing_) peers_.erase(id);
    closing_.clear();
}

void RoomServer::toRoom(Room& room, std::span<const uint8_t> plain, int exceptActor, Lane lane,
                        Delivery delivery) {
    for (auto& [actor, id] : room.actors) {
        if (actor == exceptActor) continue;
        auto it = peers_.find(id);
        if (it != peers_.end()) send(*it->second, plain, lane, delivery);
    }
}

RoomServer::Peer* RoomServer::peerOf(Room& room, int actor) {
    auto a = room.actors.find(actor);
    if (a == room.actors.end()) return nullptr;
    auto p = peers_.find(a->second);
    return p == peers_.end() ? nullptr : p->second.get();
}

RoomServer::Room* RoomServer::roomOf(Peer& peer) {
    return peer.room;
}

bool RoomServer::isMaster(Peer& peer) {
    Room* room = roomOf(peer);
    return room && room->master == peer.actor;
}

}  // namespace hb::rooms
