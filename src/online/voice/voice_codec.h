// The voice codec: 20 ms mono frames at kVoiceSampleRate, tuned for speech, with loss concealment
// for frames that never arrived.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "online/voice/voice_source.h"

struct OpusEncoder;
struct OpusDecoder;

namespace hb::online {

inline constexpr int kVoiceBitrate = 24000;  // bits a second: clear speech, about 60 bytes a frame

class VoiceEncoder {
  public:
    explicit VoiceEncoder(int bitrate = kVoiceBitrate);
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;
    bool ok() const { return encoder_ != nullptr; }
    // One frame of kVoiceFrameSamples samples in; its packet out (empty on failure).
    std::vector<uint8_t> encode(std::span<const int16_t> frame);

  private:
    OpusEncoder* encoder_ = nullptr;
};

class VoiceDecoder {
  public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;
    bool ok() const { return decoder_ != nullptr; }
    // One frame of samples in -1..1; an empty packet conceals a lost frame. False when the packet
    // is not a voice frame (the output is then silence).
    bool decode(std::span<const uint8_t> packet, std::vector<float>& out);

  private:
    OpusDecoder* decoder_ = nullptr;
};

}  // namespace hb::online
