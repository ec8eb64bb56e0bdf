// Voice in a script: each client's microphone hears a tone of its own while the script makes it speak
// (silence otherwise, as in a quiet room), and each client's sound card is a loopback device whose
// mix the tool keeps the last moments of, so a script can ask whose tone reaches whose ears.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "online/voice/voice_source.h"

namespace hb {
class AudioDevice;
}

namespace hb::playtest {

// What a client's microphone picks up; shared with every microphone the client opens (one a login).
struct MicrophoneFeed {
    float toneHz = 0;
    bool sounding = false;
};

class ScriptMicrophone final : public online::VoiceSource {
  public:
    ScriptMicrophone(const Clock& clock, std::shared_ptr<MicrophoneFeed> feed)
        : clock_(clock), feed_(std::move(feed)) {}
    void start() override;
    void stop() override { running_ = false; }
    void read(std::vector<int16_t>& out) override;

    static constexpr float kAmplitude = 0.3f;  // of full scale, a voice at speaking level

  private:
    const Clock& clock_;
    std::shared_ptr<MicrophoneFeed> feed_;
    bool running_ = false;
    double startedAt_ = 0;
    uint64_t produced_ = 0;
    double phase_ = 0;
};

// The recent sound of one client's loopback card.
class Ears {
  public:
    static constexpr double kWindowSeconds = 0.2;  // how far back `hears` listens
    // A tone counts as heard above this amplitude (the tone goes out at 0.3).
    static constexpr float kHeardAmplitude = 0.05f;

    // Takes what the card has mixed since the last call, up to `now`.
    void listen(AudioDevice& device, double now);
    bool hears(float toneHz) const;

  private:
    std::vector<float> recent_;  // mono, the newest last
    double renderedAt_ = -1;
};

}  // namespace hb::playtest
