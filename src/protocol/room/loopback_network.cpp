/*
 * Carries packets between hosts that live in one process. Each LoopbackHost is a thin handle that
 * passes its id on to the network, which owns the queues and links. A connection is one Link
 * shared by two hosts, each knowing it under its own peer number. connect, send and disconnect
 * turn into events stamped with a due time and placed by deliver in the receiver's queue; they
 * come out when that host polls and the clock has reached them.
 */
#include "protocol/room/loopback_network.h"

#include <algorithm>

namespace hb::room {

class LoopbackHost final : public Host {
  public:
    LoopbackHost(LoopbackNetwork& net, int id) : net_(net), id_(id) {}
    ~LoopbackHost() override { net_.removeHost(id_); }
    PeerId connect(const std::string& address) override { return net_.connect(id_, address); }
    void send(PeerId peer, Lane lane, Delivery delivery, std::span<const uint8_t> data) override {
        net_.send(id_, peer, lane, delivery, data);
    }
    void disconnect(PeerId peer) override { net_.disconnect(id_, peer, true); }
    // send() has already queued the packet at its receiver, so nothing waits here.
    void flush() override {}
    // The second argument is ignored: poll hands over what is due and returns at once.
    void poll(std::vector<NetEvent>& out, double) override { net_.poll(id_, out); }
    double roundTrip(PeerId) const override { return 2 * net_.conditions_.lagSeconds; }

  private:
    LoopbackNetwork& net_;
    int id_;
};

std::unique_ptr<Host> LoopbackNetwork::listen(const std::string& address) {
    return std::make_unique<LoopbackHost>(*this, addHost(address));
}
std::unique_ptr<Host> LoopbackNetwork::client() {
    return std::make_unique<LoopbackHost>(*this, addHost({}));
}

int LoopbackNetwork::addHost(const std::string& address) {
    int id = nextHost_++;
    hosts_[id].address = address;
    return id;
}

void LoopbackNetwork::removeHost(int host) {
    auto it = hosts_.find(host);
    if (it == hosts_.end()) return;
    // Iterates over a copy because disconnect() erases from the host's own links. The host itself
    // goes last, since disconnect() still looks it up.
    auto peers = it->second.links;
    for (const auto& [peer, link] : peers) disconnect(host, peer, true);
    hosts_.erase(host);
}

// The returned peer id is usable at once, but the outcome comes as an event a round trip later.
// With 0.05 s of lag the target sees Connected after 0.05 s and the caller after 0.10 s. An
// unknown address gives Disconnected after the same 0.10 s.
PeerId LoopbackNetwork::connect(int from, const std::string& address) {
    auto target = std::find_if(hosts_.begin(), hosts_.end(), [&](const auto& h) {
        // Hosts made by client() have an empty address; without this test an empty string would
        // match one of them.
        return !address.empty() && h.second.address == address;
    });
    Inbox& self = hosts_[from];
    PeerId mine = self.nextPeer++;
    double due = clock_.now() + conditions_.lagSeconds;
    if (target == hosts_.end()) {
        deliver(from, due + conditions_.lagSeconds, NetEvent{NetEvent::Type::Disconnected, mine});
        return mine;
    }
    PeerId theirs = target->second.nextPeer++;
    int link = nextLink_++;
    Link& made = links_[link];
    made.hostA = from;
    made.hostB = target->first;
    made.peerA = mine;
    made.peerB = theirs;
    // Each link sets aside 16 seed values, so streams stay distinct while 2 * kLaneCount is at
    // most 16. The same seed and order of connects repeat the same draws.
    for (int direction = 0; direction < 2; ++direction)
        for (int lane = 0; lane < kLaneCount; ++lane)
            made.impairments[direction][lane].reseed(seed_ * 1000003 + static_cast<uint64_t>(link) * 16 +
                                                     static_cast<uint64_t>(direction * kLaneCount + lane));
    self.links[mine] = link;
    target->second.links[theirs] = link;
    deliver(target->first, due, NetEvent{NetEvent::Type::Connected, theirs});
    deliver(from, due + conditions_.lagSeconds, NetEvent{NetEvent::Type::Connected, mine});
    return mine;
}

void LoopbackNetwork::send(int from, PeerId peer, Lane lane, Delivery delivery,
                           std::span<const uint8_t> data) {
    auto& links = hosts_[from].links;
    auto it = links.find(peer);
    if (it == links.end()) return;
    Link& link = links_[it->second];
    bool fromA = link.hostA == from;
    int to = fromA ? link.hostB : link.hostA;
    PeerId asSeen = fromA ? link.peerB : link.peerA;
    Random& random = link.impairments[fromA ? 0 : 1][static_cast<int>(lane)];
    double due = clock_.now() + conditions_.lagSeconds;
    if (conditions_.jitterSeconds > 0) due += conditions_.jitterSeconds * random.value();
    if (delivery == Delivery::Unreliable) {
        if (conditions_.lossRate > 0 && random.value() < conditions_.lossRate) return;
    } else {
        if (conditions_.reliableResendSeconds > 0 && conditions_.lossRate > 0) {
            constexpr int kMaxResends = 20;  // a real transport gives the peer up long before
            // Each draw under the loss rate adds one more resend delay. The cap ends the loop even
            // at a loss rate of 1: with 0.1 s per resend the packet is then 2 s late.
            for (int i = 0; i < kMaxResends && random.value() < conditions_.lossRate; ++i)
                due += conditions_.reliableResendSeconds;
        }
        double& last = link.lastReliableDue[fromA ? 0 : 1][static_cast<int>(lane)];
        // A reliable packet is never due before the previous one of its lane and direction. If
        // that one was held back to 1.30 and this one drew 1.10, it becomes 1.30 too, and
        // deliver() queues it behind.
        due = std::max(due, last);
        last = due;
    }
    deliver(to, due, NetEvent{NetEvent::Type::Received, asSeen, lane, {data.begin(), data.end()}});
}

// Both ends lose the link at once, so later sends from either side are dropped, while packets
// already queued still arrive. Only the other side gets an event, and a repeated call finds no
// link and does nothing.
void LoopbackNetwork::disconnect(int from, PeerId peer, bool tellOther) {
    auto& links = hosts_[from].links;
    auto it = links.find(peer);
    if (it == links.end()) return;
    int linkId = it->second;
    links.erase(it);
    Link link = links_[linkId];
    links_.erase(linkId);
    if (!tellOther) return;
    bool fromA = link.hostA == from;
    int to = fromA ? link.hostB : link.hostA;
    PeerId asSeen = fromA ? link.peerB : link.peerA;
    auto other = hosts_.find(to);
    if (other == hosts_.end()) return;
    other->second.links.erase(asSeen);
    // After whatever is already on its way, as over a real connection.
    double due = clock_.now() + conditions_.lagSeconds;
    for (const auto& l : link.lastReliableDue[fromA ? 0 : 1]) due = std::max(due, l);
    deliver(to, due, NetEvent{NetEvent::Type::Disconnected, asSeen});
}

void LoopbackNetwork::deliver(int to, double due, NetEvent event) {
    auto& q = hosts_[to].packets;
    // Keep the queue sorted by due time; equal times keep their sending order.
    auto pos = std::upper_bound(q.begin(), q.end(), due, [](double d, const Packet& p) { return d < p.due; });
    q.insert(pos, Packet{due, std::move(event)});
}

void LoopbackNetwork::poll(int host, std::vector<NetEvent>& out) {
    auto it = hosts_.find(host);
    if (it == hosts_.end()) return;
    auto& q = it->second.packets;
    double now = clock_.now();
    // The queue is sorted, so the first packet not yet due ends the loop and stays for a later
    // poll.
    while (!q.empty() && q.front().due <= now) {
        out.push_back(std::move(q.front().event));
        q.pop_front();
    }
}

}  // namespace hb::room
