/*
 * Eases a 0 to 1 progress and hands it to the apply callback on each advance, after any delay has
 * run out.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>

namespace hb {

float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

bool Tween::advance(float dt) {
    if (finished()) return false;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return true;
        // The overshoot goes to the animation: a delay of 0.1 with dt 0.25 leaves 0.15.
        dt = -delay_;
        delay_ = 0;
    }
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    apply_(applyEase(ease_, t));
    if (t >= 1) {
        done_ = true;
        // apply_ may have called kill(), which suppresses the completion call.
        if (complete_ && !killed_) complete_();
        return false;
    }
    return true;
}

}  // namespace hb
