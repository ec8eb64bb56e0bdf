#include "game/match/round_cycle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/display/votes.h"
#include "game/match/mode_rules.h"
#include "game/match/network/network_view.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/spawning.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr float kBeforeRoundDelay = 1;      // from the master's pre-round to its broadcast
constexpr float kStartAfterCheckDelay = 4;  // from enough players to the pre-round
constexpr float kCheckAfterStartDelay = 4;
constexpr float kWaitingNoticeRepeat = 7;
constexpr float kPingRefresh = 3;
}  // namespace

const GameSettings& RoundCycle::settings() const {
    return menu_.currentGameSettings;
}

void RoundCycle::UpdateRoundStatus(RoundState status, int player) {
    if (!menu_.isMaster()) return;
    std::string name(enumName(status));
    if (player == 0) {
        menu_.room().SetRoundState(name);
        menu_.view().Call("NetUpdateRoundStatus", room::Target::All, name);
    } else {
        menu_.view().CallTo(player, "NetUpdateRoundStatus", name);
        menu_.view().CallTo(player, "WhatToDoWhenConnected");
    }
}

void RoundCycle::ActivationWaitPlayer() {
    if (menu_.roundState == RoundState::WaitPlayer) return;
    UpdateRoundStatus(RoundState::WaitPlayer);
    menu_.players().SetSpawnPlace(menu_.localPlayer(), 0);
    menu_.spawning().OnCreatePlayer(1, true);
    CloseEndRoundPanel();
    OnWaitPlayer();
    ActiveTimerPanel(false);
    menu_.mode().waiting();
}

void RoundCycle::OnWaitPlayer() {
    menu_.cancelTimer(waitingNotice_);
    waitingNotice_ = 0;
    int missing = playersToStart();
    if (missing <= 0) return;
    menu_.OnSendUIStatus(
        menu_.GetTranslate("Waiting for other players") + " <b>: " + std::to_string(missing) + "</b>", false);
    waitingNotice_ = menu_.after(kWaitingNoticeRepeat, [this] {
        waitingNotice_ = 0;
        if (menu_.roundState == RoundState::WaitPlayer) OnWaitPlayer();
    });
}

void RoundCycle::StartBeforeRound() {
    if (IsAlone()) {
        ActivationWaitPlayer();
        return;
    }
    if (!menu_.isMaster()) return;
    if (menu_.needChangeMap) {
        // A passed map vote: the room moves to that map, whose match starts over.
        menu_.votes().ApplyMapChange();
        menu_.view().Call("NetStartBeforeRound", room::Target::All, true);
        return;
    }
    if (settings().howSpawnPlayers == HowSpawnPlayers::SpawnAndDivide)
        menu_.spawning().DivideTeams();
    else
        menu_.spawning().SetSpawnPlacesBeforeDivide();
    menu_.room().SetPlusRound();
    UpdateRoundStatus(RoundState::StartRound);
    menu_.after(kBeforeRoundDelay, [this] {
        if (menu_.isMaster())
            menu_.view().Call("NetStartBeforeRound", room::Target::All, menu_.needChangeMap);
    });
}

void RoundCycle::NetStartBeforeRound(bool netNeedChangeMap) {
    preRoundStarted_ = true;
    if (netNeedChangeMap) {
        menu_.needChangeMap = false;
        menu_.votes().LoadVotedMap();
        return;
    }
    if (IsAlone()) {
        ActivationWaitPlayer();
        return;
    }
    int me = menu_.localPlayer();
    menu_.players().ResetPlayerScore(me);
    CloseEndRoundPanel();
    if (menu_.joinPanel) menu_.joinPanel->setActive(false);
    bool secondSide = settings().howSpawnPlayers == HowSpawnPlayers::SpawnAndDivide &&
                      menu_.players().GetTeam(me) == settings().teamName(2);
    menu_.spawning().OnCreatePlayer(secondSide ? 2 : 1, true);
    if (menu_.isMaster()) {
        if (settings().haveBeforeRoundTime)
            StartBeforeRoundTimer();
        else
            StartRound();
    }
    menu_.mode().beforeRound();
}

void RoundCycle::StartRound() {
    if (!menu_.isMaster()) return;
    if (menu_.playerCount() == 1 && !settings().canPlayAlone) {
        ActivationWaitPlayer();
        return;
    }
    if (settings().howSpawnPlayers == HowSpawnPlayers::SpawnThenDivide) menu_.spawning().DivideTeams();
    menu_.view().Call("NetStartRound", room::Target::All);
}

void RoundCycle::NetStartRound() {
    if (menu_.playerCount() == 1 && !settings().canPlayAlone) {
        ActivationWaitPlayer();
        return;
    }
    UpdateRoundStatus(RoundState::PlayRound);
    // The master alone starts the round's timer. Were every client to send its own start as it
    // heard of the round, each would count down from whichever start reached it last, and under
    // lag those are seconds apart.
    if (menu_.isMaster()) StarRoundTimer();
    if (menu_.joinPanel) menu_.joinPanel->setActive(false);
    if (settings().howSpawnPlayers == HowSpawnPlayers::SpawnThenDivide) menu_.spawning().RespawnIfMoved();
    menu_.after(kCheckAfterStartDelay, [this] { CheckPlayers(); });
    menu_.spawning().GiveControlAtRoundStart();
    menu_.mode().roundStarted();
}

void RoundCycle::FinishRound() {
    if (!menu_.isMaster()) return;
    menu_.room().SetPlusRound();
    UpdateRoundStatus(RoundState::EndRound);
    menu_.view().Call("NetFinishRound", room::Target::All);
    StartAfterRoundTimer();
}

void RoundCycle::NetFinishRound() {
    if (menu_.joinPanel) menu_.joinPanel->setActive(false);
    if (menu_.Player) menu_.spawning().AllowControl(false);
    menu_.mode().roundEnded();
}

void RoundCycle::OnWinFirstTeam() {
    if (!menu_.isMaster()) return;
    menu_.view().Call("NetFinishRoundSettings", room::Target::All, settings().teamName(1));
    FinishRound();
}

void RoundCycle::OnWinSecondTeam() {
    if (!menu_.isMaster()) return;
    menu_.view().Call("NetFinishRoundSettings", room::Target::All, settings().teamName(2));
    FinishRound();
}

void RoundCycle::OnWinPerson(int player) {
    if (!menu_.isMaster()) return;
    if (player != 0) menu_.view().Call("NetFinishRoundSettings", room::Target::All, room::PlayerRef{player});
    FinishRound();
}

void RoundCycle::NetFinishRoundSettingsTeam(const std::string& team) {
    if (settings().roundsCount >= 2) return;
    menu_.OnWinnerAnnounced.raise(team, menu_.spawning().getTeamIdByName(team));
}

void RoundCycle::NetFinishRoundSettingsPlayer(room::PlayerRef winner) {
    if (settings().roundsCount >= 2) return;
    menu_.OnWinnerAnnounced.raise(menu_.players().GetDisplayName(winner.actor), 0);
}

void RoundCycle::StartTimer(float timeToAdd, int player) {
    if (timeToAdd <= 0) return;
    if (player == 0) {
        // Kept with the room as well, so that a newcomer counts down from its first frame rather
        // than after the round trip of its announcement to the master.
        menu_.room().SetTimerEnd(menu_.rooms().serverTimeFloat() + timeToAdd);
        menu_.view().Call("NetStartTimer", room::Target::All, timeToAdd);
    } else
        menu_.view().CallTo(player, "NetStartTimer", timeToAdd);
}

void RoundCycle::StartBeforeRoundTimer() {
    StartTimer(static_cast<float>(settings().timeBeforeRound));
}
void RoundCycle::StarRoundTimer() {
    StartTimer(static_cast<float>(settings().roundTime));
}
void RoundCycle::StartAfterRoundTimer() {
    StartTimer(static_cast<float>(settings().timeAfterRound));
}

void RoundCycle::NetStartTimer(float timeToAdd, const CallInfo& info) {
    // Any client may start a phase timer, but only for one of the mode's phases: a timer of any
    // other length would end a phase early for everyone or keep it going for ever.
    const GameSettings& s = settings();
    constexpr float kSameLength = 0.01f;
    bool aPhase = false;
    for (int length : {s.timeBeforeRound, s.roundTime, s.timeAfterRound})
        aPhase = aPhase || (length > 0 && std::abs(timeToAdd - static_cast<float>(length)) < kSameLength);
    if (!aPhase) {
        menu_.world().log().warning("dropped a phase timer of {} s from player {}: no phase lasts that long",
                                    timeToAdd, info.sender);
        return;
    }
    startTimerAt(info.timestamp + timeToAdd);
}

void RoundCycle::NetUpdateTimer(float syncTime) {
    startTimerAt(syncTime);
}

void RoundCycle::startTimerAt(float end) {
    ActiveTimerPanel(true);
    finishTimerServer = end;
    time = finishTimerServer - menu_.rooms().serverTimeFloat();
    isTimer = true;
    timerRanOut_ = false;
    menu_.cancelTimer(pingTimer_);
    schedulePing();
}

void RoundCycle::stopTimer() {
    isTimer = false;
    timerRanOut_ = false;
    time = 0;
    if (menu_.timer) menu_.timer->text.clear();
    ActiveTimerPanel(false);
}

void RoundCycle::schedulePing() {
    pingTimer_ = menu_.after(kPingRefresh, [this] {
        menu_.players().UpdatePing(menu_.localPlayer());
        schedulePing();
    });
}

void RoundCycle::UpdateTimer(float dt) {
    if (!isTimer) return;
    // Read from the server's time each frame rather than counted down from the start: the clock
    // estimate of the moment the phase began can be seconds off after a slow or lossy start, a
    // reconnect or a pause, and every client must end the phase together.
    if (menu_.rooms().inRoom())
        time = finishTimerServer - menu_.rooms().serverTimeFloat();
    else
        time -= dt;
    if (menu_.timer) menu_.timer->text = FloatToTime(time);
    if (time <= 0) {
        isTimer = false;
        time = 0;
        if (menu_.timer) menu_.timer->text.clear();
        timerRanOut_ = !menu_.isMaster();
        OnStopTimer();
    }
}

std::string RoundCycle::FloatToTime(float seconds) {
    // Round the whole time first, so that 59.6 s reads 01:00 rather than 00:60. A master's wild
    // timer end reads as the longest time the two digits of minutes hold.
    constexpr float kLongest = 99 * 60 + 59;
    long total = std::lround(std::clamp(seconds, 0.0f, kLongest));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

void RoundCycle::OnStopTimer() {
    if (!menu_.isMaster()) return;
    switch (menu_.roundState) {
        case RoundState::StartRound:
            StartRound();
            break;
        case RoundState::PlayRound:
            FinishRoundByTimer();
            break;
        case RoundState::EndRound:
            StartBeforeRound();
            break;
        default:
            break;
    }
}

void RoundCycle::FinishRoundByTimer() {
    if (!menu_.isMaster() || menu_.roundState == RoundState::EndRound) return;
    if (!settings().endWhenTimeEnded) {
        FinishRound();
        return;
    }
    switch (settings().teamWinerIdWhenTimeEnded) {
        case 0:
            OnWinPerson(0);
            break;
        case 1:
            OnWinFirstTeam();
            break;
        case 2:
            OnWinSecondTeam();
            break;
        default:
            break;
    }
}

void RoundCycle::MasterMovedHere() {
    // A master that left in the second between announcing a pre-round and starting it took the start
    // along; a pre-round that is under way has a timer or has been started.
    if (menu_.roundState == RoundState::StartRound && !preRoundStarted_ && !isTimer) {
        if (menu_.needChangeMap)
            StartBeforeRound();
        else
            menu_.view().Call("NetStartBeforeRound", room::Target::All, false);
    }
    // A master that stalled or lost its network as the phase's timer ran out left the phase's end
    // undone; here the same timer has run out already, and nothing else would ever end it.
    if (timerRanOut_) {
        timerRanOut_ = false;
        OnStopTimer();
    }
    CheckPlayers();
}

void RoundCycle::CheckPlayers() {
    if (menu_.isMaster())
        NetCheckPlayers();
    else
        menu_.view().Call("NetCheckPlayers", room::Target::Master);
}

void RoundCycle::NetCheckPlayers() {
    if (!menu_.isMaster()) return;
    const GameSettings& s = settings();
    int count = menu_.playerCount();
    if (menu_.roundState == RoundState::WaitPlayer) {
        // Checks close together (a join and the newcomer's own announcement) start one pre-round.
        if (count >= s.playersToStartRound && scheduledStart_ == 0) {
            scheduledStart_ = menu_.after(kStartAfterCheckDelay, [this] {
                scheduledStart_ = 0;
                if (menu_.roundState == RoundState::WaitPlayer) StartBeforeRound();
            });
        }
        return;
    }
    if (count == 1 && !s.canPlayAlone) {
        ActivationWaitPlayer();
        return;
    }
    if (menu_.roundState == RoundState::EndRound) {
        if (!isTimer) StartBeforeRound();
        return;
    }
    auto alive = [&](int player) { return !menu_.players().isDead(player); };
    if (s.endWhenOneTeamLeft) {
        std::vector<bool> empty(s.teams.size(), true);
        for (int p : menu_.roomPlayers()) {
            if (!alive(p)) continue;
            const std::string team = menu_.players().GetTeam(p);
            for (size_t t = 0; t < s.teams.size(); ++t)
                if (s.teams[t].teamName == team) empty[t] = false;
        }
        if (s.teams.size() == 3) {
            if (empty[1])
                OnWinSecondTeam();
            else if (empty[2])
                OnWinFirstTeam();
        }
    } else if (s.endWhenOnePlayerLeft) {
        std::vector<int> living;
        for (int p : menu_.roomPlayers())
            if (alive(p) && menu_.players().GetTeam(p) == s.teamName(1)) living.push_back(p);
        if (living.size() == 1)
            OnWinPerson(living.front());
        else if (living.empty())
            ActivationWaitPlayer();
    }
}

void RoundCycle::NetUpdateRoundStatus(const std::string& status) {
    auto state = enumFromName<RoundState>(status);
    if (!state) return;
    if (*state == RoundState::StartRound) preRoundStarted_ = false;
    if (*state != menu_.roundState) timerRanOut_ = false;  // the master has moved on from that phase
    // Waiting for players has no end: a phase cut short for it takes its countdown along, on every
    // client, not only on the master that hid its own.
    if (*state == RoundState::WaitPlayer && isTimer) stopTimer();
    menu_.roundState = *state;
    playStateMusic(*state);
}

void RoundCycle::playStateMusic(RoundState state) {
    switch (state) {
        case RoundState::WaitPlayer:
            menu_.PlayMusic("Wait Players", false);
            break;
        case RoundState::StartRound:
            menu_.PlayMusic("Start Round", true);
            break;
        case RoundState::PlayRound:
            menu_.PlayMusic("Play Round", true);
            break;
        case RoundState::EndRound:
            menu_.PlayMusic("Finish Round", false);
            break;
        case RoundState::None:
            break;
    }
}

int RoundCycle::playersToStart() const {
    return settings().playersToStartRound - menu_.playerCount();
}

bool RoundCycle::IsAlone() const {
    return menu_.playerCount() == 1 && !settings().canPlayAlone;
}

void RoundCycle::ActiveTimerPanel(bool active) {
    if (menu_.timerPanel) menu_.timerPanel->setActive(active);
}

void RoundCycle::CloseEndRoundPanel() {
    if (menu_.endRoundMainPanel) menu_.endRoundMainPanel->setActive(false);
}

}  // namespace hb
