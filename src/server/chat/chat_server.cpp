/*
 * Runs the chat protocol over a packet transport. A packet passes size, lane and rate checks, is
 * opened with the peer's seal, and goes to a handler chosen by the peer's stage; replies are
 * sealed again on the way out. Presence and waiting messages are keyed by user name, so they do
 * not depend on one connection. Closing a peer only marks it and queues its id, and the end of
 * poll() or the sweep in service() frees it. Nothing here locks, so both must be called from one
 * thread.
 */
#include "server/chat/chat_server.h"

#include <algorithm>
#include <optional>

#include "protocol/room/limits.h"
#include "server/rooms/rate_limit.h"

namespace hb::chat {

using namespace hb::room;

// The stage only moves forward: a good hello sets seal and leads to Login, an accepted ticket sets
// userName and leads to Ready. friends mirrors this user's entries in watchers_, so they can be
// withdrawn later. A closed peer stays allocated until the sweep, because callers up the stack
// still hold references to it.
struct ChatServer::Peer {
    enum class Stage { Hello, Login, Ready };
    PeerId id = 0;
    Stage stage = Stage::Hello;
    double connectedAt = 0, lastHeard = 0;
    std::optional<PacketSeal> seal;
    std::string userName;
    uint8_t status = kOnline;
    std::string statusMessage;
    std::vector<std::string> friends;
    rooms::RateLimit messages, privates, bytes;
    bool closed = false;
    explicit Peer(const ChatServerConfig& c)
        : messages(c.messagesPerSecond, c.messageBurst),
          privates(c.privatePerSecond, c.privateBurst),
          bytes(c.bytesPerSecond, c.byteBurst) {}
};

namespace {
// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there and count as
// a control character.
bool validName(const std::string& s) {
    return !s.empty() &&
           std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}
}  // namespace

ChatServer::ChatServer(Host& host, const Clock& clock, RandomBytes& random, rooms::SessionVerifier& sessions,
                       KeyPair keys, Log& log, ChatServerConfig config)
    : host_(host),
      clock_(clock),
      random_(random),
      sessions_(sessions),
      keys_(keys),
      log_(log),
      config_(std::move(config)) {}

// Defined here because destroying peers_ needs the complete Peer type, which the header only
// declares.
ChatServer::~ChatServer() = default;

void ChatServer::poll(double timeoutSeconds) {
    events_.clear();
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
                // The transport has already dropped this peer, so it is not told to disconnect it.
                if (auto it = peers_.find(e.peer); it != peers_.end()) closePeer(*it->second, false);
                break;
        }
    }
    for (PeerId id : closing_) peers_.erase(id);
    closing_.clear();
    stats_.peers = peers_.size();
    stats_.users = users_.size();
}

void ChatServer::service() {
    double t = clock_.now();
    for (auto& [id, peer] : peers_) {
        if (peer->closed) continue;
        // The login limit runs from the connection, not from the last packet: with 5 seconds, a
        // peer connected at 100 and still not Ready is cut off once the clock passes 105, however
        // much it sends.
        if (peer->stage != Peer::Stage::Ready && t - peer->connectedAt > config_.handshakeTimeoutSeconds)
            cutOff(*peer, "no login in time");
        else if (t - peer->lastHeard > config_.idleTimeoutSeconds)
            closePeer(*peer, true);
    }
    for (PeerId id : closing_) peers_.erase(id);
    closing_.clear();
    // New messages join at the back, so the oldest is at the front and the scan of a queue can
    // stop at the first one still fresh.
    for (auto it = kept_.begin(); it != kept_.end();) {
        auto& q = it->second;
        while (!q.empty() && t - q.front().keptAt > config_.keptSeconds) {
            q.pop_front();
            --keptCount_;
        }
        it = q.empty() ? kept_.erase(it) : std::next(it);
    }
    host_.flush();
    stats_.peers = peers_.size();
    stats_.users = users_.size();
    stats_.kept = keptCount_;
}

void ChatServer::onConnected(PeerId id) {
    // A refused connection never enters peers_, so later events from it find no peer and are
    // ignored.
    if (peers_.size() >= config_.maxPeers) {
        host_.disconnect(id);
        return;
    }
    auto peer = std::make_unique<Peer>(config_);
    peer->id = id;
    peer->connectedAt = peer->lastHeard = clock_.now();
    peer->messages.start(peer->connectedAt);
    peer->privates.start(peer->connectedAt);
    peer->bytes.start(peer->connectedAt);
    peers_[id] = std::move(peer);
}

void ChatServer::onReceived(NetEvent& event) {
    auto it = peers_.find(event.peer);
    // One poll can hold several packets of a peer; those behind the one that got it closed are
    // dropped here.
    if (it == peers_.end() || it->second->closed) return;
    Peer& peer = *it->second;
    double t = clock_.now();
    // Size, lane and rate are checked before any cryptographic work is spent on the packet.
    if (event.data.size() > kMaxPacketBytes) return cutOff(peer, "oversized packet");
    if (event.lane != Lane::Control) return cutOff(peer, "traffic on a lane chat does not use");
    if (!peer.messages.spend(t, 1) || !peer.bytes.spend(t, static_cast<double>(event.data.size())))
        return cutOff(peer, "flooding");
    peer.lastHeard = t;
    if (peer.stage == Peer::Stage::Hello) {
        const char* why = "";
        auto answer = answerHello(keys_, event.data, random_, why);
        if (!answer) return cutOff(peer, why);
        peer.seal.emplace(answer->keys);
        peer.stage = Peer::Stage::Login;
        // The welcome goes directly to the host, since send() would seal it.
        host_.send(peer.id, Lane::Control, Delivery::Reliable, answer->welcome);
        return;
    }
    std::vector<uint8_t> plain;
    switch (peer.seal->open(event.lane, event.data, plain)) {
        case PacketSeal::Opened::Ok:
            return handle(peer, plain);
        case PacketSeal::Opened::Replayed:
            return;
        case PacketSeal::Opened::Forged:
            return cutOff(peer, "forged packet");
    }
}

// Before login only a login is accepted. Afterwards a second login on the same connection falls to
// the default case and ends it.
void ChatServer::handle(Peer& peer, std::span<const uint8_t> plain) {
    Reader r(plain);
    auto type = static_cast<ChatMsgType>(r.u8());
    if (!r.ok()) return cutOff(peer, "empty message");
    if (peer.stage == Peer::Stage::Login) {
        if (type != ChatMsgType::Login) return cutOff(peer, "message before login");
        return handleLogin(peer, r);
    }
    switch (type) {
        case ChatMsgType::SetStatus:
            return handleStatus(peer, r);
        case ChatMsgType::SetFriends:
            return handleFriends(peer, r);
        case ChatMsgType::SendPrivate:
            return handlePrivate(peer, r);
        case ChatMsgType::KeepAlive:
            if (!r.atEnd()) return cutOff(peer, "malformed keep-alive");
            return;  // being heard is all it is for
        default:
            return cutOff(peer, "unknown message");
    }
}

void ChatServer::handleLogin(Peer& peer, Reader& r) {
    ChatLoginMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed login");
    auto name = sessions_.verify(m.ticket);
    ChatLoginResultMsg result;
    // The order of these tests matters: the name is dereferenced only after the second branch has
    // ruled out a missing one. An empty user id is accepted, and the session's name is used.
    if (!config_.appId.empty() && m.appId != config_.appId) {
        result.reason = "unknown application";
    } else if (!name || !validName(*name) || name->size() > kMaxNameLength) {
        result.reason = "unknown session";
    } else if (!m.userId.empty() && m.userId != *name) {
        result.reason = "the user id is not the session's";
    } else {
        result.ok = true;
        result.userName = *name;
    }
    send(peer, encode(result));
    if (!result.ok) {
        log_.warning("chat login refused: {}", result.reason);
        // Pushes the refusal out before the disconnect that follows.
        host_.flush();
        return closePeer(peer, true);
    }
    // A second login of the same account replaces the first.
    if (Peer* old = online(*name)) {
        send(*old, encode(ChatRefusedMsg{"logged in elsewhere"}));
        // The old peer must go before users_ is overwritten: closePeer() then still finds its own
        // id there, removes it and announces the user offline, and watchers see offline followed
        // by the new status.
        closePeer(*old, true);
    }
    peer.userName = *name;
    peer.stage = Peer::Stage::Ready;
    users_[peer.userName] = peer.id;
    announce(peer.userName, peer.status, peer.statusMessage);
    if (auto it = kept_.find(peer.userName); it != kept_.end()) {
        for (auto& k : it->second) send(peer, encode(k.message));
        stats_.delivered += it->second.size();
        keptCount_ -= it->second.size();
        kept_.erase(it);
    }
}

void ChatServer::handleStatus(Peer& peer, Reader& r) {
    SetStatusMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed status");
    if (m.status == peer.status && m.message == peer.statusMessage) return;
    peer.status = m.status;
    peer.statusMessage = m.message;
    announce(peer.userName, peer.status, peer.statusMessage);
}

// Each list replaces the former one. Sorting brings duplicates together for unique(), so "bo",
// "al", "bo" becomes "al", "bo"; the user's own name is dropped. A name that is not online is
// reported offline but still watched, so its later login is announced.
void ChatServer::handleFriends(Peer& peer, Reader& r) {
    SetFriendsMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed friend list");
    // Must run while peer.friends still holds the old list, which tells it what to withdraw.
    unwatch(peer);
    std::sort(m.names.begin(), m.names.end());
    m.names.erase(std::unique(m.names.begin(), m.names.end()), m.names.end());
    std::erase_if(m.names, [&](const std::string& n) { return !validName(n) || n == peer.userName; });
    peer.friends = m.names;
    for (auto& name : peer.friends) {
        watchers_[name].insert(peer.userName);
        Peer* other = online(name);
        send(peer,
             encode(StatusMsg{name, other ? other->status : kOffline, other ? other->statusMessage : ""}));
    }
}

void ChatServer::handlePrivate(Peer& peer, Reader& r) {
    SendPrivateMsg m;
    if (!decode(r, m)) return cutOff(peer, "malformed private message");
    if (!peer.privates.spend(clock_.now(), 1)) return cutOff(peer, "flooding private messages");
    if (!validName(m.to) || m.text.empty())
        return send(peer, encode(ChatRefusedMsg{"empty receiver or text"}));
    PrivateMsg out{peer.userName, m.to, m.text, clock_.unixSeconds()};
    auto bytes = encode(out);
    send(peer, bytes);  // the sender's own copy
    // For a message to oneself the sender's copy is already the delivery.
    if (m.to == peer.userName) return;
    if (Peer* other = online(m.to)) {
        send(*other, bytes);
        ++stats_.delivered;
        return;
    }
    auto& q = kept_[m.to];
    // Room is made in the receiver's queue before the total is checked. With 100 waiting for this
    // user and 200000 in all, dropping the oldest leaves 199999, so the new message still fits.
    if (q.size() >= config_.keptPerUser) {
        q.pop_front();
        --keptCount_;
    }
    if (keptCount_ >= config_.keptTotal) {
        // The look-up above may have just created this queue; an empty one is not left behind.
        if (q.empty()) kept_.erase(m.to);
        return send(peer, encode(ChatRefusedMsg{"the service cannot keep more messages"}));
    }
    // keptAt uses the clock that service() measures expiry with, while the message itself carries
    // Unix time.
    q.push_back({std::move(out), clock_.now()});
    ++keptCount_;
    ++stats_.keptForLater;
}

ChatServer::Peer* ChatServer::online(const std::string& user) {
    auto it = users_.find(user);
    if (it == users_.end()) return nullptr;
    auto p = peers_.find(it->second);
    return p == peers_.end() || p->second->closed ? nullptr : p->second.get();
}

// The message is encoded once, then sealed separately for each watcher in send().
void ChatServer::announce(const std::string& user, uint8_t status, const std::string& message) {
    auto it = watchers_.find(user);
    if (it == watchers_.end()) return;
    auto bytes = encode(StatusMsg{user, status, message});
    for (auto& watcher : it->second)
        if (Peer* p = online(watcher)) send(*p, bytes);
}

void ChatServer::unwatch(Peer& peer) {
    for (auto& name : peer.friends) {
        auto it = watchers_.find(name);
        if (it == watchers_.end()) continue;
        it->second.erase(peer.userName);
        // Dropping empty sets keeps watchers_ limited to names somebody watches.
        if (it->second.empty()) watchers_.erase(it);
    }
    peer.friends.clear();
}

void ChatServer::cutOff(Peer& peer, const std::string& why) {
    log_.warning("chat: cut off peer {} ({}): {}", peer.id,
                 peer.userName.empty() ? "no login" : peer.userName, why);
    ++stats_.peersCutOff;
    closePeer(peer, true);
}

// Safe to repeat, as the closed flag lets only the first call through. The name is released only
// while it still points to this peer, so closing a replaced connection cannot take a newer login
// offline.
void ChatServer::closePeer(Peer& peer, bool tellHost) {
    if (peer.closed) return;
    peer.closed = true;
    if (peer.stage == Peer::Stage::Ready) {
        unwatch(peer);
        auto u = users_.find(peer.userName);
        if (u != users_.end() && u->second == peer.id) {
            users_.erase(u);
            announce(peer.userName, kOffline, "");
        }
    }
    if (tellHost) host_.disconnect(peer.id);
    closing_.push_back(peer.id);
}

void ChatServer::send(Peer& peer, const std::vector<uint8_t>& plain) {
    // Before the hello is answered there is no seal, so nothing can be sent this way.
    if (peer.closed || !peer.seal) return;
    host_.send(peer.id, Lane::Control, Delivery::Reliable, peer.seal->seal(Lane::Control, plain));
}

}  // namespace hb::chat
