/*
 * Stores the samples and forces the format into range: a rate below 1 becomes 1, and a channel
 * count other than 2 becomes mono.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace hb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(std::max(1, sampleRate)),
      channels_(channels == 2 ? 2 : 1) {}

}  // namespace hb
