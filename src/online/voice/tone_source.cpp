#include <cmath>
#include <numbers>

#include "online/voice/voice_source.h"

namespace hb::online {

void ToneSource::start() {
    if (running_) return;
    running_ = true;
    startedAt_ = clock_.now();
    produced_ = 0;
}

void ToneSource::read(std::vector<int16_t>& out) {
    if (!running_) return;
    auto due = static_cast<uint64_t>((clock_.now() - startedAt_) * kVoiceSampleRate);
    double step = 2 * std::numbers::pi * frequency_ / kVoiceSampleRate;
    for (; produced_ < due; ++produced_) {
        out.push_back(static_cast<int16_t>(std::lround(std::sin(phase_) * amplitude_ * 32767)));
        phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
    }
}

}  // namespace hb::online
