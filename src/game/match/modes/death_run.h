// Death run: the runners (team 1) cross a course full of traps that the deaths (team 2) spring from
// the trap buttons beside them. The first runner into one of the course's ends decides the ending:
// every death falls, or the runner is handed a weapon, or nothing happens. A side wins when the other
// has nobody left standing; when time runs out the deaths have held the course.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;

// The death run's authored parts, on the match controller's object: the trap button and the weapon
// of the armoury ending.
class DeathRunSettings final : public Component {
    HB_COMPONENT(DeathRunSettings)
  public:
    Handle<Object> trapButton;
    int WeaponIdToGive = 0;
    void PressTrapButton();
};

class DeathRunRules final : public ModeRules {
  public:
    using ModeRules::ModeRules;

    void spawned() override { OnPlayerCreatedDeathRun(); }
    void beforeRound() override;
    void roundEnded() override { HideTrapButton(); }
    void localPlayerDied() override { HideTrapButton(); }
    void spectating() override { HideTrapButton(); }
    void deathrunEndEntered(int end) override { EnterEndTrigger(end); }
    void showTrapButton(int trapId) override { ActiveTrapButton(trapId); }
    void hideTrapButton() override { HideTrapButton(); }
    void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) override;

    void OnPlayerCreatedDeathRun();
    void EnterEndTrigger(int endNumber);
    void NetEnterEndTrigger(int endNumber, room::PlayerRef whoEnter, const CallInfo& info);
    void ActiveTrapButton(int id);
    void HideTrapButton();
    void PressTrapButton();

    // State.
    bool endTriggerEntered = false;
    int playerWhoEnter = 0;
    int currentEndNumber = -1;
    int eventId = -1;

  private:
    DeathRunSettings* settings() const;
    void killAllDeaths();
    void giveWeapon();
};

}  // namespace hb
