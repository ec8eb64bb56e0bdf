// A player's hit points, on each copy of the player. The client that causes a damage checks the
// mode's rules against its own copy of the victim and sends the damage to every copy; each copy keeps
// what every attacker dealt. The victim's owner alone handles its death and what follows it; the client
// that sees itself as the killer credits its own kill and sends the kill line, with an assist when
// someone else dealt at least half of the victim's full hit points.
#pragma once

#include <string>
#include <vector>

#include "game/foundation/guarded.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class PlayerNetworkController;
class RoomMultiplayerMenu;

class PlayerHealth {
  public:
    struct DamageHistory {
        int player = 0;  // the attacker's player number
        float damage = 0;
    };

    explicit PlayerHealth(PlayerNetworkController& player) : player_(player) {}

    // Full hit points for a new life: the history and the assist are forgotten.
    void SetHp(int toSet);
    // Whether this client may hurt this copy now, by the mode's rules.
    bool CanDamage() const;
    // Hurts every copy, when the rules allow it; by this client's player, or by `damager`.
    void TotalDamage(int damage, const std::string& weapon);
    void TotalDamage(int damage, int damager, const std::string& weapon);
    void DoDamage(int damage, room::PlayerRef damager, std::string weapon);
    // On a newcomer's copy, from the owner right after the role: the hit points the player has now,
    // then the hits that reached this copy before its owner had set it up. Every other copy hears
    // it again every few seconds (`RepeatHp`).
    void NetSetHp(int hp);
    // On the owner's copy, each frame. Hits come from many senders and may cross the owner's own
    // word on the way (a respawn, a role's new hit points), so a copy can take a hit that its owner
    // did not; the owner's hit points, repeated to the others every few seconds, settle it.
    void RepeatHp(float dt);
    // On the killer's client, from the victim's owner: its death was this client's kill.
    void NetKillConfirmed(std::string weapon);
    // A negative count is set to 0 first.
    bool IsDead();
    bool IsDead() const { return currentHp <= 0; }
    bool tampered() const { return currentHp.tampered() || cachedHp.tampered(); }

    // Kept guarded: a change from outside the game is noticed (`tampered`).
    Guarded<int> currentHp = 0;
    Guarded<int> cachedHp = 0;  // the role's full hit points
    std::vector<DamageHistory> damageHistory;
    int supportId = -1;
    int killer = 0;
    std::string killerWeapon;
    bool identifiedBody = false;
    float timeWhenDead = 0;

  private:
    struct EarlyHit {
        int damage;
        room::PlayerRef damager;
        std::string weapon;
    };
    bool killConfirmed_ = false;  // this life's kill was counted here
    bool setUp_ = false;          // SetHp has run on this copy
    float sinceHpRepeated_ = 0;
    std::vector<EarlyHit> earlyHits_;
    void addToHistory(int attacker, int damage);
    void death();
    void afterDeath();
    void respawn();
    void changeTeam();
    void playDeathAnimation();
    void sendKillLine();
    RoomMultiplayerMenu& match() const;
    PlayerNetworkController& player_;
};

}  // namespace hb
