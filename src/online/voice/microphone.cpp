// Capture from the default microphone through the mixer library's capture device.
#include <AL/al.h>
#include <AL/alc.h>

#include "online/voice/voice_source.h"

namespace hb::online {

namespace {

class Microphone final : public VoiceSource {
  public:
    explicit Microphone(ALCdevice* device) : device_(device) {}
    ~Microphone() override {
        stop();
        alcCaptureCloseDevice(device_);
    }
    void start() override {
        if (running_) return;
        alcCaptureStart(device_);
        running_ = true;
    }
    void stop() override {
        if (!running_) return;
        alcCaptureStop(device_);
        running_ = false;
        // Drop what was captured after the player let go.
        std::vector<int16_t> rest;
        read(rest);
    }
    void read(std::vector<int16_t>& out) override {
        ALCint available = 0;
        alcGetIntegerv(device_, ALC_CAPTURE_SAMPLES, 1, &available);
        if (available <= 0) return;
        size_t at = out.size();
        out.resize(at + static_cast<size_t>(available));
        alcCaptureSamples(device_, out.data() + at, available);
    }

  private:
    ALCdevice* device_;
    bool running_ = false;
};

// Room for half a second of capture between two frames of the game.
constexpr int kCaptureBufferSamples = kVoiceSampleRate / 2;

}  // namespace

std::unique_ptr<VoiceSource> openMicrophone(Log& log) {
    ALCdevice* device =
        alcCaptureOpenDevice(nullptr, kVoiceSampleRate, AL_FORMAT_MONO16, kCaptureBufferSamples);
    if (!device) {
        log.info("voice: no microphone, the player can listen but not talk");
        return nullptr;
    }
    return std::make_unique<Microphone>(device);
}

}  // namespace hb::online
