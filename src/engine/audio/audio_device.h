// The sound output of one world: an output device (or a loopback device that a test renders into a
// buffer), its mixing context, the listener and the voices that play clips. A world without a sound
// card has no AudioDevice and its sources run silently.
//
// Each world has its own device and context; calls make the world's context current first, so many
// clients can share one process and one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"

namespace hb {

class AudioClip;
class AudioSource;
class AudioListener;

// How a voice plays: the source's settings at the moment they are applied.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    // 0 plays flat at the listener, 1 fully placed in the world; between, the position is drawn towards the
    // listener.
    float spatialBlend = 0;
    Vec3 position{0};  // world position of the sound
    float minDistance = 1;
    float maxDistance = 500;
};

class AudioDevice final : public System {
  public:
    using Voice = uint32_t;  // 0 is no voice

    // The default output; nullptr (with a log line) when there is none: the world then runs silently.
    static std::unique_ptr<AudioDevice> open(Log& log);
    // A device with no output whose mix is read by `render`; nullptr when the library lacks loopback.
    static std::unique_ptr<AudioDevice> openLoopback(Log& log, int sampleRate = kLoopbackRate);
    // Makes `device` the world's service and lets it follow the frame loop. Returns it (or nullptr).
    static AudioDevice* install(World& world, std::unique_ptr<AudioDevice> device);

    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Mixes the next `frames` stereo frames (interleaved floats) of a loopback device.
    void render(float* out, size_t frames);

    // The listener's pose; sources are placed relative to it.
    void setListener(Vec3 position, Quat rotation);

    Voice createVoice();
    void destroyVoice(Voice voice);
    // Starts `clip` on the voice from its beginning.
    void play(Voice voice, const AudioClip& clip, const VoiceParams& params);
    void apply(Voice voice, const VoiceParams& params);
    void stop(Voice voice);
    bool isPlaying(Voice voice) const;
    // Plays a clip on a voice of its own that returns to the pool when it ends.
    void playOneShot(const AudioClip& clip, const VoiceParams& params);
    size_t voicesInUse() const { return voices_.size() + oneShots_.size(); }

    // Streaming: appends mono samples (-1..1) to what the voice plays next, starting it when it has
    // run dry. For sound made as it plays, such as the voices of other players.
    void queue(Voice voice, std::span<const float> mono, int sampleRate);
    // Frames queued on the voice and not yet played.
    size_t queuedFrames(Voice voice) const;

    // Sources and listeners register while enabled so that the device moves their sounds each frame.
    void attach(AudioSource& source) { sources_.push_back(&source); }
    void detach(AudioSource& source) { std::erase(sources_, &source); }
    void attach(AudioListener& listener) { listener_ = &listener; }
    void detach(AudioListener& listener);

    void lateFrame(float dt) override;

    static constexpr int kLoopbackRate = 48000;

  private:
    AudioDevice(Log& log, void* device, void* context, bool loopback, int sampleRate);
    void makeCurrent() const;
    uint32_t bufferFor(const AudioClip& clip);
    // A free source, or a new one; 0 when the device has no more.
    uint32_t takeSource();
    void setParams(uint32_t source, const VoiceParams& params);
    void reapOneShots();
    void unqueueStream(uint32_t source, bool all);

    Log& log_;
    void* device_;
    void* context_;
    bool loopback_;
    int sampleRate_;
    Vec3 listenerPosition_{0};
    Quat listenerRotation_{1, 0, 0, 0};
    // Buffers by clip; a clip lives as long as the library that made it, which outlives the device's use.
    std::unordered_map<const AudioClip*, uint32_t> buffers_;
    std::vector<uint32_t> voices_;
    std::vector<uint32_t> oneShots_;
    std::vector<uint32_t> freeSources_;
    struct Stream {
        std::vector<uint32_t> queued;  // buffers in play order
        size_t queuedFrames = 0;
        std::vector<size_t> frames;  // of each queued buffer
    };
    std::unordered_map<uint32_t, Stream> streams_;  // by voice
    std::vector<uint32_t> spareBuffers_;
    std::vector<AudioSource*> sources_;
    AudioListener* listener_ = nullptr;
    void* renderFn_ = nullptr;
};

}  // namespace hb
