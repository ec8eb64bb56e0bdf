/*
 * Compares the motor's measured speed, the stick and the state flags each frame and decides which
 * movement sounds are due. Footsteps run on one countdown shared by walking and running, while
 * slides and landings each use a flag that lets their sound play once per occurrence. The jump
 * sound is not polled: the motor calls PlayJumpSound when a jump succeeds.
 */
#include "game/player/movement_audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_state.h"

namespace hb {

namespace {
constexpr float kFirstStepDelay = 0.1f;  // seconds from starting to move to the first step
constexpr size_t kPlayedKept = 64;
}  // namespace

HB_DEFINE_COMPONENT(MovementAudioManager, "MovementAudioManager") {
    t.field("AudioSource", &MovementAudioManager::AudioSource)
        .field("TimeBetweenWalkingSteps", &MovementAudioManager::TimeBetweenWalkingSteps)
        .field("TimeBetweenRunningSteps", &MovementAudioManager::TimeBetweenRunningSteps)
        .field("WalkingAudioClips", &MovementAudioManager::WalkingAudioClips)
        .field("RunningAudioClips", &MovementAudioManager::RunningAudioClips)
        .field("JumpAudioClips", &MovementAudioManager::JumpAudioClips)
        .field("LandAudioClips", &MovementAudioManager::LandAudioClips)
        .field("SlidingAudioClip", &MovementAudioManager::SlidingAudioClip)
        .op("PlayJumpSound", &MovementAudioManager::PlayJumpSound);
}

void MovementAudioManager::awake() {
    _PlayerState = object().get<PlayerState>();
    _PlayerController = object().get<PlayerController>();
    _InputManager = object().get<InputManager>();
    // A source linked in the data wins; the object's own is only a fallback.
    if (!AudioSource) AudioSource = object().get<hb::AudioSource>();
}

void MovementAudioManager::play(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* source = AudioSource.get()) source->playOneShot(clip);
    // The log is bounded: at 64 entries the oldest goes before the new one is added. Clips are
    // logged even when there is no source to play them.
    if (played.size() >= kPlayedKept) played.erase(played.begin());
    played.push_back(clip);
}

void MovementAudioManager::playOne(const std::vector<std::string>& clips) {
    // Without this an empty list would ask for a random index between 0 and -1.
    if (clips.empty()) return;
    play(clips[world().random().range(0, static_cast<int>(clips.size()) - 1)]);
}

void MovementAudioManager::PlayJumpSound() {
    playOne(JumpAudioClips);
}

void MovementAudioManager::update() {
    if (!_PlayerState || !_PlayerController || !_InputManager) return;
    float dt = world().deltaTime();
    // Both are needed: pushing against a wall has stick but no speed, and drifting to a halt has
    // speed but no stick, so neither makes footsteps.
    bool moving = _PlayerController->PlayerVelocity > 0 && glm::length(_InputManager->MoveInput()) > 0;
    if (!moving) {
        _FootStepTimer = kFirstStepDelay;
    } else {
        if (_PlayerState->Walking) {
            _FootStepTimer -= dt;
            if (_FootStepTimer <= 0) {
                playOne(WalkingAudioClips);
                // The timer is set anew, not topped up. With the defaults, walking steps come
                // about 0.1, 0.55 and 1.0 seconds after setting off.
                _FootStepTimer = TimeBetweenWalkingSteps;
            }
        }
        if (_PlayerState->Running) {
            _FootStepTimer -= dt;
            if (_FootStepTimer <= 0) {
                playOne(RunningAudioClips);
                _FootStepTimer = TimeBetweenRunningSteps;
            }
        }
    }
    if (_PlayerState->Sliding) {
        if (!_PlayedSlideAudioClip) play(SlidingAudioClip);
        _PlayedSlideAudioClip = true;
    } else {
        _PlayedSlideAudioClip = false;
    }
    if (_PlayerController->_Landed) {
        if (!_PlayedLandAudioClip) playOne(LandAudioClips);
        // The motor keeps _Landed true for as long as the body stays down, so this flag stops the
        // sound from repeating every frame.
        _PlayedLandAudioClip = true;
    } else {
        _PlayedLandAudioClip = false;
    }
}

}  // namespace hb
