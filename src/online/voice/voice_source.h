// Where the local voice comes from: a microphone, or a made-up signal in tests and the playtest tool.
// The voice chat pulls whatever has been captured since it last asked, once a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace hb::online {

// Voice runs at one rate end to end, so nothing is resampled on the way.
inline constexpr int kVoiceSampleRate = 48000;
inline constexpr int kVoiceFrameSamples = kVoiceSampleRate / 50;  // 20 ms
inline constexpr double kVoiceFrameSeconds = 1.0 / 50;

class VoiceSource {
  public:
    virtual ~VoiceSource() = default;
    // Capture runs only while the player talks, so the microphone is not held open for nothing.
    virtual void start() = 0;
    virtual void stop() = 0;
    // Appends the mono samples at kVoiceSampleRate captured since the last call.
    virtual void read(std::vector<int16_t>& out) = 0;
};

// A sine tone that keeps time with a clock: what a microphone in front of a tuning fork would give.
class ToneSource final : public VoiceSource {
  public:
    ToneSource(const Clock& clock, float frequencyHz, float amplitude = 0.3f)
        : clock_(clock), frequency_(frequencyHz), amplitude_(amplitude) {}
    void start() override;
    void stop() override { running_ = false; }
    void read(std::vector<int16_t>& out) override;

  private:
    const Clock& clock_;
    float frequency_, amplitude_;
    bool running_ = false;
    double startedAt_ = 0;
    uint64_t produced_ = 0;  // samples since start
    double phase_ = 0;
};

// The default capture device. Null (with a log line) when the machine has none.
std::unique_ptr<VoiceSource> openMicrophone(Log& log);

}  // namespace hb::online
