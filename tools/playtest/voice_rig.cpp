/*
 * Generates a tone as microphone samples and detects tones in rendered sound, both paced by
 * elapsed time. Each listen() renders the frames now due and keeps one channel, which hears() then
 * searches for a frequency. The first listen() only sets the starting time.
 */
#include "voice_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_device.h"

namespace hb::playtest {

void ScriptMicrophone::start() {
    if (running_) return;
    running_ = true;
    startedAt_ = clock_.now();
    produced_ = 0;
}

void ScriptMicrophone::read(std::vector<int16_t>& out) {
    if (!running_) return;
    // Counted from the start, not the last read, so rounding never accumulates.
    auto due = static_cast<uint64_t>((clock_.now() - startedAt_) * online::kVoiceSampleRate);
    bool sounding = feed_->sounding && feed_->toneHz > 0;
    double step = 2 * std::numbers::pi * feed_->toneHz / online::kVoiceSampleRate;
    for (; produced_ < due; ++produced_) {
        double v = sounding ? std::sin(phase_) * kAmplitude : 0.0;
        out.push_back(static_cast<int16_t>(std::lround(v * 32767)));
        // Advances through silence too; wrapping keeps the phase small.
        phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
    }
}

void Ears::listen(AudioDevice& device, double now) {
    if (renderedAt_ < 0) renderedAt_ = now;
    if (now <= renderedAt_) return;
    auto frames = static_cast<size_t>((now - renderedAt_) * device.sampleRate());
    if (frames == 0) return;
    // Moves on by whole frames only, leaving the fraction for the next call.
    renderedAt_ += static_cast<double>(frames) / device.sampleRate();
    std::vector<float> stereo(frames * 2);
    device.render(stereo.data(), frames);
    for (size_t i = 0; i < frames; ++i) recent_.push_back(stereo[i * 2]);
    auto keep = static_cast<size_t>(kWindowSeconds * device.sampleRate());
    // Trimming waits for four windows, so most calls avoid the erase.
    if (recent_.size() > keep * 4)
        recent_.erase(recent_.begin(), recent_.end() - static_cast<std::ptrdiff_t>(keep));
}

bool Ears::hears(float toneHz) const {
    auto n = std::min(recent_.size(), static_cast<size_t>(kWindowSeconds * AudioDevice::kLoopbackRate));
    if (n == 0 || toneHz <= 0) return false;
    // The tone's amplitude in the window (Goertzel).
    double w = 2 * std::numbers::pi * toneHz / AudioDevice::kLoopbackRate, c = 2 * std::cos(w), s1 = 0,
           s2 = 0;
    for (auto it = recent_.end() - static_cast<std::ptrdiff_t>(n); it != recent_.end(); ++it) {
        double s = *it + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Rounding can push this slightly below zero, which would make the root NaN.
    double power = std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2);
    // Scaled back to amplitude: a steady 0.3 sine gives about 0.3.
    return 2 * std::sqrt(power) / static_cast<double>(n) > kHeardAmplitude;
}

}  // namespace hb::playtest
