// A target board of the tutorial's range: a shot knocks it flat backwards with a clang, and after a
// while it swings up again, so the range never runs out of targets.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace hb {

class TutorialTarget : public Component {
    HB_COMPONENT(TutorialTarget)
  public:
    std::string hitSound = "Hit";
    float fallSeconds = 0.35f;
    float downSeconds = 4;  // lying flat before it swings up again
    float riseSeconds = 0.6f;
    static constexpr float kDownAngle = 88;  // degrees the board tips back about its foot

    bool down() const { return down_; }
    int hits() const { return hits_; }
    // A shot struck the board.
    void Hit();

  private:
    void tip(float degrees);
    bool down_ = false;
    int hits_ = 0;
};

}  // namespace hb
