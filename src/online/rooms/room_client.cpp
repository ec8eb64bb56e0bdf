/*
 * Runs one client session with the room service as a state machine, from connecting through a
 * sealed handshake and login to the lobby and a room. service() is the pump: it polls the
 * transport, and packets pass through onTransport() to be opened, receive() to be kept or passed
 * on, and dispatch() to change state and raise signals. After the hello, outgoing messages go
 * through sendMessage(), which needs the seal made in the handshake. Property writes, new objects
 * and destroyed ones take effect here right after sending. A lost or failed connection ends in
 * dropped(), which plans the next attempt while one is wanted.
 */
#include "online/rooms/room_client.h"

#include <algorithm>

#include "protocol/room/batch.h"
#include "protocol/room/join_key.h"
#include "protocol/room/limits.h"

namespace hb::online {

using namespace hb::room;

namespace {
// At the default ping interval of one second, this covers about the last eight seconds.
constexpr size_t kTimeSamples = 8;
// playerProperties() returns a reference, so its empty answer has to be an object that outlives
// the call.
const PropertyTable kNoProperties;
}  // namespace

RoomClient::RoomClient(Host& host, const Clock& clock, RandomBytes& random, Log& log, RoomClientConfig config)
    : host_(host), clock_(clock), random_(random), log_(log), config_(std::move(config)) {}

// Closes the transport peer without going through dropped(), so no signal is raised during
// destruction.
RoomClient::~RoomClient() {
    if (peer_) host_.disconnect(peer_);
}

// Acts only from Offline. Called during a back-off wait, it cancels the wait and tries at once.
void RoomClient::connect() {
    wanted_ = true;
    if (connection_ != RoomConnection::Offline) return;
    reconnectAt_ = -1;
    connection_ = RoomConnection::Connecting;
    connectStarted_ = clock_.now();
    loggedIn_ = false;
    seal_.reset();
    // Each attempt gets its own key pair: the public half goes out in the hello, and the session
    // keys are derived from the pair when the welcome arrives.
    ephemeral_ = KeyPair::generate(random_);
    peer_ = host_.connect(config_.address);
    // wanted_ is already set, so this failure also schedules another attempt.
    if (!peer_) dropped("bad address " + config_.address);
}

// wanted_ is cleared before dropped() runs, which keeps it from planning a reconnect.
void RoomClient::disconnect() {
    wanted_ = false;
    rejoinName_.clear();
    if (peer_) host_.disconnect(peer_);
    peer_ = 0;
    if (connection_ != RoomConnection::Offline) dropped("disconnected");
}

void RoomClient::dropped(const std::string& reason) {
    // Read before connection_ becomes Offline, after which inRoom() would say no.
    bool wasInRoom = inRoom();
    if (wasInRoom) {
        rejoinName_ = roomName_;
        rejoinKey_ = roomJoinKey_;
    }
    if (peer_) host_.disconnect(peer_);
    peer_ = 0;
    seal_.reset();
    loggedIn_ = false;
    // The connection state is taken down before any signal is raised, so handlers already see
    // Offline.
    connection_ = RoomConnection::Offline;
    pausedMessages_.clear();
    if (wasInRoom) {
        clearRoom();
        onLeftRoom.raise(reason);
    }
    log_.info("room service: {}", reason);
    onDisconnected.raise(reason);
    if (wanted_) {
        // Back off, doubling up to the limit, with jitter so a crowd dropped together comes back spread out.
        reconnectDelay_ = reconnectDelay_ <= 0
                              ? config_.reconnectFirstDelaySeconds
                              : std::min(reconnectDelay_ * 2, config_.reconnectMaxDelaySeconds);
        // The byte scales the delay by 0.5 to 1. With the default config the delays before scaling
        // run 0.5, 1, 2, 4, 8, 16 and then 30 seconds, so the first retry comes after 0.25 to 0.5
        // seconds.
        double jitter = 0.5 + 0.5 * (random_.byte() / 255.0);
        reconnectAt_ = clock_.now() + reconnectDelay_ * jitter;
    }
}

// Resets what belongs to one room. The rejoin fields are left alone, because dropped() fills them
// just before calling this, and roundTrip_ stays because joinedRoom() uses it for its first time
// estimate.
void RoomClient::clearRoom() {
    roomName_.clear();
    roomJoinKey_.clear();
    actor_ = master_ = maxPlayers_ = 0;
    players_.clear();
    roomProps_.clear();
    unanswered_.clear();
    objects_.clear();
    tracks_.clear();
    outgoing_.clear();
    timeSamples_.clear();
    timeOffset_ = 0;
}

void RoomClient::service() {
    std::vector<NetEvent> events;
    host_.poll(events, 0);
    for (auto& e : events) onTransport(e);
    // What arrived while paused is raised first, in order, then what came since.
    double t = clock_.now();
    // A reconnectAt_ of -1 means that no attempt is planned.
    if (connection_ == RoomConnection::Offline && wanted_ && reconnectAt_ >= 0 && t >= reconnectAt_)
        connect();
    // The limit covers the handshake and the login too, since connection_ stays Connecting until
    // the login result is handled.
    if (connection_ == RoomConnection::Connecting && t - connectStarted_ > config_.connectTimeoutSeconds)
        dropped("connecting timed out");
    if (!paused_) {
        // A handler may pause again partway through, so paused_ is tested before each message and
        // the rest stay queued.
        while (!pausedMessages_.empty() && !paused_) {
            // Moved out before dispatching, because a handler may lead to dropped(), which clears
            // the queue.
            auto m = std::move(pausedMessages_.front());
            pausedMessages_.pop_front();
            dispatch(m);
        }
    }
    if (!loggedIn_) return;
    if (t >= nextPing_) {
        nextPing_ = t + config_.pingIntervalSeconds;
        PingMsg ping;
        ping.clientTime = t;
        sendMessage(encode(ping));
    }
    if (inRoom() && t >= nextSend_) {
        nextSend_ = t + config_.sendIntervalSeconds;
        sendObserved();
    }
    host_.flush();
}

void RoomClient::sendNow() {
    host_.flush();
}

void RoomClient::onTransport(NetEvent& event) {
    // Events of a peer already given up are ignored, including those left in the same poll batch
    // after a drop, so they can't disturb a newer connection.
    if (event.peer != peer_ || peer_ == 0) return;
    switch (event.type) {
        case NetEvent::Type::Connected:
            host_.send(peer_, Lane::Control, Delivery::Reliable, makeHello(ephemeral_.publicKey));
            return;
        case NetEvent::Type::Disconnected:
            // The transport has already lost this peer; zeroing the id keeps dropped() from
            // disconnecting it again.
            peer_ = 0;
            return dropped("connection lost");
        case NetEvent::Type::Received:
            break;
    }
    // Without a seal, the only packet accepted is the welcome. Everything after it must open with
    // the session keys.
    if (!seal_) {
        auto welcome = readWelcome(event.data);
        if (!welcome) return dropped("the service did not answer the handshake");
        if (config_.serverKey && *config_.serverKey != welcome->serverPublic) {
            // Cleared before dropped(), so a key mismatch ends the retries as well.
            wanted_ = false;
            return dropped("the service's key is not the expected one");
        }
        auto keys = clientSessionKeys(ephemeral_, welcome->serverPublic, welcome->nonce);
        if (!keys) return dropped("key exchange failed");
        seal_.emplace(*keys);
        sendMessage(encode(LoginMsg{config_.version, config_.userId, config_.ticket}));
        // Flushed here because service() returns before its own flush until the login has
        // succeeded.
        host_.flush();
        return;
    }
    std::vector<uint8_t> plain;
    // A packet that does not open is skipped and the connection stays up.
    if (seal_->open(event.lane, event.data, plain) != PacketSeal::Opened::Ok) return;
    if (plain.empty() || static_cast<MsgType>(plain[0]) != MsgType::Batch) return receive(plain);
    // The service gathers what it has for us into one packet; its messages count one by one.
    std::vector<std::span<const uint8_t>> messages;
    if (!splitBatch(std::span<const uint8_t>(plain).subspan(1), messages)) {
        log_.error("room service: malformed batch");
        return;
    }
    // The id is remembered rather than just tested for zero: a handler may drop this connection
    // and start another, and the remaining messages belong to the old one.
    room::PeerId peer = peer_;
    for (auto message : messages) {
        if (peer_ != peer || !seal_) return;  // a message before dropped the connection
        receive(message);
    }
}

// Before login, messages are dispatched even while paused; otherwise the login result that sets
// loggedIn_ would never be handled. After a resume, new arrivals still join the queue until
// service() has emptied it, which keeps the order.
void RoomClient::receive(std::span<const uint8_t> plain) {
    // While paused, and until what was kept meanwhile has been raised, arrivals wait their turn.
    if ((paused_ || !pausedMessages_.empty()) && loggedIn_) {
        if (paused_ && !plain.empty() && static_cast<MsgType>(plain[0]) == MsgType::Sync)
            return;  // stale by resume
        // Skipping a message would leave the players, properties or objects out of step, so an
        // overflow gives up the whole connection. If the client goes back into the room, the
        // joined message brings a new snapshot.
        if (pausedMessages_.size() >= config_.maxPausedMessages) {
            log_.error("room service: too much arrived while paused");
            return dropped("overflow while paused");
        }
        // Copied, because the span points into a buffer that is gone once onTransport() returns.
        pausedMessages_.emplace_back(plain.begin(), plain.end());
        return;
    }
    dispatch(plain);
}

// Works in two stages: the first switch takes messages that may come at any time, the second those
// that mean something only inside a room. Fields are updated before the matching signal is raised,
// so a handler reads the new state.
void RoomClient::dispatch(std::span<const uint8_t> plain) {
    Reader r(plain);
    auto type = static_cast<MsgType>(r.u8());
    // A malformed message is logged and skipped; it does not end the connection.
    auto bad = [&] { log_.error("room service: malformed message {}", static_cast<int>(type)); };
    switch (type) {
        case MsgType::LoginResult: {
            LoginResultMsg m;
            if (!decode(r, m)) return bad();
            if (!m.ok) {
                wanted_ = false;  // a refused session will not get better by asking again
                return dropped("login refused: " + m.reason);
            }
            loggedIn_ = true;
            userName_ = m.userName;
            // Reset on login rather than when the transport connects, so attempts that fail in the
            // handshake or login keep lengthening the back-off.
            reconnectDelay_ = 0;
            connection_ = RoomConnection::InLobby;
            nextPing_ = clock_.now();
            onConnected.raise();
            // Tested after onConnected, so a handler that calls leaveRoom() cancels the return.
            // rejoinName_ is kept until the service answers; a drop while still joining therefore
            // leads to another try.
            if (!rejoinName_.empty()) {
                connection_ = RoomConnection::Joining;
                sendMessage(encode(JoinRoomMsg{rejoinName_, rejoinKey_}));
                roomJoinKey_ = rejoinKey_;
            }
            return;
        }
        case MsgType::RoomList: {
            RoomListMsg m;
            if (!decode(r, m)) return bad();
            roomList_ = std::move(m.rooms);
            return onRoomList.raise();
        }
        case MsgType::Joined: {
            JoinedMsg m;
            if (!decode(r, m)) return bad();
            return joinedRoom(m);
        }
        case MsgType::JoinFailed: {
            FailMsg m;
            if (!decode(r, m)) return bad();
            if (connection_ == RoomConnection::Joining) connection_ = RoomConnection::InLobby;
            // A room that could not be entered is forgotten, so later reconnects stop in the
            // lobby.
            rejoinName_.clear();
            return onJoinFailed.raise(static_cast<MsgType>(m.what), m.reason);
        }
        case MsgType::Left: {
            FailMsg m;
            if (!decode(r, m)) return bad();
            rejoinName_.clear();
            // The reason text serves as a code here: exactly this string turns off reconnecting,
            // so its wording must match what the service sends.
            if (m.reason == "logged in elsewhere") wanted_ = false;
            // A Left that comes in after leaveRoom() has already moved to the lobby raises nothing
            // a second time.
            if (inRoom() || connection_ == RoomConnection::Joining) {
                if (inRoom()) log_.info("room service: out of room {} ({})", roomName_, m.reason);
                connection_ = RoomConnection::InLobby;
                clearRoom();
                onLeftRoom.raise(m.reason);
            }
            return;
        }
        case MsgType::Refused: {
            FailMsg m;
            if (!decode(r, m)) return bad();
            log_.warning("room service refused: {}", m.reason);
            return onRefused.raise(static_cast<MsgType>(m.what), m.reason);
        }
        case MsgType::FriendStatus: {
            FriendStatusMsg m;
            if (!decode(r, m)) return bad();
            friends_ = std::move(m.friends);
            return onFriends.raise();
        }
        case MsgType::Pong: {
            PingMsg m;
            if (!decode(r, m)) return bad();
            // For example, a ping sent at local 100.00 returns at 100.08 with server time 40.00.
            // The round trip is 0.08, and the offset is 40.00 + 0.04 - 100.08 = -60.04, so the
            // room's clock reads 40.04 now.
            double t = clock_.now();
            double rtt = std::max(0.0, t - m.clientTime);
            roundTrip_ = rtt;
            // The offset belongs to a room's clock, so in the lobby only the round trip is kept.
            if (!inRoom()) return;
            // The sample with the shortest round trip is the one least skewed by queueing.
            timeSamples_.push_back({rtt, m.serverTime + rtt / 2 - t});
            if (timeSamples_.size() > kTimeSamples) timeSamples_.pop_front();
            auto best = std::min_element(timeSamples_.begin(), timeSamples_.end(),
                                         [](auto& a, auto& b) { return a.roundTrip < b.roundTrip; });
            timeOffset_ = best->offset;
            return;
        }
        default:
            break;
    }
    if (!inRoom()) return;  // room traffic that raced a leave
    switch (type) {
        case MsgType::PlayerJoined: {
            PlayerJoinedMsg m;
            if (!decode(r, m)) return bad();
            int actor = m.player.actor;
            players_[actor] = RoomPlayer{actor, m.player.name, std::move(m.player.props)};
            log_.info("room service: {} came in as player {}, {} in the room", m.player.name, actor,
                      players_.size());
            return onPlayerEntered.raise(actor);
        }
        case MsgType::PlayerLeft: {
            ActorMsg m;
            if (!decode(r, m)) return bad();
            // Gone from the room when the signal runs, but who it was is still at hand, and its
            // properties (the name to say who left) still read through player() meanwhile.
            if (auto it = players_.find(m.actor); it != players_.end()) {
                leaver_ = std::move(it->second);
                players_.erase(it);
            } else {
                // A leave for a player not known here is still raised, with an empty name and no
                // properties.
                leaver_ = RoomPlayer{m.actor, {}, {}};
            }
            // No onDestroy is raised for these objects here; onPlayerLeft is the sign that they
            // are gone.
            std::erase_if(objects_, [&](auto& o) { return o.second.owner == m.actor; });
            log_.info("room service: {} left, {} in the room", leaver_->name, players_.size());
            onPlayerLeft.raise(m.actor, *leaver_);
            leaver_.reset();
            return;
        }
        case MsgType::MasterChanged: {
            ActorMsg m;
            if (!decode(r, m)) return bad();
            master_ = m.actor;
            return onMasterChanged.raise(m.actor);
        }
        case MsgType::PlayerProps: {
            PlayerPropsMsg m;
            if (!decode(r, m)) return bad();
            auto it = players_.find(m.actor);
            if (it == players_.end()) return;
            PropertyTable changed = takeWrite(m.actor, m.sender, it->second.props, m.props);
            if (!changed.empty()) onPlayerProperties.raise(m.actor, changed);
            return;
        }
        case MsgType::RoomProps: {
            RoomPropsMsg m;
            if (!decode(r, m)) return bad();
            PropertyTable changed = takeWrite(kRoomTable, m.sender, roomProps_, m.props);
            if (!changed.empty()) onRoomProperties.raise(changed);
            return;
        }
        case MsgType::Call: {
            CallMsg m;
            if (!decode(r, m)) return bad();
            return onCall.raise(
                RoomCall{m.viewId, std::move(m.method), std::move(m.args), m.sender, m.timestamp, m.target});
        }
        case MsgType::Instantiate: {
            InstantiateMsg m;
            if (!decode(r, m)) return bad();
            NetObject o{m.viewId,   m.owner,    m.templateName, m.group,
                        m.position, m.rotation, m.timestamp,    m.args};
            // Stored before the signal so that handlers find it in objects(). A std::map reference
            // stays valid when a handler adds further objects.
            auto& stored = objects_[m.viewId] = std::move(o);
            return onInstantiate.raise(stored);
        }
        case MsgType::Destroy: {
            DestroyMsg m;
            if (!decode(r, m)) return bad();
            tracks_.erase(m.viewId);
            // An id from a player's range that is no longer held, such as one destroy() removed
            // already, is ignored. Lower ids are raised even without an entry in objects_.
            if (objects_.erase(m.viewId) == 0 && m.viewId >= kFirstPlayerViewId) return;
            return onDestroy.raise(m.viewId);
        }
        case MsgType::Sync: {
            SyncMsg m;
            if (!decode(r, m)) return bad();
            for (auto& item : m.items) {
                // State travels on its own unreliable lane and may arrive before the object's
                // creation or after its removal. Without this test, indexing tracks_ would create
                // a track for an object that does not exist here.
                if (item.viewId >= kFirstPlayerViewId && !objects_.contains(item.viewId)) continue;
                tracks_[item.viewId].push(
                    m.timestamp, ObservedState{item.position, item.rotation, std::move(item.animator)});
            }
            return;
        }
        case MsgType::Voice: {
            VoiceMsg m;
            if (!decode(r, m)) return bad();
            return onVoice.raise(m.sender, m.frame);
        }
        default:
            return bad();
    }
}

// Handles created, joined and re-entered rooms alike. The message is a full snapshot, so nothing
// from an earlier room is merged with it.
void RoomClient::joinedRoom(JoinedMsg& m) {
    clearRoom();
    connection_ = RoomConnection::InRoom;
    rejoinName_.clear();
    roomName_ = m.room;
    actor_ = m.actor;
    master_ = m.master;
    maxPlayers_ = m.maxPlayers;
    roomProps_ = std::move(m.roomProps);
    for (auto& p : m.players) players_[p.actor] = RoomPlayer{p.actor, std::move(p.name), std::move(p.props)};
    // Until the first ping comes back, take the room's time as it was sent, half a round trip late.
    timeOffset_ = m.roomTime + roundTrip_ / 2 - clock_.now();
    // Makes a ping due at once, so that a measured offset soon replaces the estimate above.
    nextPing_ = clock_.now();
    log_.info("room service: in room {} as player {}, {} in the room", roomName_, actor_, players_.size());
    onJoinedRoom.raise();
}

// True means handed to the transport, not delivered. Callers that change local state test the
// result first, so an unsent change is not shown here.
bool RoomClient::sendMessage(const std::vector<uint8_t>& plain, Lane lane, Delivery delivery) {
    if (!seal_ || !peer_) return false;
    // The limit applies to the sealed packet, so the seal's overhead is counted in.
    if (plain.size() + PacketSeal::kOverhead > kMaxPacketBytes) {
        log_.error("room service: message of {} bytes is too large to send", plain.size());
        return false;
    }
    host_.send(peer_, lane, delivery, seal_->seal(lane, plain));
    return true;
}

// Negative values become 0. In the foreground the value is only stored and takes effect on the
// next move to the background.
void RoomClient::setBackgroundTimeout(double seconds) {
    backgroundTimeout_ = std::max(0.0, seconds);
    if (inBackground_) applyTimeout();
}

void RoomClient::setInBackground(bool inBackground) {
    if (inBackground == inBackground_) return;
    inBackground_ = inBackground;
    applyTimeout();
    sendNow();  // the application may stop right after this
}

// The service gets the background value, or 0 in the foreground, while the local limit never falls
// below 15 seconds. A background timeout of 60 gives 60 on both sides; one of 5 tells the service
// 5 and keeps 15 here.
void RoomClient::applyTimeout() {
    double seconds = inBackground_ ? backgroundTimeout_ : 0;
    sendMessage(encode(SetTimeoutMsg{static_cast<float>(seconds)}));
    if (peer_) host_.setPeerTimeout(peer_, std::max(seconds, kForegroundTimeoutSeconds));
}

// Resuming raises nothing by itself; the kept messages are raised by the next service().
void RoomClient::setPaused(bool paused) {
    paused_ = paused;
}

void RoomClient::requestRoomList() {
    sendMessage(encode(ListRoomsMsg{}));
}

void RoomClient::createRoom(const CreateRoomOptions& o) {
    // This refusal is raised at once, inside the call, while the service's own answer arrives
    // later through service().
    if (connection_ != RoomConnection::InLobby)
        return onJoinFailed.raise(MsgType::CreateRoom, "not in the lobby");
    // The player count is clamped before it is narrowed to a byte, so a request for 0 becomes 1.
    CreateRoomMsg m{o.name,
                    static_cast<uint8_t>(std::clamp(o.maxPlayers, 1, kMaxPlayersPerRoom)),
                    o.visible,
                    o.open,
                    o.props,
                    o.lobbyKeys,
                    joinKeyFor(o.name, o.password)};
    roomJoinKey_ = m.joinKey;
    // Joining is entered only if the message was handed over; otherwise the client remains in the
    // lobby and may try again.
    if (sendMessage(encode(m))) connection_ = RoomConnection::Joining;
}

void RoomClient::joinRoom(const std::string& name, const std::string& password) {
    if (connection_ != RoomConnection::InLobby)
        return onJoinFailed.raise(MsgType::JoinRoom, "not in the lobby");
    JoinRoomMsg m{name, joinKeyFor(name, password)};
    roomJoinKey_ = m.joinKey;
    if (sendMessage(encode(m))) connection_ = RoomConnection::Joining;
}

void RoomClient::leaveRoom() {
    // After a drop the room is only remembered, to go back into on reconnecting: forget it.
    rejoinName_.clear();
    rejoinKey_.clear();
    // Also gives up a join still under way, in which case onLeftRoom is raised without an
    // onJoinedRoom before it.
    if (!inRoom() && connection_ != RoomConnection::Joining) return;
    if (inRoom()) log_.info("room service: out of room {} (left)", roomName_);
    sendMessage(encode(LeaveRoomMsg{}));
    connection_ = RoomConnection::InLobby;
    clearRoom();
    onLeftRoom.raise("left");
}

void RoomClient::findFriends(const std::vector<std::string>& names) {
    FindFriendsMsg m;
    // Names beyond the limit are left out of the question without an error.
    m.names.assign(names.begin(), names.begin() + std::min(names.size(), kMaxFriendsAsked));
    sendMessage(encode(m));
}

const RoomPlayer* RoomClient::player(int actor) const {
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : &it->second;
}

// The given actor need not be present. With players 1, 3 and 7, actor 3 gives 7, actor 4 gives 7,
// and actor 7 wraps round to 1.
int RoomClient::nextPlayer(int actor) const {
    if (players_.size() < 2) return 0;
    auto it = players_.upper_bound(actor);
    return it != players_.end() ? it->first : players_.begin()->first;
}

// Only asks the service; master_ changes when MasterChanged comes back.
void RoomClient::setMaster(int actor) {
    if (inRoom()) sendMessage(encode(ActorMsg{MsgType::SetMaster, actor}));
}

void RoomClient::closeConnection(int actor) {
    if (inRoom()) sendMessage(encode(ActorMsg{MsgType::CloseConnection, actor}));
}

// The result refers to the live table, so it must not be held after the player has gone. A
// leaver's table is found only while onPlayerLeft is being raised.
const PropertyTable& RoomClient::playerProperties(int actor) const {
    auto* p = player(actor);
    if (!p && leaver_ && leaver_->actor == actor) p = &*leaver_;
    return p ? p->props : kNoProperties;
}

PropertyTable RoomClient::takeWrite(int table, int sender, PropertyTable& props, const PropertyTable& write) {
    // This client shows its own writes at once. The service answers each one, in its order among
    // the other writers' of the same keys: a write of another that comes in before that answer was
    // taken before ours and is over already, so the keys of an unanswered write stay as they are.
    // The answer itself carries the room's value, which is ours unless the write was refused.
    PropertyTable taken;
    // Say this client sets a key to 5 while another's write of 3 is on its way. The count is 1, so
    // the 3 is skipped; the answer 5 brings the count to 0 and changes nothing. Had the write been
    // refused, the answer would carry the room's value, say 7, which differs and is taken.
    for (const auto& [key, value] : write) {
        auto pending = unanswered_.find({table, key});
        if (sender == actor_ && pending != unanswered_.end()) {
            if (--pending->second == 0) unanswered_.erase(pending);
        } else if (pending != unanswered_.end()) {
            continue;
        }
        auto current = props.find(key);
        // An empty (monostate) value for a key not held here counts as no change, so it raises no
        // signal.
        bool same =
            current == props.end() ? std::holds_alternative<std::monostate>(value) : current->second == value;
        if (!same) taken[key] = value;
    }
    mergeInto(props, taken);
    return taken;
}

void RoomClient::setPlayerProperties(int actor, const PropertyTable& changes) {
    auto it = players_.find(actor);
    if (!inRoom() || it == players_.end() || changes.empty()) return;
    // Sent before anything is changed: if sending fails, the table and the counts stay as they
    // were and no signal is raised.
    if (!sendMessage(encode(PlayerPropsMsg{MsgType::SetPlayerProps, actor, 0, changes}))) return;
    // Counted per key, not per message, because takeWrite() settles each key of the answer
    // separately.
    for (const auto& [key, value] : changes) ++unanswered_[{actor, key}];
    mergeInto(it->second.props, changes);
    onPlayerProperties.raise(actor, changes);
}

void RoomClient::setRoomProperties(const PropertyTable& changes) {
    if (!inRoom() || changes.empty()) return;
    // Follows the same order as setPlayerProperties(): send, count, merge, raise.
    if (!sendMessage(encode(RoomPropsMsg{MsgType::SetRoomProps, 0, changes}))) return;
    for (const auto& [key, value] : changes) ++unanswered_[{kRoomTable, key}];
    mergeInto(roomProps_, changes);
    onRoomProperties.raise(changes);
}

bool RoomClient::call(int viewId, const std::string& method, Target target, std::vector<Value> args,
                      int targetActor) {
    if (!inRoom()) return false;
    if (args.size() > kMaxArguments || method.empty() || method.size() > kMaxNameLength) {
        log_.error("room service: call {} has a bad name or too many arguments", method);
        return false;
    }
    // A call to all both runs here and is sent. One to the master, made by the master, or to this
    // very player runs here without touching the network. Targets that match none of these cases
    // are only sent.
    bool runHere = target == Target::All || target == Target::AllBuffered ||
                   (target == Target::Master && isMaster()) ||
                   (target == Target::Player && targetActor == actor_);
    bool sendOn =
        !(target == Target::Master && isMaster()) && !(target == Target::Player && targetActor == actor_);
    // A call carries the server time at which it was sent, so the sender's own copy and every
    // other see one timestamp however long the network took to bring it.
    float sentAt = serverTimeFloat();
    if (sendOn) {
        CallMsg m{actor_, viewId, method, target, targetActor, sentAt, args};
        // Returns before the local run, so a call that could not be sent does not run here alone.
        if (!sendMessage(encode(m))) return false;
    }
    // Runs the handlers before call() returns, without waiting for the service. The arguments can
    // be moved now because the message took its own copy.
    if (runHere) onCall.raise(RoomCall{viewId, method, std::move(args), actor_, sentAt, target});
    return true;
}

int RoomClient::instantiate(const std::string& templateName, int group, Vec3 position, Quat rotation,
                            std::vector<Value> args) {
    // 0 stands for every failure here, as no object gets that id.
    if (!inRoom() || templateName.empty() || args.size() > kMaxArguments) return 0;
    int owned = static_cast<int>(
        std::count_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.second.owner == actor_; }));
    if (owned >= kMaxObjectsPerActor) return 0;
    int viewId = 0;
    // Ids are actor_ * kViewsPerActor + n with n starting at 1, so the actors' ranges do not
    // overlap and no message is needed to agree on one. The lowest free id is taken, so that of a
    // destroyed object may be used again.
    for (int n = 1; n < kViewsPerActor; ++n) {
        if (!objects_.contains(actor_ * kViewsPerActor + n)) {
            viewId = actor_ * kViewsPerActor + n;
            break;
        }
    }
    if (viewId == 0) return 0;
    InstantiateMsg m{actor_,   viewId,   templateName,      static_cast<uint8_t>(group),
                     position, rotation, serverTimeFloat(), std::move(args)};
    if (!sendMessage(encode(m))) return 0;
    // Uses the message's timestamp, so this copy carries the time that was sent. The arguments are
    // moved back out only after encoding is done.
    NetObject o{viewId, actor_, templateName, group, position, rotation, m.timestamp, std::move(m.args)};
    auto& stored = objects_[viewId] = std::move(o);
    onInstantiate.raise(stored);
    return viewId;
}

void RoomClient::destroy(int viewId) {
    if (!inRoom() || !objects_.contains(viewId)) return;
    sendMessage(encode(DestroyMsg{viewId}));
    objects_.erase(viewId);
    tracks_.erase(viewId);
    // Otherwise the next sendObserved() would still send a state for the destroyed object.
    outgoing_.erase(viewId);
    onDestroy.raise(viewId);
}

// An object with an entry may be updated by its owner only; an id below kFirstPlayerViewId without
// one belongs to the master. Each update replaces the one waiting, so at 60 updates a second and
// the default interval about one in three is sent.
void RoomClient::updateObserved(int viewId, const ObservedState& state) {
    if (!inRoom()) return;
    auto it = objects_.find(viewId);
    bool mine =
        it != objects_.end() ? it->second.owner == actor_ : (viewId < kFirstPlayerViewId && isMaster());
    if (mine) outgoing_[viewId] = state;
}

void RoomClient::sendObserved() {
    SyncMsg m;
    for (auto& [viewId, state] : outgoing_) {
        SyncItem item{viewId, state.position, state.rotation, state.animator};
        if (item.animator.size() > kMaxAnimatorValues) item.animator.resize(kMaxAnimatorValues);
        m.items.push_back(std::move(item));
        // A full message goes out at once and the same one is refilled, so many objects spread
        // over several packets.
        if (m.items.size() == kMaxSyncItems) {
            sendMessage(encode(m), Lane::State, Delivery::Unreliable);
            m.items.clear();
        }
    }
    if (!m.items.empty()) sendMessage(encode(m), Lane::State, Delivery::Unreliable);
    // Emptied after sending, so an object that gets no further updates is not sent again.
    outgoing_.clear();
}

std::optional<ObservedState> RoomClient::observed(int viewId) const {
    auto it = tracks_.find(viewId);
    if (it == tracks_.end()) return std::nullopt;
    // At server time 12.50 with the default delay of 0.1, the track is sampled at 12.40. If newer
    // states are late, sample() holds the last one.
    return it->second.sample(serverTime() - config_.interpolationDelaySeconds);
}

// Not strictly rising: a pong that changes timeOffset_ may move it slightly forward or back.
double RoomClient::serverTime() const {
    return inRoom() ? clock_.now() + timeOffset_ : 0;
}

void RoomClient::sendVoice(std::span<const uint8_t> frame) {
    // Frames that are too large are dropped without a log entry or a signal.
    if (!inRoom() || frame.size() > kMaxVoiceBytes) return;
    VoiceMsg m{actor_, {frame.begin(), frame.end()}};
    sendMessage(encode(m), Lane::Voice, Delivery::Unreliable);
}

}  // namespace hb::online
