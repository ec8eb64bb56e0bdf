// The match controller: one in every match scene. It holds the game settings of the room's mode and
// owns the parts of a match, each a class of its own: the round cycle, the placing of players, the
// mode's rules, the player's display, the status feed and chat, the end-of-round board. It is the receiver of
// the room-level remote calls, on its own network view, and hands each to the part that it belongs to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/match/game_settings.h"
#include "game/match/network/player_properties.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class EndRoundBoard;
class MatchDisplay;
class PlayerList;
class Votes;
class ModeRules;
class StatusFeed;
class NetworkView;
class RoomNetwork;
class RoundCycle;
class Spawning;
class Spectator;
class FiringAid;
class UiImage;
namespace online {
class RoomClient;
}

class RoomMultiplayerMenu : public Component, public RemoteReceiver {
    HB_COMPONENT(RoomMultiplayerMenu)
  public:
    RoomMultiplayerMenu();
    ~RoomMultiplayerMenu() override;

    // Authored in the scene.
    std::string Controller = "Player";  // the template the local player is network-instantiated from
    std::vector<GameSettings> gamesSettings;
    GameSettings currentGameSettings;  // the room's mode's record once the match has started
    std::vector<std::string> maps;     // the map scenes the map vote offers
    Handle<Text> timer;
    Handle<Object> timerPanel;
    Handle<Object> joinPanel;
    Handle<Text> joinTeamButton;
    Handle<Object> endRoundMainPanel;
    Handle<Spectator> spectator;  // the follow camera of a dead or waiting player
    // The firing aid greys the crosshair and tells the distance while a player is out of its reach.
    Handle<Text> autoShootingDistance;
    Color normalCroshairColor{1, 1, 1, 0.9f};
    Color disabledAutoShootingColor{0.6f, 0.6f, 0.6f, 0.6f};

    // The round as this client knows it.
    RoundState roundState = RoundState::None;
    bool needChangeMap = false;
    Handle<Object> Player;  // the local player object once instantiated
    int playerTeamId = 0;
    std::string playerTeam;

    // Raised after every spawn or respawn of the local player; the mode's spawn hooks follow it.
    Signal<> OnSpawnPlayer;
    // A round's winner, a team's or a player's name, with the team's index (0 for a player); the
    // end-of-round board opens on it.
    Signal<const std::string&, int> OnWinnerAnnounced;
    // A line for the status feed, on every client that shows it.
    Signal<const std::string&> OnNewStatusLine;

    // The controller of the match scene running in this world, or null.
    static RoomMultiplayerMenu* instance(World& world);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    // The record of the room's mode becomes `currentGameSettings`; only its heads-up display shows.
    void SetGameSettings();
    int GetCurrentGameId() const;
    // Leaves the match for the menu.
    void LoadMainMenu();
    // The developer-presence banner: announced when this client is the deployment's developer account.
    void CheckDeveloper();
    void NetShowDeveloper(const std::string& userName, const CallInfo& info);
    Handle<Object> developerOnServer;
    Handle<Text> developerName;

    // Arms the played-time report: a minute of the mode told to the backend every 60 s.
    void AddPlayedTime();

    // The feed's lines, kept here for the parts that send them (the feed holds the behaviour).
    // A status-feed line on this client only, or on every client, this one included.
    void OnSendUIStatus(const std::string& text, bool local);
    // The kill line to everyone, in the mode's form; names show as they are, never as markup.
    void SendKillStatus(const std::string& killer, const std::string& dead, const std::string& weapon,
                        const std::string& support);
    // "<name> connected" or "disconnected", on this client; the name shows as it is, never as markup.
    void SendConnectionStatus(const std::string& name, bool connected);

    // Push-to-talk allowed (spawned) or not (dead, spectating).
    void SetVoiceChat(bool active);
    // Operations of the scene's controls, handed to the part that owns them.
    void ActiveMenu(bool active);
    void ActiveMenuPanel();
    void ActiveSettingsPanel();
    void ActiveRulesPanel();
    void ZoomButton();
    void ChangeWeaponButton();
    void SetMusic();
    void SetVoiceChatVolume();
    void SpectateNext();
    void OnSubmitChat();
    void ActivePlayersListPanel();
    void SendAnswerFriendshipRequest(bool answer);
    void CloseFriendshipPopup();
    void ActiveVotePanel();
    void ActiveRemovePlayerVotePanel();
    void ActiveChangeMapVote();
    void VoteYes();
    void VoteNo();
    // Moves this client to another arena of the room: its player object goes, the room's traffic
    // waits for the new scene, whose controller starts over.
    void ChangeMap(const std::string& map);

    void PlaySound(const std::string& name);
    // Switches the music; with addTag the mode's name and a blank go first ("Murder Play Round").
    void PlayMusic(const std::string& name, bool addTag);
    // The current language's text for key; empty for an empty or unknown key.
    std::string GetTranslate(const std::string& key) const;

    // The parts of the match.
    RoundCycle& round() { return *round_; }
    Spawning& spawning() { return *spawning_; }
    ModeRules& mode() { return *mode_; }
    FiringAid& firingAid() { return *firingAid_; }
    MatchDisplay& display() { return *display_; }
    StatusFeed& feed() { return *feed_; }
    EndRoundBoard& board() { return *board_; }
    Votes& votes() { return *votes_; }
    PlayerList& playerList() { return *playerList_; }

    // The room around the match.
    online::RoomClient& rooms() const;
    RoomNetwork& network() const;
    NetworkView& view() const;
    PlayerProperties& players() { return *playerProperties_; }
    RoomProperties& room() { return *roomProperties_; }
    bool isMaster() const;
    int localPlayer() const;
    int playerCount() const;
    // The room's players in the order of its player list (by player number).
    std::vector<int> roomPlayers() const;
    GameType gameType() const { return currentGameSettings.gameType; }

    const RemoteCallTable& remoteCalls() const override;

    // Late join: every other client hears of the newcomer; the newcomer hears what to do.
    void NetPlayerConnected(room::PlayerRef player);
    void WhatToDoWhenConnected();
    void SetJoinPanel();
    void JoinTeamByButton();
    void JoinSpectatorByButton();
    // A map event, run on every client (the map's event table answers on this view).
    void EventProcessing(int eventIndex, const CallInfo& info);

  private:
    void buildRemoteCalls();
    void loadDeployment();
    bool valuesTampered() const;
    void leftRoom();
    void destroyOwnObjects();
    void playerLeft(int player, const std::string& name);
    bool spawnsAtOnce() const;
    void roundStateChanged();
    std::unique_ptr<RoundCycle> round_;
    std::unique_ptr<Spawning> spawning_;
    std::unique_ptr<ModeRules> mode_;
    std::unique_ptr<FiringAid> firingAid_;
    std::unique_ptr<MatchDisplay> display_;
    std::unique_ptr<StatusFeed> feed_;
    std::unique_ptr<EndRoundBoard> board_;
    std::unique_ptr<Votes> votes_;
    std::unique_ptr<PlayerList> playerList_;
    RoundState shownState_ = RoundState::None;  // the state the parts last heard of
    std::optional<PlayerProperties> playerProperties_;
    std::optional<RoomProperties> roomProperties_;
    std::vector<Subscription> subscriptions_;
    RemoteCallTable calls_;  // the match's own calls and its mode's
    std::string developerPlayerId_, developerShownName_;
    bool leaving_ = false;
    // A newcomer that has announced itself and not yet been told by the master what to do.
    bool awaitingMaster_ = false;
};

}  // namespace hb
