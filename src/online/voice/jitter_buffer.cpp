#include "online/voice/jitter_buffer.h"

namespace hb::online {

bool JitterBuffer::push(uint16_t sequence, std::vector<uint8_t> frame) {
    if (!started_) {
        started_ = true;
        next_ = sequence;
        base_ = 0;
    }
    int16_t d = ahead(sequence);
    if (d < 0) return false;  // its turn has passed
    if (static_cast<size_t>(d) >= kCapacity) {
        // The sender restarted or we fell far behind: start again from this frame.
        reset();
        started_ = true;
        next_ = sequence;
        d = 0;
    }
    return frames_.emplace(base_ + d, std::move(frame)).second;
}

std::optional<std::vector<uint8_t>> JitterBuffer::pop() {
    if (!started_) return std::nullopt;
    std::optional<std::vector<uint8_t>> out;
    auto it = frames_.find(base_);
    if (it != frames_.end()) {
        out = std::move(it->second);
        frames_.erase(it);
    }
    ++next_;
    ++base_;
    return out;
}

void JitterBuffer::reset() {
    started_ = false;
    frames_.clear();
    base_ = 0;
}

}  // namespace hb::online
