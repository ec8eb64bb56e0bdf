// Movement sounds of the local player: footsteps at walking or running pace, the jump, the landing
// after a real fall, and one slide sound per slide, all one-shots on the player's sound source.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class AudioSource;
class InputManager;
class PlayerController;
class PlayerState;

class MovementAudioManager final : public Component {
    HB_COMPONENT(MovementAudioManager)

    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    PlayerState* _PlayerState = nullptr;
    PlayerController* _PlayerController = nullptr;
    InputManager* _InputManager = nullptr;
    Handle<hb::AudioSource> AudioSource;
    float TimeBetweenWalkingSteps = 0.45f;
    float TimeBetweenRunningSteps = 0.3f;
    std::vector<std::string> WalkingAudioClips, RunningAudioClips, JumpAudioClips, LandAudioClips;
    std::string SlidingAudioClip;
    float _FootStepTimer = 0.1f;
    bool _PlayedSlideAudioClip = false;
    bool _PlayedLandAudioClip = false;
    // NOLINTEND(bugprone-reserved-identifier)

    void PlayJumpSound();
    // Every clip played, in order (tests and the playtest tool read it).
    std::vector<std::string> played;

    void awake() override;
    void update() override;

  private:
    void playOne(const std::vector<std::string>& clips);
    void play(const std::string& clip);
};

}  // namespace hb
