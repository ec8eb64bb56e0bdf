// Value animation over time: fades, colours, moves. A tween belongs to a component and ends with it.
#pragma once

#include <functional>

namespace hb {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
float applyEase(Ease ease, float t);

class Tween {
  public:
    Tween(float duration, std::function<void(float)> apply) : duration_(duration), apply_(std::move(apply)) {}
    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& delay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        complete_ = std::move(fn);
        return *this;
    }
    // Real time instead of game time (interface fades while the game is paused).
    Tween& unscaled() {
        unscaled_ = true;
        return *this;
    }
    void kill() { killed_ = true; }
    bool finished() const { return killed_ || done_; }
    bool usesUnscaledTime() const { return unscaled_; }

    // Advances by dt; returns false once finished.
    bool advance(float dt);

  private:
    float duration_;
    std::function<void(float)> apply_;
    std::function<void()> complete_;
    Ease ease_ = Ease::Linear;
    float delay_ = 0;
    float elapsed_ = 0;
    bool unscaled_ = false;
    bool killed_ = false;
    bool done_ = false;
};

}  // namespace hb
