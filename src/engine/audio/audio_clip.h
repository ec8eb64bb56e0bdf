// A sound held in memory: mono or stereo PCM samples at a rate. Clips are made from recipes or
// from decoded data and handed to the audio device, which uploads them on first play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

class AudioClip {
  public:
    AudioClip() = default;
    // Float samples in -1..1, interleaved when there are two channels.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    // Seconds at normal pitch.
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0; }
    bool empty() const { return samples_.empty(); }

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = 44100;
    int channels_ = 1;
};

}  // namespace hb
