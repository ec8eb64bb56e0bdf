#include "game/match/player/player_health.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "game/match/map_settings.h"
#include "game/match/mode_rules.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/round_cycle.h"
#include "game/match/spawning.h"
#include "game/player/player_animation.h"
#include "game/player/player_controller.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr float kCheckAfterDeath = 5;
constexpr float kKillPopupDelay = 2;
constexpr size_t kMostEarlyHits = 32;  // a newcomer's copy keeps no more before its set-up
constexpr float kHpRepeatSeconds = 3;
}  // namespace

RoomMultiplayerMenu& PlayerHealth::match() const {
    return *player_.match();
}

void PlayerHealth::SetHp(int toSet) {
    damageHistory.clear();
    killConfirmed_ = false;
    supportId = -1;
    setUp_ = true;
    currentHp = cachedHp = toSet;
    if (player_.isMine()) {
        player_.HealthShown.raise(currentHp);
        match().players().SetIsDead(player_.owner(), false);
    }
}

bool PlayerHealth::CanDamage() const {
    if (IsDead() || player_.IsUnkillable) return false;
    RoomMultiplayerMenu& m = match();
    const GameSettings& s = m.currentGameSettings;
    if (!s.enabelDamageBeforeRound && m.roundState == RoundState::StartRound) return false;
    if (!s.enableDamageAfterRound && m.roundState == RoundState::EndRound) return false;
    switch (s.howDamageWork) {
        case HowDamageWork::DisableDamage:
            return false;
        case HowDamageWork::EnableDamage:
            return true;
        case HowDamageWork::DisableDamageOnSameTeams:
            // The own copy is hurt only by the map (a trap, a fall): that counts whatever the side.
            return player_.isMine() ||
                   s.teamName(player_.currentRole.teamId) != m.players().GetTeam(m.localPlayer());
    }
    return false;
}

void PlayerHealth::TotalDamage(int damage, const std::string& weapon) {
    TotalDamage(damage, match().localPlayer(), weapon);
}

void PlayerHealth::TotalDamage(int damage, int damager, const std::string& weapon) {
    if (damage < 0 || !CanDamage()) return;
    player_.view().Call("DoDamage", room::Target::All, damage, room::PlayerRef{damager}, weapon);
}

bool PlayerHealth::IsDead() {
    if (currentHp < 0) currentHp = 0;
    return currentHp <= 0;
}

void PlayerHealth::addToHistory(int attacker, int damage) {
    for (auto& entry : damageHistory) {
        if (entry.player == attacker) {
            entry.damage += static_cast<float>(damage);
            return;
        }
    }
    damageHistory.push_back({attacker, static_cast<float>(damage)});
}

void PlayerHealth::DoDamage(int damage, room::PlayerRef damager, std::string weapon) {
    // Hurt is never negative: a call that would heal is not a damage.
    if (damage < 0) return;
    // A newcomer hears the room's hits from its join on, but of each player only later what its
    // owner had at that moment: a hit in between is kept until the owner's hit points come.
    if (!setUp_ && !player_.isMine()) {
        if (earlyHits_.size() < kMostEarlyHits) earlyHits_.push_back({damage, damager, std::move(weapon)});
        return;
    }
    if (IsDead()) return;
    RoomMultiplayerMenu& m = match();
    bool simple = m.currentGameSettings.killMessageType == KillMessageType::Simple;
    currentHp -= damage;
    addToHistory(damager.actor, damage);
    int me = m.localPlayer();
    if (player_.isMine()) {
        IsDead();
        if (!simple) player_.Hurt.raise();
        player_.HealthShown.raise(currentHp);
    } else if (damager.actor == me && !simple) {
        player_.DamageDealt.raise(damage);
    }
    if (!IsDead()) return;

    killer = damager.actor;
    killerWeapon = std::move(weapon);
    if (m.gameType() == GameType::HideAndSeek) m.PlaySound("Catch");
    identifiedBody = false;
    timeWhenDead = m.round().GetRoundTime();
    // The victim's own copy decides who killed it, by the order in which its owner took the hits;
    // other copies may have applied crossing shots in another order, so the killer's client counts
    // the kill when the victim's owner confirms it, never by its own copy's view.
    if (player_.isMine()) {
        // The confirmation goes before the after-death step: a role that changes team at once
        // (a caught hider) sets its hit points again, which clears every copy's damage history.
        if (killer != me && killer > 0) player_.view().CallTo(killer, "NetKillConfirmed", killerWeapon);
        death();
        afterDeath();
        if (killer == me) sendKillLine();
    }
}

void PlayerHealth::NetSetHp(int hp) {
    if (player_.isMine() || !setUp_) return;
    currentHp = std::clamp(hp, 0, static_cast<int>(cachedHp));
    std::vector<EarlyHit> early = std::move(earlyHits_);
    earlyHits_.clear();
    for (auto& hit : early) DoDamage(hit.damage, hit.damager, std::move(hit.weapon));
}

void PlayerHealth::RepeatHp(float dt) {
    if (!setUp_ || !player_.isMine()) return;
    sinceHpRepeated_ += dt;
    if (sinceHpRepeated_ < kHpRepeatSeconds) return;
    sinceHpRepeated_ = 0;
    player_.view().Call("NetSetHp", room::Target::Others, static_cast<int>(currentHp));
}

void PlayerHealth::NetKillConfirmed(std::string weapon) {
    RoomMultiplayerMenu& m = match();
    int me = m.localPlayer();
    // Once per life, and only for a player this client has hurt in it.
    bool hurt = std::any_of(damageHistory.begin(), damageHistory.end(),
                            [me](const DamageHistory& d) { return d.player == me; });
    if (killConfirmed_ || !hurt) return;
    killConfirmed_ = true;
    killer = me;
    killerWeapon = std::move(weapon);
    m.players().SetPlusKill(me);
    m.mode().killedPlayer(player_);
    sendKillLine();
}

void PlayerHealth::death() {
    RoomMultiplayerMenu& m = match();
    player_.AllowControlPlayer(false);
    if (auto* motor = player_.object().get<PlayerController>()) motor->StopCrouch();
    m.players().SetIsDead(m.localPlayer(), true);
    m.players().SetPlusDeath(m.localPlayer());
    m.SetVoiceChat(false);
    m.mode().localPlayerDied();
}

void PlayerHealth::afterDeath() {
    RoomMultiplayerMenu& m = match();
    if (m.roundState == RoundState::WaitPlayer) {
        m.spawning().OnCreatePlayer(1, true);
        return;
    }
    switch (player_.currentRole.whatDoAfterDie) {
        case WhatDoAfterDie::Respawn:
            respawn();
            break;
        case WhatDoAfterDie::ShowDie:
            m.spawning().OnCreateCamera(player_.object());
            playDeathAnimation();
            break;
        case WhatDoAfterDie::ChangeTeam:
            changeTeam();
            break;
    }
    m.after(kCheckAfterDeath, [&m] { m.round().CheckPlayers(); });
}

void PlayerHealth::respawn() {
    RoomMultiplayerMenu& m = match();
    const Role& role = player_.currentRole;
    if (MapSettings* map = MapSettings::instance(m.world())) {
        const std::vector<Handle<Object>>* points = nullptr;
        if (role.spawnPointType == SpawnPointType::All)
            points = &map->randomSpawnPoints;
        else if (role.teamId == 1)
            points = &map->firstTeamSpawnPoints;
        else if (role.teamId == 2)
            points = &map->secondTeamSpawnPoints;
        if (points && !points->empty())
            m.players().SetSpawnPlace(m.localPlayer(),
                                      m.world().random().range(0, static_cast<int>(points->size()) - 1));
    }
    m.spawning().OnCreateCamera(player_.object());
    playDeathAnimation();
    Handle<PlayerNetworkController> self = &player_;
    int team = role.teamId;
    m.after(kKillPopupDelay, [&m, self, team] {
        if (!self) return;
        PlayerNetworkController& p = *self;
        p.KillPopupOpened.raise(m.players().GetDisplayName(p.health().killer), p.health().killerWeapon,
                                p.timeBeforeRespawn);
        m.after(static_cast<float>(p.timeBeforeRespawn), [&m, self, team] {
            if (!self) return;
            self->KillPopupClosed.raise();
            m.spawning().OnCreatePlayer(team, true);
        });
    });
}

void PlayerHealth::playDeathAnimation() {
    // The body falls for everyone: the other copies follow the owner's animator.
    if (auto* animation = player_.object().getInChildren<PlayerAnimation>(true))
        animation->PlayDeathAnimation();
}

void PlayerHealth::changeTeam() {
    RoomMultiplayerMenu& m = match();
    const GameSettings& s = m.currentGameSettings;
    int me = m.localPlayer();
    if (m.players().GetTeam(me) != s.teamName(1) || s.teams.size() < 3 || s.teams[2].roles.empty()) return;
    m.players().SetRole(me, s.teams[2].roles.back().name);
    m.players().SetTeam(me, s.teams[2].teamName);
    m.spawning().OnCreatePlayer(2, false);
}

void PlayerHealth::sendKillLine() {
    RoomMultiplayerMenu& m = match();
    if (m.currentGameSettings.killMessageType == KillMessageType::None) return;
    int me = m.localPlayer();
    std::string myName = m.players().GetDisplayName(me);
    if (player_.isMine()) {
        m.OnSendUIStatus(escapeMarkup(myName) + " fell down", false);
        return;
    }
    supportId = -1;
    float best = 0;
    for (size_t i = 0; i < damageHistory.size(); ++i) {
        float dealt = damageHistory[i].damage;
        // NOLINTNEXTLINE(bugprone-integer-division): the full hit points are halved as integers
        if (dealt >= static_cast<float>(cachedHp / 2) && dealt > best) {
            best = dealt;
            supportId = static_cast<int>(i);
        }
    }
    std::string support;
    if (supportId >= 0 && damageHistory[static_cast<size_t>(supportId)].player != me)
        support = m.players().GetDisplayName(damageHistory[static_cast<size_t>(supportId)].player);
    m.SendKillStatus(myName, m.players().GetDisplayName(player_.owner()), killerWeapon, support);
}

}  // namespace hb
