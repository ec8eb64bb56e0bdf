/*
 * Keeps a bounded queue of states in strictly rising time order and reads blended states out of
 * it. The searches and the division in sample() depend on the order that push() maintains.
 */
#include "online/rooms/observed_track.h"

#include <algorithm>

namespace hb::online {

void ObservedTrack::push(double serverTime, ObservedState state) {
    auto pos = std::lower_bound(states_.begin(), states_.end(), serverTime,
                                [](const Timed& t, double time) { return t.time < time; });
    if (pos != states_.end() && pos->time == serverTime) return;
    // In a full track, a state older than all those kept goes in at the front and is popped again
    // at once.
    states_.insert(pos, Timed{serverTime, std::move(state)});
    while (states_.size() > kMaxStates) states_.pop_front();
}

std::optional<ObservedState> ObservedTrack::sample(double serverTime) const {
    if (states_.empty()) return std::nullopt;
    if (serverTime <= states_.front().time) return states_.front().state;
    if (serverTime >= states_.back().time) return states_.back().state;
    auto after = std::upper_bound(states_.begin(), states_.end(), serverTime,
                                  [](double time, const Timed& t) { return time < t.time; });
    // The early returns leave serverTime strictly inside the range, so both neighbours exist.
    const Timed& b = *after;
    const Timed& a = *(after - 1);
    // Between states at 10.0 and 10.1, a sample at 10.025 gives t = 0.25.
    float t = static_cast<float>((serverTime - a.time) / (b.time - a.time));
    ObservedState out;
    out.position = lerp(a.state.position, b.state.position, t);
    out.rotation = glm::slerp(a.state.rotation, b.state.rotation, t);
    if (a.state.animator.size() == b.state.animator.size()) {
        out.animator.resize(a.state.animator.size());
        for (size_t i = 0; i < out.animator.size(); ++i)
            out.animator[i] = lerp(a.state.animator[i], b.state.animator[i], t);
    } else {
        out.animator = b.state.animator;
    }
    return out;
}

}  // namespace hb::online
