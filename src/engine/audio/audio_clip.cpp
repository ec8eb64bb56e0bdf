#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace hb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(std::max(1, sampleRate)),
      channels_(channels == 2 ? 2 : 1) {}

AudioClip AudioClip::fromPcm16(std::string name, const std::vector<int16_t>& samples, int sampleRate,
                               int channels) {
    constexpr float kScale = 1.0f / 32768.0f;
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](int16_t s) { return s * kScale; });
    return AudioClip(std::move(name), std::move(out), sampleRate, channels);
}

}  // namespace hb
