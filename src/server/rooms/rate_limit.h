// A token bucket: a peer may spend `rate` a second, saving up to `burst`.
#pragma once

#include <algorithm>

namespace hb::rooms {

class RateLimit {
  public:
    RateLimit(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
    bool spend(double now, double amount) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
        if (tokens_ < amount) return false;
        tokens_ -= amount;
        return true;
    }
    void start(double now) { last_ = now; }

  private:
    double rate_, burst_, tokens_;
    double last_ = 0;
};

}  // namespace hb::rooms
