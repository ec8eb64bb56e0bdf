#include "protocol/room/enet_host.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <thread>
#include <vector>

namespace hb::room {

namespace {
// The throttle's interval and acceleration are ENet's defaults; a deceleration of 0 keeps one bad
// interval from starving a peer of unreliable packets for seconds afterwards.
constexpr enet_uint32 kThrottleIntervalMs = ENET_PEER_PACKET_THROTTLE_INTERVAL;
constexpr enet_uint32 kThrottleAcceleration = ENET_PEER_PACKET_THROTTLE_ACCELERATION;
constexpr enet_uint32 kThrottleDeceleration = 0;
constexpr double kConnectTimeoutSeconds = 5;
// A poll returns after this many events even if more wait, so a flood cannot stall the loop.
constexpr size_t kMaxEventsPerPoll = 100000;
constexpr double kReadingRounds = 3;
// One service call takes in at most 256 datagrams, so at most that many peers can connect before
// the window of peer slots is fitted again.
constexpr size_t kSpareSlots = 256;
constexpr size_t kMaxSpareBuffers = 4096;

// ENet allocates a packet, its data and a command for every datagram it sends or receives, and
// frees them soon after. Blocks of the common sizes go back to a free list of the thread that frees
// them and are handed out again, instead of costing the general allocator every time. Each block
// starts with a header naming its size class; any thread may free any block.
struct BlockPool {
    static constexpr size_t kHeader = 16;  // keeps the blocks' alignment
    static constexpr size_t kSizes[] = {128, 256, 512, 1024, 2048};
    static constexpr size_t kClasses = std::size(kSizes);
    static constexpr uint32_t kLarge = 0xFFFF;
    // Per class and thread, about 2 MiB a class: a busy pass frees thousands of the small ones at once.
    static constexpr size_t kMaxFreeBytes = 2 * 1024 * 1024;
    static constexpr size_t maxFree(uint32_t cls) {
        return std::max<size_t>(1024, kMaxFreeBytes / kSizes[cls]);
    }

    std::vector<void*> free[kClasses];
    bool alive = true;

    ~BlockPool() {
        alive = false;
        for (auto& list : free)
            for (void* block : list) std::free(block);
    }
};
thread_local BlockPool pool;

void* poolMalloc(size_t size) {
    uint32_t cls = BlockPool::kLarge;
    for (uint32_t c = 0; c < BlockPool::kClasses; ++c) {
        if (size + BlockPool::kHeader <= BlockPool::kSizes[c]) {
            cls = c;
            break;
        }
    }
    void* block = nullptr;
    if (cls != BlockPool::kLarge && pool.alive && !pool.free[cls].empty()) {
        block = pool.free[cls].back();
        pool.free[cls].pop_back();
    } else {
        block = std::malloc(cls == BlockPool::kLarge ? size + BlockPool::kHeader : BlockPool::kSizes[cls]);
        if (!block) return nullptr;
        *static_cast<uint32_t*>(block) = cls;
    }
    return static_cast<char*>(block) + BlockPool::kHeader;
}

void poolFree(void* memory) {
    if (!memory) return;
    void* block = static_cast<char*>(memory) - BlockPool::kHeader;
    uint32_t cls = *static_cast<uint32_t*>(block);
    if (cls != BlockPool::kLarge && pool.alive && pool.free[cls].size() < BlockPool::maxFree(cls)) {
        pool.free[cls].push_back(block);
        return;
    }
    std::free(block);
}

bool initialised() {
    // The allocator must be in place before ENet allocates anything, so it is set once for the
    // process; enet_initialize itself only sets up the socket layer on some systems.
    static const bool ready = [] {
        ENetCallbacks callbacks{poolMalloc, poolFree, nullptr};
        return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    }();
    return ready;
}

PeerId idOf(ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
}
}  // namespace

EnetHost::EnetHost(ENetHost* host) : host_(host), capacity_(host->peerCount) {
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kReceiveBufferBytes);
}

EnetHost::~EnetHost() {
    for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
    host_->peerCount = capacity_;
    enet_host_destroy(host_);
}

std::unique_ptr<EnetHost> EnetHost::listen(const std::string& bindAddress, uint16_t port, size_t maxPeers) {
    if (!initialised()) return nullptr;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) return nullptr;
    address.port = port;
    ENetHost* host = enet_host_create(&address, std::min(maxPeers, kMaxPeers), kLaneCount, 0, 0);
    if (!host) return nullptr;
    auto listening = std::unique_ptr<EnetHost>(new EnetHost(host));
    listening->setRoundSeconds(kListenRoundSeconds);
    return listening;
}

std::unique_ptr<EnetHost> EnetHost::client(size_t maxPeers) {
    if (!initialised()) return nullptr;
    ENetHost* host = enet_host_create(nullptr, maxPeers, kLaneCount, 0, 0);
    if (!host) return nullptr;
    return std::unique_ptr<EnetHost>(new EnetHost(host));
}

uint16_t EnetHost::port() const {
    ENetAddress address{};
    if (enet_socket_get_address(host_->socket, &address) != 0) return 0;
    return address.port;
}

void EnetHost::configure(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, kThrottleIntervalMs, kThrottleAcceleration, kThrottleDeceleration);
}

PeerId EnetHost::track(ENetPeer* peer) {
    PeerId id = nextId_++;
    // The library's per-peer slot is a pointer; it carries our id and is never followed.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers_[id] = peer;
    return id;
}

PeerId EnetHost::connect(const std::string& address) {
    auto colon = address.rfind(':');
    if (colon == std::string::npos) return 0;
    ENetAddress a{};
    if (enet_address_set_host(&a, address.substr(0, colon).c_str()) != 0) return 0;
    char* end = nullptr;
    long port = std::strtol(address.c_str() + colon + 1, &end, 10);
    if (port <= 0 || port > 65535 || *end != '\0') return 0;
    a.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(host_, &a, kLaneCount, 0);
    if (!peer) return 0;
    PeerId id = track(peer);
    enet_peer_timeout(peer, 0, static_cast<enet_uint32>(kConnectTimeoutSeconds * 1000),
                      static_cast<enet_uint32>(kConnectTimeoutSeconds * 1000));
    return id;
}

void EnetHost::send(PeerId id, Lane lane, Delivery delivery, std::span<const uint8_t> data) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    enet_uint32 flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet) return;
    if (enet_peer_send(it->second, static_cast<enet_uint8>(lane), packet) != 0) enet_packet_destroy(packet);
}

void EnetHost::disconnect(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    enet_peer_disconnect_later(it->second, 0);
    it->second->data = nullptr;  // its Disconnected event is not reported
    peers_.erase(it);
}

void EnetHost::flush() {
    enet_host_flush(host_);
}

// ENet walks every peer slot of its host two or three times a service call, and an empty slot costs
// as much memory traffic as a busy one. New connections take the lowest free slot, so ENet is shown
// the slots up to the highest one in use and kSpareSlots beyond it: the window grows as peers come,
// before each service call, and shrinks as the top ones go.
void EnetHost::fitPeerWindow() {
    size_t top = host_->peerCount;
    while (top > 0 && host_->peers[top - 1].state == ENET_PEER_STATE_DISCONNECTED) --top;
    host_->peerCount = std::min(capacity_, top + kSpareSlots);
}

void EnetHost::recycle(std::vector<NetEvent>& events) {
    for (auto& e : events) {
        if (spareBuffers_.size() >= kMaxSpareBuffers) break;
        if (e.data.capacity() > 0) spareBuffers_.push_back(std::move(e.data));
    }
    events.clear();
}

void EnetHost::poll(std::vector<NetEvent>& out, double timeoutSeconds) {
    if (roundSeconds_ > 0) {
        auto next = lastRound_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(roundSeconds_));
        auto now = std::chrono::steady_clock::now();
        if (now < next) {
            std::this_thread::sleep_until(next);
            timeoutSeconds -= std::chrono::duration<double>(next - now).count();
        }
        lastRound_ = std::chrono::steady_clock::now();
    }
    // A paced host stops reading a few rounds' length into a round even if datagrams keep coming,
    // so what it has read gets answered; under steady traffic the socket is never empty for long.
    auto roundEnd = lastRound_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(kReadingRounds * roundSeconds_));
    ENetEvent event;
    auto waitMs = static_cast<enet_uint32>(std::max(0.0, timeoutSeconds) * 1000);
    // One service call reads a bounded number of datagrams: go on until the socket is empty.
    fitPeerWindow();
    int result = enet_host_service(host_, &event, waitMs);
    for (size_t n = 0; result > 0 && n < kMaxEventsPerPoll; ++n) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                PeerId id = event.peer->data ? idOf(event.peer) : track(event.peer);
                // A connected peer gets the ordinary time-out instead of the connect one. The
                // throttle is set only now: a throttle command sent while connecting breaks the connect.
                enet_peer_timeout(event.peer, 0, 0, 0);
                configure(event.peer);
                out.push_back(NetEvent{NetEvent::Type::Connected, id});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                if (event.peer->data) {
                    NetEvent e{NetEvent::Type::Received, idOf(event.peer),
                               static_cast<Lane>(std::min<int>(event.channelID, kLaneCount - 1))};
                    if (!spareBuffers_.empty()) {
                        e.data = std::move(spareBuffers_.back());
                        spareBuffers_.pop_back();
                    }
                    e.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    out.push_back(std::move(e));
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                if (event.peer->data) {
                    PeerId id = idOf(event.peer);
                    peers_.erase(id);
                    event.peer->data = nullptr;
                    out.push_back(NetEvent{NetEvent::Type::Disconnected, id});
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        result = enet_host_check_events(host_, &event);
        // Another service call costs two passes over every peer slot: only when datagrams wait.
        if (result == 0 && (roundSeconds_ <= 0 || std::chrono::steady_clock::now() < roundEnd) &&
            socketReadable()) {
            fitPeerWindow();
            result = enet_host_service(host_, &event, 0);
        }
    }
}

bool EnetHost::socketReadable() const {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(host_->socket, &condition, 0) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE);
}

uint64_t EnetHost::datagramsSent() const {
    return host_->totalSentPackets;
}

uint64_t EnetHost::datagramsReceived() const {
    return host_->totalReceivedPackets;
}

void EnetHost::setPeerTimeout(PeerId id, double seconds) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    auto ms = static_cast<enet_uint32>(seconds * 1000);
    enet_peer_timeout(it->second, 0, ms, ms);
}

double EnetHost::roundTrip(PeerId id) const {
    auto it = peers_.find(id);
    if (it == peers_.end()) return -1;
    return it->second->roundTripTime / 1000.0;
}

}  // namespace hb::room
