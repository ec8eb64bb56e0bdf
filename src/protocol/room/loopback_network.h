// An in-process network for tests and the playtest tool: hosts exchange packets through queues
// stamped by a Clock, with optional lag, jitter and loss of unreliable packets. Reliable packets
// keep their order per lane. The network must outlive its hosts.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "protocol/room/transport.h"

namespace hb::room {

struct LoopbackConditions {
    double lagSeconds = 0;     // one way
    double jitterSeconds = 0;  // added at random to each packet, up to this
    float lossRate = 0;        // of unreliable packets
    // When set, a reliable packet meets the same loss rate and each loss delays it by this long, as
    // a resend would; it still arrives, in order.
    double reliableResendSeconds = 0;
};

class LoopbackNetwork {
  public:
    explicit LoopbackNetwork(const Clock& clock, uint64_t seed = 1) : clock_(clock), seed_(seed) {}
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    // A host that others reach by `address`.
    std::unique_ptr<Host> listen(const std::string& address);
    // A host that only connects.
    std::unique_ptr<Host> client();

    void setConditions(LoopbackConditions c) { conditions_ = c; }
    const Clock& clock() const { return clock_; }

  private:
    friend class LoopbackHost;
    struct Packet {
        double due = 0;
        NetEvent event;
    };
    struct Link {
        int hostA = 0, hostB = 0;
        PeerId peerA = 0, peerB = 0;
        double lastReliableDue[2][kLaneCount] = {};
        // Lag and loss of each direction and lane draw on their own, so what one lane meets does
        // not change with the traffic of the others.
        Random impairments[2][kLaneCount];
    };
    struct Inbox {
        std::string address;
        std::deque<Packet> packets;
        std::map<PeerId, int> links;  // this host's peer -> link id
        PeerId nextPeer = 1;
    };

    int addHost(const std::string& address);
    void removeHost(int host);
    PeerId connect(int from, const std::string& address);
    void send(int from, PeerId peer, Lane lane, Delivery delivery, std::span<const uint8_t> data);
    void disconnect(int from, PeerId peer, bool tellOther);
    void poll(int host, std::vector<NetEvent>& out);
    void deliver(int to, double due, NetEvent event);

    const Clock& clock_;
    uint64_t seed_;
    LoopbackConditions conditions_;
    std::map<int, Inbox> hosts_;
    std::map<int, Link> links_;
    int nextHost_ = 1;
    int nextLink_ = 1;
};

}  // namespace hb::room
