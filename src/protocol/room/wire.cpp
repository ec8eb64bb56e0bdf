/*
 * Encodes numbers, text and byte runs least significant byte first, and decodes them with the
 * mirror-image calls. Reads go through take(), which checks the space but leaves moving pos_ to
 * its caller. Once ok_ is false it stays false, so later reads return zeros or empty results.
 */
#include "protocol/room/wire.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace hb::room {

void Writer::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}
void Writer::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}
void Writer::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}
void Writer::f32(float v) {
    u32(std::bit_cast<uint32_t>(v));
}
void Writer::str(std::string_view s) {
    u16(static_cast<uint16_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}
void Writer::blob(std::span<const uint8_t> b) {
    u16(static_cast<uint16_t>(b.size()));
    raw(b);
}

// pos_ moves only after a successful take, so it never passes the end and the subtraction cannot
// wrap.
bool Reader::take(size_t n) {
    if (!ok_ || data_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}
uint8_t Reader::u8() {
    if (!take(1)) return 0;
    return data_[pos_++];
}
uint16_t Reader::u16() {
    if (!take(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}
uint32_t Reader::u32() {
    if (!take(4)) return 0;
    uint32_t v = 0;
    // The cast comes before the shift because a byte promotes to int, where a shift by 24 could
    // reach the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}
uint64_t Reader::u64() {
    if (!take(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}
float Reader::f32() {
    float v = std::bit_cast<float>(u32());
    if (!std::isfinite(v)) {
        ok_ = false;
        return 0;
    }
    return v;
}
std::string Reader::str(size_t maxLength) {
    size_t n = u16();
    // Clearing ok_ makes the take below refuse too, so an overlong text is never copied.
    if (n > maxLength) ok_ = false;
    if (!take(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}
std::vector<uint8_t> Reader::blob(size_t maxLength) {
    size_t n = u16();
    if (n > maxLength) ok_ = false;
    if (!take(n)) return {};
    std::vector<uint8_t> b(data_.begin() + pos_, data_.begin() + pos_ + n);
    pos_ += n;
    return b;
}
size_t Reader::count(size_t max) {
    size_t n = u16();
    if (n > max) {
        ok_ = false;
        return 0;
    }
    return n;
}

}  // namespace hb::room
