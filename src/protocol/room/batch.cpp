/*
 * Builds the packet in one byte vector that starts with the Batch type byte, and splits the bytes
 * after that type byte back into messages.
 */
#include "protocol/room/batch.h"

#include "protocol/room/messages.h"

namespace hb::room {

namespace {
constexpr size_t kLengthBytes = 2;
}

BatchWriter::BatchWriter() {
    bytes_.push_back(static_cast<uint8_t>(MsgType::Batch));
}

void BatchWriter::add(std::span<const uint8_t> message) {
    // Low byte first: a 300-byte message gets the length bytes 44 and 1.
    bytes_.push_back(static_cast<uint8_t>(message.size()));
    bytes_.push_back(static_cast<uint8_t>(message.size() >> 8));
    bytes_.insert(bytes_.end(), message.begin(), message.end());
    ++count_;
}

size_t BatchWriter::sizeWith(size_t messageBytes) const {
    return bytes_.size() + kLengthBytes + messageBytes;
}

std::span<const uint8_t> BatchWriter::packet() const {
    std::span<const uint8_t> all(bytes_);
    // A lone message starts at offset 3. The span points into bytes_, so use it before the next
    // add or clear.
    return count_ == 1 ? all.subspan(1 + kLengthBytes) : all;
}

void BatchWriter::clear() {
    bytes_.resize(1);
    count_ = 0;
}

bool splitBatch(std::span<const uint8_t> body, std::vector<std::span<const uint8_t>>& messages) {
    messages.clear();
    while (!body.empty()) {
        if (body.size() < kLengthBytes) return false;
        size_t n = body[0] | static_cast<size_t>(body[1]) << 8;
        body = body.subspan(kLengthBytes);
        // The first two tests ensure body[0] exists. Messages already found stay in the vector on
        // failure.
        if (n == 0 || n > body.size() || body[0] == static_cast<uint8_t>(MsgType::Batch)) return false;
        messages.push_back(body.first(n));
        body = body.subspan(n);
    }
    return !messages.empty();
}

}  // namespace hb::room
