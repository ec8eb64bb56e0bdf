// The transport over UDP sockets. One EnetHost is either a listening service (up to 4,095 peers)
// or a client. It reads the socket until it is empty at every poll, keeps a large receive buffer
// so bursts from many peers are not dropped by the kernel, and never lets the send throttle slow
// down a peer that saw one bad moment.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "protocol/room/transport.h"

// The network library's own tag names, declared here to keep its header out of ours.
// NOLINTBEGIN(bugprone-reserved-identifier)
struct _ENetHost;
struct _ENetPeer;
// NOLINTEND(bugprone-reserved-identifier)

namespace hb::room {

class EnetHost final : public Host {
  public:
    static constexpr size_t kMaxPeers = 4095;
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
    // A listening host handles its traffic in rounds at least this far apart (see setRoundSeconds).
    static constexpr double kListenRoundSeconds = 0.004;

    // Listens on `bindAddress`:`port` (port 0 picks a free one; see port()). Null when the socket
    // cannot be opened.
    static std::unique_ptr<EnetHost> listen(const std::string& bindAddress, uint16_t port,
                                            size_t maxPeers = kMaxPeers);
    static std::unique_ptr<EnetHost> client(size_t maxPeers = 1);
    ~EnetHost() override;

    uint16_t port() const;
    PeerId connect(const std::string& address) override;
    void send(PeerId peer, Lane lane, Delivery delivery, std::span<const uint8_t> data) override;
    void disconnect(PeerId peer) override;
    void flush() override;
    void poll(std::vector<NetEvent>& out, double timeoutSeconds) override;
    void recycle(std::vector<NetEvent>& events) override;
    void setPeerTimeout(PeerId peer, double seconds) override;
    double roundTrip(PeerId peer) const override;
    // poll() starts a round no sooner than this after the last one began, waiting out the rest
    // first. A busy host then reads many datagrams per round and its answers to one peer share a
    // datagram, instead of paying the socket and its passes over every peer for each packet.
    void setRoundSeconds(double seconds) { roundSeconds_ = seconds; }
    // Datagrams through the socket since the host was made, for benches and diagnostics.
    uint64_t datagramsSent() const;
    uint64_t datagramsReceived() const;

  private:
    explicit EnetHost(_ENetHost* host);
    void configure(_ENetPeer* peer);
    bool socketReadable() const;
    PeerId track(_ENetPeer* peer);
    void fitPeerWindow();

    _ENetHost* host_;
    size_t capacity_ = 0;  // peer slots made; ENet is shown only the window fitPeerWindow keeps
    std::vector<std::vector<uint8_t>> spareBuffers_;
    std::unordered_map<PeerId, _ENetPeer*> peers_;
    PeerId nextId_ = 1;
    double roundSeconds_ = 0;
    std::chrono::steady_clock::time_point lastRound_{};
};

}  // namespace hb::room
