// The steps that the other players hear. The owner's own steps come from its movement sound component,
// which the other copies do not have; so the owner's copy keeps the same pace and tells the others of
// each step, and every other copy plays one of the template's step clips at a random pitch where the
// player stands.
#pragma once

#include <string>

namespace hb {

class PlayerNetworkController;

class PlayerSteps {
  public:
    explicit PlayerSteps(PlayerNetworkController& player) : player_(player) {}

    // On the owner's copy, once a frame: a step at the walking or running pace while it moves on the ground.
    void update(float dt);
    // A step for the others to hear; none while crouching or off the ground. (The owner hears its own
    // step from the movement sound component.)
    void PlayWalkSound();
    // On the others' copies.
    void NetPlayStepSounds();

    const std::string& lastPlayed() const { return lastPlayed_; }
    int stepsHeard() const { return stepsHeard_; }

  private:
    PlayerNetworkController& player_;
    float sinceStep_ = 0;
    std::string lastPlayed_;
    int stepsHeard_ = 0;
};

}  // namespace hb
