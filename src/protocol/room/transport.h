// The datagram transport under the room protocol: a host that listens or connects, and sends
// packets to its peers on lanes, reliably in order or unreliably. The service and the client see
// only this, so the same code runs over real sockets (EnetHost) and in one process on the virtual
// clock (LoopbackNetwork).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hb::room {

using PeerId = uint32_t;  // 0 is no peer

// Lanes order packets independently, so a lost state packet never holds up a call.
enum class Lane : uint8_t {
    Control = 0,  // calls, properties, rooms: reliable and in order
    State = 1,    // observed objects: unreliable, newest wins
    Voice = 2,    // kept for the voice traffic that rides on the room connection
};
inline constexpr int kLaneCount = 3;

enum class Delivery : uint8_t { Reliable, Unreliable };

struct NetEvent {
    enum class Type : uint8_t { Connected, Received, Disconnected };
    Type type = Type::Received;
    PeerId peer = 0;
    Lane lane = Lane::Control;
    std::vector<uint8_t> data;
};

class Host {
  public:
    virtual ~Host() = default;
    // Starts connecting to "host:port" (or a loopback name); a Connected or Disconnected event
    // follows. Returns 0 when the address cannot be used.
    virtual PeerId connect(const std::string& address) = 0;
    virtual void send(PeerId peer, Lane lane, Delivery delivery, std::span<const uint8_t> data) = 0;
    // Ends a connection after what is queued for it; the host reports no event for it afterwards.
    virtual void disconnect(PeerId peer) = 0;
    // Sends what is queued now instead of at the next poll.
    virtual void flush() = 0;
    // Waits up to `timeoutSeconds` for traffic, then appends every event that is waiting.
    virtual void poll(std::vector<NetEvent>& out, double timeoutSeconds) = 0;
    // Takes back events that poll() gave, so their buffers can carry the next ones; clears the list.
    virtual void recycle(std::vector<NetEvent>& events) { events.clear(); }
    // Seconds of silence after which the transport gives a peer up.
    virtual void setPeerTimeout(PeerId, double /*seconds*/) {}
    // Smoothed round trip to a peer, seconds, or a negative value when the transport has none.
    virtual double roundTrip(PeerId) const { return -1; }
};

}  // namespace hb::room
