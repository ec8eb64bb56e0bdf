// A trigger volume of a map: when the local player's body enters it, it hurts the player, ends a run,
// offers a trap's button, picks up a dropped weapon, catches the player or sends it back to its spawn
// place. Only the local player's body counts, so each client acts for its own player alone; what a
// volume means for a mode (the run's end, the trap button, the pick-up) is asked of the mode's rules.
#pragma once

#include <array>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

class PlayerNetworkController;

class TriggerHandler : public Component {
    HB_COMPONENT(TriggerHandler)
  public:
    enum class State {
        CallHelicopter,
        StartHelicopter,
        CallNetEvent,
        Damage,
        ActiveDeathrunEnd,
        TrapActivation,
        PickUpWeapon,
        Catcher,
        Transform,
    };

    State triggerState = State::Damage;
    int id = 0;  // by state: the damage, the run's end number or the trap's id

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // What entering and leaving do, for the local player's object.
    void Enter(PlayerNetworkController& local);
    void Exit(PlayerNetworkController& local);

    // The local player's object, when `other` is its body; null for anything else.
    static PlayerNetworkController* localPlayerOf(Collider& other);
};

template <>
struct EnumNames<TriggerHandler::State> {
    static constexpr std::array<std::string_view, 9> names{
        "CallHelicopter", "StartHelicopter", "CallNetEvent", "Damage",   "ActiveDeathrunEnd",
        "TrapActivation", "PickUpWeapon",    "Catcher",      "Transform"};
};

}  // namespace hb
