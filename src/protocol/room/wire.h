// Byte writer and bounds-checked reader for the room protocol. Little-endian throughout. A reader
// that runs past its end or meets a length over its limit turns failed and yields zeros from then
// on, so a decoder reads straight through and checks `ok()` once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hb::room {

class Writer {
  public:
    Writer() { bytes_.reserve(64); }  // most messages fit, so writing one costs one allocation
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    void str(std::string_view s);  // u16 length, then the bytes
    void blob(std::span<const uint8_t> b);
    void raw(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }
    size_t size() const { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();  // a NaN or infinity fails the reader: no one needs them and they poison arithmetic
    std::string str(size_t maxLength);
    std::vector<uint8_t> blob(size_t maxLength);
    // A count of following items, refused above `max`.
    size_t count(size_t max);

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == data_.size(); }
    size_t remaining() const { return data_.size() - pos_; }
    void fail() { ok_ = false; }
    std::span<const uint8_t> rest() const { return data_.subspan(pos_); }

  private:
    bool take(size_t n);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace hb::room
