// The rules of one game mode, read in one file: a subclass overrides the hooks of the match that its
// mode reacts to. The match controller makes the rules of the room's mode when the match starts;
// a mode with no rules of its own gets these, which do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/match/game_settings.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class PlayerNetworkController;
class RoomMultiplayerMenu;

class ModeRules {
  public:
    explicit ModeRules(RoomMultiplayerMenu& menu) : menu(menu) {}
    virtual ~ModeRules() = default;

    // After every spawn or respawn of the local player.
    virtual void spawned() {}
    // Each frame, before the player's animation and the phase timer.
    virtual void frame(float /*dt*/) {}
    // The room went back to waiting for players.
    virtual void waiting() {}
    // Every client's pre-round, after the local player was respawned.
    virtual void beforeRound() {}
    // Every client's round start.
    virtual void roundStarted() {}
    // On the master, right after it divided the room into the two sides.
    virtual void teamsDivided() {}
    // Every client's round end.
    virtual void roundEnded() {}
    // A copy of a player took its role (on every copy, after its hit points were set).
    virtual void roleApplied(PlayerNetworkController& /*player*/) {}
    // The local player died (after its death was counted).
    virtual void localPlayerDied() {}
    // The local player killed another player (after its kill was counted).
    virtual void killedPlayer(PlayerNetworkController& /*victim*/) {}
    // The local player became a spectator (after a death, or joining late).
    virtual void spectating() {}
    // The end-of-round board's line for a player, beside his name, in a mode whose results are its
    // own; `dead` is the board's marker for a player who died this round (empty when he did not).
    virtual std::string resultLine(int /*player*/, const std::string& /*dead*/) const { return {}; }
    // The local player's weapon in hand was shown or hidden: the holster button's picture follows.
    virtual void HideShowWeaponSprite(bool /*shown*/) {}
    // On the master, before it divides the room's players (in the room's order) into the two sides.
    virtual void dividingTeams(const std::vector<int>& /*players*/) {}
    // The match scene's first run, after the local player's properties were set.
    virtual void matchStarted() {}
    // On the master: a player came into the room after the match began.
    virtual void playerConnected(int /*player*/) {}
    // The mode's own remote calls, received on the controller's view.
    virtual void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& /*table*/) {}

    // The map's trigger volumes, for the local player (TriggerHandler): it reached the run's end of
    // that number, stands at a trap's button or left it, or touched the dropped weapon of that index.
    virtual void deathrunEndEntered(int /*end*/) {}
    virtual void showTrapButton(int /*trapId*/) {}
    virtual void hideTrapButton() {}
    virtual void pickUpWeapon(int /*index*/) {}

    // The rules of a mode: one line per mode in the match's list of modes.
    static std::unique_ptr<ModeRules> create(GameType type, RoomMultiplayerMenu& menu);

  protected:
    RoomMultiplayerMenu& menu;
};

}  // namespace hb
