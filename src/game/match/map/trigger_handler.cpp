/*
 * Turns the physics engine's enter and exit callbacks on a volume into effects on the player this
 * client controls. Both callbacks filter the collider through localPlayerOf, then Enter or Exit
 * chooses the effect from triggerState. Damage goes to the player's health, the return to a spawn
 * place to the match's spawning, and the rest to hooks of the current mode's rules. The volume
 * records nothing about who is inside, so each entry acts anew.
 */
#include "game/match/map/trigger_handler.h"

#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/foundation/helpers.h"
#include "game/match/mode_rules.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/spawning.h"

namespace hb {

HB_DEFINE_COMPONENT(TriggerHandler, "TriggerHandler") {
    t.field("triggerState", &TriggerHandler::triggerState).field("id", &TriggerHandler::id);
}

PlayerNetworkController* TriggerHandler::localPlayerOf(Collider& other) {
    // The body is the player's character capsule; its hit boxes and the copies of other players
    // pass through volumes too and do not count.
    if (!dynamic_cast<CharacterController*>(&other)) return nullptr;
    auto* player = other.object().getInParent<PlayerNetworkController>();
    return player && player->isMine() ? player : nullptr;
}

void TriggerHandler::onTriggerEnter(Collider& other) {
    if (auto* local = localPlayerOf(other)) Enter(*local);
}

void TriggerHandler::onTriggerExit(Collider& other) {
    if (auto* local = localPlayerOf(other)) Exit(*local);
}

// A player without a match gets no effect at all, not even trap damage, since that test comes
// before the switch.
void TriggerHandler::Enter(PlayerNetworkController& local) {
    RoomMultiplayerMenu* match = local.match();
    if (!match) return;
    switch (triggerState) {
        case State::Damage:
            local.health().TotalDamage(id, "trap");
            break;
        case State::ActiveDeathrunEnd:
            match->mode().deathrunEndEntered(id);
            break;
        case State::TrapActivation:
            match->mode().showTrapButton(id);
            break;
        case State::PickUpWeapon: {
            // The dropped weapon is named by its index: the name of the volume's parent.
            Object* parent = object().parent();
            if (!parent) break;
            int index = indexNamed(parent->name());
            // A negative index means the parent's name gave no usable number, and nothing is
            // picked up.
            if (index < 0) break;
            match->mode().pickUpWeapon(index);
            break;
        }
        // Runs on the caught player's client: it damages its own player by id and passes the
        // catcher's owner along. Players on team 2 are exempt. The volume sits under the catcher's
        // own object, so without the comparison with local the catcher would catch itself.
        case State::Catcher: {
            if (match->playerTeamId == 2) break;
            auto* catcher = object().getInParent<PlayerNetworkController>();
            if (!catcher || catcher == &local) break;
            local.health().TotalDamage(id, catcher->owner(), match->GetTranslate("caught"));
            break;
        }
        case State::Transform:
            match->spawning().SetSpawnPlace();
            break;
        // Entering does nothing in these three states, though leaving a CallNetEvent volume still
        // hides the trap button.
        case State::CallHelicopter:
        case State::StartHelicopter:
        case State::CallNetEvent:
            break;
    }
}

void TriggerHandler::Exit(PlayerNetworkController& local) {
    RoomMultiplayerMenu* match = local.match();
    if (!match) return;
    if (triggerState == State::TrapActivation || triggerState == State::CallNetEvent)
        match->mode().hideTrapButton();
}

}  // namespace hb
