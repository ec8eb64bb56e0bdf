// The cycle of rounds: the room waits for players, everyone is respawned for a pre-round, the round
// is played and it ends, and the next pre-round begins. The master client alone decides each move; it
// writes the state by name to the room and broadcasts it, and the other clients follow its calls. One
// phase timer runs on every client from the room's server time.
#pragma once

#include <string>

#include "game/match/game_settings.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class RoomMultiplayerMenu;

class RoundCycle {
  public:
    explicit RoundCycle(RoomMultiplayerMenu& menu) : menu_(menu) {}

    // Master moves (each does nothing on another client unless said otherwise).
    // Without a player: writes the state and tells everyone; with one (a newcomer): tells only it,
    // followed by what to do now.
    void UpdateRoundStatus(RoundState status, int player = 0);
    void ActivationWaitPlayer();  // also runs its local steps on other clients
    void StartBeforeRound();
    void StartRound();
    void FinishRound();
    void FinishRoundByTimer();
    void OnWinFirstTeam();
    void OnWinSecondTeam();
    void OnWinPerson(int player);  // 0: no winner, the round just finishes
    void OnStopTimer();
    void NetCheckPlayers();
    // On the master at once, elsewhere asks the master.
    void CheckPlayers();
    // This client has just become the master: it carries on from its own state and timer, and ends
    // the phase at once when that timer has already run out.
    void MasterMovedHere();
    // Starts the phase timer for everyone, or for one player; nothing for a length of 0 or less.
    void StartTimer(float timeToAdd, int player = 0);
    void StartBeforeRoundTimer();
    void StarRoundTimer();
    void StartAfterRoundTimer();

    // Each frame.
    void UpdateTimer(float dt);

    float GetRoundTime() const { return time; }
    // Whole minutes, ":", whole seconds, each at least two digits: 125 s is 02:05, 59.6 s is 01:00.
    static std::string FloatToTime(float seconds);
    int playersToStart() const;
    bool IsAlone() const;
    void ActiveTimerPanel(bool active);
    void CloseEndRoundPanel();

    // Received on the controller's view.
    void NetUpdateRoundStatus(const std::string& status);
    void NetStartBeforeRound(bool netNeedChangeMap);
    void NetStartRound();
    void NetFinishRound();
    void NetFinishRoundSettingsTeam(const std::string& team);
    void NetFinishRoundSettingsPlayer(room::PlayerRef winner);
    void NetStartTimer(float timeToAdd, const CallInfo& info);
    void NetUpdateTimer(float syncTime);
    void NetCheckPlayersCall() { NetCheckPlayers(); }

    // The end of the round for a newcomer, in seconds of server time, while a timer runs.
    bool timerRunning() const { return isTimer; }
    float timerEnd() const { return finishTimerServer; }

    bool isTimer = false;
    float time = 50;
    float finishTimerServer = 0;

  private:
    void OnWaitPlayer();
    void startTimerAt(float end);
    void stopTimer();
    void schedulePing();
    void playStateMusic(RoundState state);
    const GameSettings& settings() const;
    RoomMultiplayerMenu& menu_;
    int waitingNotice_ = 0;  // the timer that repeats the waiting notice
    int pingTimer_ = 0;
    // The pre-round start that a check scheduled; a second check within the delay starts no other.
    int scheduledStart_ = 0;
    // The pre-round announced by its state has been started for everyone ("NetStartBeforeRound").
    bool preRoundStarted_ = false;
    // The phase's timer ran out here while another client was the master, whose move ends the phase.
    bool timerRanOut_ = false;
};

}  // namespace hb
