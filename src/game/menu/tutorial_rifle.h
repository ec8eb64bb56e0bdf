// The rifle the tutorial hands the player at the stand: while it is shown, each press of Fire shoots
// once along the view (the camera it hangs from) with a bang and a kick, and a target board it hits
// falls over.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class TutorialRifle : public Component {
    HB_COMPONENT(TutorialRifle)
  public:
    std::string shotSound = "Gunshot";
    float range = 120;          // metres
    float kickDegrees = 9;      // the barrel jumps up this far on each shot
    float kickSeconds = 0.18f;  // and settles back over this long

    int shots() const { return shots_; }
    void start() override;
    void update() override;
    // One shot along the view.
    void Shoot();

  private:
    Vec3 restEuler_{0};
    int shots_ = 0;
};

}  // namespace hb
