// Received voice frames of one remote player, put back in order by their sequence number. Frames
// that arrive after their turn, twice, or absurdly far ahead are dropped; a gap is reported as a
// missing frame so the decoder can fill it in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace hb::online {

class JitterBuffer {
  public:
    static constexpr size_t kCapacity = 50;  // frames: one second of voice

    // Keeps a frame; false when it came too late or was already held.
    bool push(uint16_t sequence, std::vector<uint8_t> frame);
    // The frame whose turn it is, or none when it has not arrived; moves on to the next either way.
    std::optional<std::vector<uint8_t>> pop();
    size_t size() const { return frames_.size(); }
    bool empty() const { return frames_.empty(); }
    void reset();

  private:
    // Sequence numbers wrap; a distance from the next one is taken modulo 2^16.
    int16_t ahead(uint16_t sequence) const { return static_cast<int16_t>(sequence - next_); }

    bool started_ = false;
    uint16_t next_ = 0;
    std::map<int, std::vector<uint8_t>> frames_;  // by distance from the start
    int base_ = 0;                                // distance of next_ from the start
};

}  // namespace hb::online
