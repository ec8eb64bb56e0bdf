// Several room messages in one sealed packet. The service gathers what it has for a player over a
// short tick and sends it as one packet per lane, so sealing and the datagram cost are paid once per
// tick instead of once per message. A batch is the Batch type byte, then each message (with its own
// type byte) behind a 16-bit length. A batch never holds another batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hb::room {

class BatchWriter {
  public:
    static constexpr size_t kMessageOverhead = 1 + 2;  // the batch's type byte and one length

    BatchWriter();
    // Appends one encoded message of at most 65,535 bytes; the caller keeps the whole batch under
    // the packet limit.
    void add(std::span<const uint8_t> message);
    size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Bytes the packet would have with `message` added.
    size_t sizeWith(size_t messageBytes) const;
    // What to seal: a lone message as itself, several as the batch form.
    std::span<const uint8_t> packet() const;
    // Empties the batch, keeping its buffer.
    void clear();

  private:
    std::vector<uint8_t> bytes_;
    size_t count_ = 0;
};

// Splits the bytes after a batch's type byte into its messages. False when the batch is malformed:
// a length that runs past the end, an empty message, a batch inside it, or no message at all.
bool splitBatch(std::span<const uint8_t> body, std::vector<std::span<const uint8_t>>& messages);

}  // namespace hb::room
