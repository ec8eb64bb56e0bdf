/*
 * Times footsteps on the owner's copy and plays them on the copies that receive the call. Each
 * frame, update adds to one timer while the player moves; once the timer reaches the pace,
 * PlayWalkSound sends NetPlayStepSounds by name to the others. The clip and the pitch are drawn
 * where the step is heard, so neither crosses the network and two listeners may hear different
 * ones.
 */
#include "game/match/player/player_steps.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/player/movement_audio_manager.h"
#include "game/player/player_controller.h"

namespace hb {

namespace {
constexpr float kMovingSpeed = 0.5f;  // metres a second on the ground that count as stepping
constexpr float kWalkPace = 0.45f;    // seconds between steps without a movement sound component
constexpr float kRunPace = 0.3f;
}  // namespace

void PlayerSteps::update(float dt) {
    auto* controller = player_.object().get<PlayerController>();
    if (!controller || !player_.activeControl) return;
    bool moving =
        controller->IsGrounded && !controller->IsCrouching && controller->xzPlayerVelocity > kMovingSpeed;
    if (!moving) {
        // A stop clears the timer, so the first step after it comes a full pace later, 0.45 s at
        // the default walk.
        sinceStep_ = 0;
        return;
    }
    auto* movement = player_.object().get<MovementAudioManager>();
    float pace = controller->IsRunning() ? (movement ? movement->TimeBetweenRunningSteps : kRunPace)
                                         : (movement ? movement->TimeBetweenWalkingSteps : kWalkPace);
    sinceStep_ += dt;
    if (sinceStep_ < pace) return;
    // The time past the pace is dropped, not carried over: at a pace of 0.3 s and frames of 0.2 s,
    // a step comes every 0.4 s.
    sinceStep_ = 0;
    PlayWalkSound();
}

void PlayerSteps::PlayWalkSound() {
    auto* controller = player_.object().get<PlayerController>();
    if (!controller || controller->IsCrouching || !controller->IsGrounded) return;
    player_.view().Call("NetPlayStepSounds", room::Target::Others);
}

void PlayerSteps::NetPlayStepSounds() {
    const auto& clips = player_.walkSounds;
    AudioSource* audio = player_.playerAudio.get();
    if (clips.empty() || !audio) return;
    // Not the clip played last, when there is another one.
    std::vector<const std::string*> fresh;
    for (const std::string& c : clips)
        if (c != lastPlayed_) fresh.push_back(&c);
    // Nothing is left when the list holds only the last clip; that clip then repeats, so the draw
    // below has at least one entry.
    if (fresh.empty()) fresh.push_back(&clips.front());
    Random& random = player_.world().random();
    std::string clip = *fresh[static_cast<size_t>(random.range(0, static_cast<int>(fresh.size()) - 1))];
    float low = player_.walkRandomPitch.x, high = player_.walkRandomPitch.y;
    audio->setClip(clip);
    // An equal or reversed pitch range gives the low value.
    audio->setPitch(high > low ? random.range(low, high) : low);
    audio->play();
    lastPlayed_ = clip;
    ++stepsHeard_;
}

}  // namespace hb
