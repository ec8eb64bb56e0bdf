// The received states of one observed object, by server time, and the smooth path between them.
// A remote copy is drawn a little in the past (the interpolation delay) so there is nearly always
// a state on either side of the moment shown.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace hb::online {

struct ObservedState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    std::vector<float> animator;  // the owner's animator parameters, in the template's order
};

class ObservedTrack {
  public:
    static constexpr size_t kMaxStates = 32;
    // States older than the newest one are put in order; a repeat of a known time is ignored.
    void push(double serverTime, ObservedState state);
    // The state at `serverTime`: interpolated between the two around it, else the nearest one.
    std::optional<ObservedState> sample(double serverTime) const;
    bool empty() const { return states_.empty(); }

  private:
    struct Timed {
        double time;
        ObservedState state;
    };
    std::deque<Timed> states_;
};

}  // namespace hb::online
