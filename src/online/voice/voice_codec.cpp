/*
 * Converts 20 ms voice frames to Opus packets and back, one frame per packet. Each encoder or
 * decoder owns an Opus state that carries over between calls, so it serves a single stream, fed in
 * order. If creation fails the state stays null: encoding then gives an empty packet and decoding
 * gives silence.
 */
#include "online/voice/voice_codec.h"

#include <opus.h>

#include <algorithm>

namespace hb::online {

namespace {
constexpr int kMaxPacketBytes = 400;  // far above a speech frame at our rate
}

VoiceEncoder::VoiceEncoder(int bitrate) {
    int error = 0;
    encoder_ = opus_encoder_create(kVoiceSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        encoder_ = nullptr;
        return;
    }
    opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(bitrate));
    // Tell the encoder to expect loss, so each frame helps rebuild the one before.
    opus_encoder_ctl(encoder_, OPUS_SET_INBAND_FEC(1));
    // Opus spends bits on in-band FEC only when the expected loss is above zero.
    opus_encoder_ctl(encoder_, OPUS_SET_PACKET_LOSS_PERC(10));
}

VoiceEncoder::~VoiceEncoder() {
    if (encoder_) opus_encoder_destroy(encoder_);
}

std::vector<uint8_t> VoiceEncoder::encode(std::span<const int16_t> frame) {
    // Opus reads 48000 / 50 = 960 samples from the bare pointer, so a shorter span would be
    // overrun.
    if (!encoder_ || frame.size() != static_cast<size_t>(kVoiceFrameSamples)) return {};
    std::vector<uint8_t> out(kMaxPacketBytes);
    int n = opus_encode(encoder_, frame.data(), kVoiceFrameSamples, out.data(), kMaxPacketBytes);
    if (n < 0) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

VoiceDecoder::VoiceDecoder() {
    int error = 0;
    decoder_ = opus_decoder_create(kVoiceSampleRate, 1, &error);
    if (error != OPUS_OK) decoder_ = nullptr;
}

VoiceDecoder::~VoiceDecoder() {
    if (decoder_) opus_decoder_destroy(decoder_);
}

bool VoiceDecoder::decode(std::span<const uint8_t> packet, std::vector<float>& out) {
    out.assign(kVoiceFrameSamples, 0.0f);
    if (!decoder_) return false;
    const unsigned char* data = packet.empty() ? nullptr : packet.data();
    int n = opus_decode_float(decoder_, data, static_cast<opus_int32>(packet.size()), out.data(),
                              kVoiceFrameSamples, 0);
    // A 10 ms packet, for example, decodes to 480 samples and is refused just like a negative Opus
    // error.
    if (n != kVoiceFrameSamples) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    return true;
}

}  // namespace hb::online
