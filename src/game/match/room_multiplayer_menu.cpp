/*
 * Runs one match on each client: it picks the mode's settings and rules, joins the parts that
 * handle rounds, spawning, display, feed, board and votes, and answers their remote calls. awake
 * sets up the room's properties, the mode and the call table; start then either begins the round
 * as master, spawns at once, or announces this client and waits for the master's answer. Each
 * frame update advances the mode and the timer and reacts to a changed roundState. The ways out of
 * a match share the leaving_ flag, so that leaving or changing the map starts only once.
 */
#include "game/match/room_multiplayer_menu.h"

#include <algorithm>
#include <filesystem>

#include "engine/device/display.h"
#include "engine/device/localization.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/settings.h"
#include "game/match/display/end_round_board.h"
#include "game/match/display/match_display.h"
#include "game/match/display/player_list.h"
#include "game/match/display/status_feed.h"
#include "game/match/display/votes.h"
#include "game/match/firing_aid.h"
#include "game/match/map/net_event_system.h"
#include "game/match/mode_rules.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/round_cycle.h"
#include "game/match/spawning.h"
#include "game/match/voice/voice_manager.h"
#include "game/player/input_controls.h"
#include "game/player/orbit_camera.h"
#include "game/services/backend.h"
#include "game/weapons/weapon_script.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr double kBackgroundTimeout = 80;
constexpr const char* kMenuScene = "Launcher";
constexpr float kPlayedTimeSeconds = 60;

// Kept in the world's services so that instance can find the menu without searching the scene.
struct CurrentMatch {
    Handle<RoomMultiplayerMenu> menu;
};
}  // namespace

// The last five fields are read straight into parts that this component owns. The ops give methods
// a name that can be called; a renamed op must be renamed wherever that name is used.
HB_DEFINE_COMPONENT(RoomMultiplayerMenu, "RoomMultiplayerMenu") {
    t.field("Controller", &RoomMultiplayerMenu::Controller)
        .field("gamesSettings", &RoomMultiplayerMenu::gamesSettings)
        .field("currentGameSettings", &RoomMultiplayerMenu::currentGameSettings)
        .field("maps", &RoomMultiplayerMenu::maps)
        .field("timer", &RoomMultiplayerMenu::timer)
        .field("timerPanel", &RoomMultiplayerMenu::timerPanel)
        .field("joinPanel", &RoomMultiplayerMenu::joinPanel)
        .field("joinTeamButton", &RoomMultiplayerMenu::joinTeamButton)
        .field("endRoundMainPanel", &RoomMultiplayerMenu::endRoundMainPanel)
        .field("spectator", &RoomMultiplayerMenu::spectator)
        .field("developerOnServer", &RoomMultiplayerMenu::developerOnServer)
        .field("developerName", &RoomMultiplayerMenu::developerName)
        .field("autoShootingDistance", &RoomMultiplayerMenu::autoShootingDistance)
        .field("normalCroshairColor", &RoomMultiplayerMenu::normalCroshairColor)
        .field("disabledAutoShootingColor", &RoomMultiplayerMenu::disabledAutoShootingColor)
        .field("display", [](RoomMultiplayerMenu& m, const Data& d,
                             LoadContext& ctx) { FieldCodec<MatchDisplay>::read(m.display(), d, ctx); })
        .field("feed", [](RoomMultiplayerMenu& m, const Data& d,
                          LoadContext& ctx) { FieldCodec<StatusFeed>::read(m.feed(), d, ctx); })
        .field("board", [](RoomMultiplayerMenu& m, const Data& d,
                           LoadContext& ctx) { FieldCodec<EndRoundBoard>::read(m.board(), d, ctx); })
        .field("votes", [](RoomMultiplayerMenu& m, const Data& d,
                           LoadContext& ctx) { FieldCodec<Votes>::read(m.votes(), d, ctx); })
        .field("playerList", [](RoomMultiplayerMenu& m, const Data& d,
                                LoadContext& ctx) { FieldCodec<PlayerList>::read(m.playerList(), d, ctx); })
        .op("LoadMainMenu", &RoomMultiplayerMenu::LoadMainMenu)
        .op("JoinTeamByButton", &RoomMultiplayerMenu::JoinTeamByButton)
        .op("JoinSpectatorByButton", &RoomMultiplayerMenu::JoinSpectatorByButton)
        .op("ActiveMenu", &RoomMultiplayerMenu::ActiveMenu)
        .op("ActiveMenuPanel", &RoomMultiplayerMenu::ActiveMenuPanel)
        .op("ActiveSettingsPanel", &RoomMultiplayerMenu::ActiveSettingsPanel)
        .op("ActiveRulesPanel", &RoomMultiplayerMenu::ActiveRulesPanel)
        .op("ZoomButton", &RoomMultiplayerMenu::ZoomButton)
        .op("ChangeWeaponButton", &RoomMultiplayerMenu::ChangeWeaponButton)
        .op("SetMusic", &RoomMultiplayerMenu::SetMusic)
        .op("SetVoiceChatVolume", &RoomMultiplayerMenu::SetVoiceChatVolume)
        .op("SpectateNext", &RoomMultiplayerMenu::SpectateNext)
        .op("OnSubmitChat", &RoomMultiplayerMenu::OnSubmitChat)
        .op("ActivePlayersListPanel", &RoomMultiplayerMenu::ActivePlayersListPanel)
        .op("SendAnswerFriendshipRequest", &RoomMultiplayerMenu::SendAnswerFriendshipRequest)
        .op("CloseFriendshipPopup", &RoomMultiplayerMenu::CloseFriendshipPopup)
        .op("ActiveVotePanel", &RoomMultiplayerMenu::ActiveVotePanel)
        .op("ActiveRemovePlayerVotePanel", &RoomMultiplayerMenu::ActiveRemovePlayerVotePanel)
        .op("ActiveChangeMapVote", &RoomMultiplayerMenu::ActiveChangeMapVote)
        .op("VoteYes", &RoomMultiplayerMenu::VoteYes)
        .op("VoteNo", &RoomMultiplayerMenu::VoteNo);
}

// The parts are created here and not in awake, because the field table reads authored data into
// five of them.
RoomMultiplayerMenu::RoomMultiplayerMenu()
    : round_(std::make_unique<RoundCycle>(*this)),
      spawning_(std::make_unique<Spawning>(*this)),
      firingAid_(std::make_unique<FiringAid>(*this)),
      display_(std::make_unique<MatchDisplay>(*this)),
      feed_(std::make_unique<StatusFeed>(*this)),
      board_(std::make_unique<EndRoundBoard>(*this)),
      votes_(std::make_unique<Votes>(*this)),
      playerList_(std::make_unique<PlayerList>(*this)) {}

// Opening the menu also checks again whether a vote is available; closing it does not.
void RoomMultiplayerMenu::ActiveMenu(bool active) {
    display().ActiveMenu(active);
    if (active) votes().CheckVoteAvailable();
}
// From here to OnSubmitChat the methods only pass the call on to the part that does the work, so
// the op table can list them as methods of this component.
void RoomMultiplayerMenu::ActivePlayersListPanel() {
    playerList().ActivePlayersListPanel();
}
void RoomMultiplayerMenu::SendAnswerFriendshipRequest(bool answer) {
    playerList().SendAnswerFriendshipRequest(answer);
}
void RoomMultiplayerMenu::CloseFriendshipPopup() {
    playerList().CloseFriendshipPopup();
}
void RoomMultiplayerMenu::ActiveVotePanel() {
    votes().ActiveVotePanel();
}
void RoomMultiplayerMenu::ActiveRemovePlayerVotePanel() {
    votes().ActiveRemovePlayerVotePanel();
}
void RoomMultiplayerMenu::ActiveChangeMapVote() {
    votes().ActiveChangeMapVote();
}
void RoomMultiplayerMenu::VoteYes() {
    votes().VoteYes();
}
void RoomMultiplayerMenu::VoteNo() {
    votes().VoteNo();
}
void RoomMultiplayerMenu::ActiveMenuPanel() {
    display().ActiveMenuPanel();
}
void RoomMultiplayerMenu::ActiveSettingsPanel() {
    display().ActiveSettingsPanel();
}
void RoomMultiplayerMenu::ActiveRulesPanel() {
    display().ActiveRulesPanel();
}
void RoomMultiplayerMenu::ZoomButton() {
    display().ZoomButton();
}
void RoomMultiplayerMenu::ChangeWeaponButton() {
    display().ChangeWeaponButton();
}
void RoomMultiplayerMenu::SetMusic() {
    display().SetMusic();
}
void RoomMultiplayerMenu::SetVoiceChatVolume() {
    display().SetVoiceChatVolume();
}
void RoomMultiplayerMenu::SpectateNext() {
    display().SpectateNext();
}
void RoomMultiplayerMenu::OnSubmitChat() {
    feed().OnSubmitChat();
}

// Defined here because unique_ptr needs the full types of the parts to delete them, and this file
// includes them.
RoomMultiplayerMenu::~RoomMultiplayerMenu() = default;

const RemoteCallTable& RoomMultiplayerMenu::remoteCalls() const {
    return calls_;
}

// Ties each call name to who may send it and to the method that handles it. Calls that start or
// finish a round are taken from the master only, while NetStartTimer and NetCheckPlayers may come
// from anyone. NetFinishRoundSettings is listed twice, once for a team and once for a player as
// the winner. The names must match the strings given to Call and CallTo.
void RoomMultiplayerMenu::buildRemoteCalls() {
    using M = RoomMultiplayerMenu;
    auto table =
        RemoteCallTable::of<M>()
            .call("NetUpdateRoundStatus", CallSender::Master, &M::round, &RoundCycle::NetUpdateRoundStatus)
            .call("NetStartBeforeRound", CallSender::Master, &M::round, &RoundCycle::NetStartBeforeRound)
            .call("NetStartRound", CallSender::Master, &M::round, &RoundCycle::NetStartRound)
            .call("NetFinishRound", CallSender::Master, &M::round, &RoundCycle::NetFinishRound)
            .call("NetFinishRoundSettings", CallSender::Master, &M::round,
                  &RoundCycle::NetFinishRoundSettingsTeam)
            .call("NetFinishRoundSettings", CallSender::Master, &M::round,
                  &RoundCycle::NetFinishRoundSettingsPlayer)
            .call("NetStartTimer", CallSender::Anyone, &M::round, &RoundCycle::NetStartTimer)
            .alsoToOne()
            .call("NetUpdateTimer", CallSender::Master, &M::round, &RoundCycle::NetUpdateTimer)
            .call("NetCheckPlayers", CallSender::Anyone, &M::round, &RoundCycle::NetCheckPlayersCall)
            .alsoToOne()
            .call("NetPlayerConnected", CallSender::Anyone, &M::NetPlayerConnected)
            .call("WhatToDoWhenConnected", CallSender::Master, &M::WhatToDoWhenConnected)
            .call("NetShowDeveloper", CallSender::Anyone, &M::NetShowDeveloper)
            .call("NetOnSendUIStatus", CallSender::Anyone, &M::feed, &StatusFeed::NetOnSendUIStatus)
            .call("NetOnSendUIMainStatus", CallSender::Anyone, &M::feed, &StatusFeed::NetOnSendUIMainStatus)
            .call("NetCreateProjectile", CallSender::Anyone, &M::feed, &StatusFeed::NetCreateProjectile)
            .call("NetOnSendChat", CallSender::Anyone, &M::feed, &StatusFeed::NetOnSendChat)
            .call("NetStartVote", CallSender::Master, &M::votes, &Votes::NetStartVote)
            .call("NetVote", CallSender::Anyone, &M::votes, &Votes::NetVote)
            .call("NetEndVote", CallSender::Master, &M::votes, &Votes::NetEndVote)
            .call("NetSendFriendshipRequest", CallSender::Anyone, &M::playerList,
                  &PlayerList::NetSendFriendshipRequest)
            .call("NetFriendshipRequestAnswer", CallSender::Anyone, &M::playerList,
                  &PlayerList::NetFriendshipRequestAnswer)
            .call("EventProcessing", CallSender::Anyone, &M::EventProcessing)
            .alsoKept();
    // The mode adds its own calls to the same table, so mode_ must exist before this method runs.
    mode().remoteCalls(table);
    calls_ = table;
}

// Passes on the event's age in seconds: a call stamped 100.2 and handled at server time 100.5 is
// 0.3 s old. A stamp ahead of the local reading of the clock gives 0, not a negative age.
void RoomMultiplayerMenu::EventProcessing(int eventIndex, const CallInfo& info) {
    // The map's event table shares this view; a replayed call is as old as the room says.
    if (NetEventSystem* events = NetEventSystem::instance(world()))
        events->EventProcessing(eventIndex, std::max(0.0f, rooms().serverTimeFloat() - info.timestamp));
}

// Null before a menu's awake has registered it and after that menu is destroyed, so callers must
// check.
RoomMultiplayerMenu* RoomMultiplayerMenu::instance(World& world) {
    auto* current = world.services().find<CurrentMatch>();
    return current ? current->menu.get() : nullptr;
}

online::RoomClient& RoomMultiplayerMenu::rooms() const {
    return network().rooms();
}
RoomNetwork& RoomMultiplayerMenu::network() const {
    return world().service<RoomNetwork>();
}
// Needs a NetworkView on this object; awake sends the player back to the menu scene when there is
// none.
NetworkView& RoomMultiplayerMenu::view() const {
    return *object().get<NetworkView>();
}
bool RoomMultiplayerMenu::isMaster() const {
    return rooms().isMaster();
}
int RoomMultiplayerMenu::localPlayer() const {
    return rooms().localActor();
}
int RoomMultiplayerMenu::playerCount() const {
    return static_cast<int>(rooms().players().size());
}
std::vector<int> RoomMultiplayerMenu::roomPlayers() const {
    std::vector<int> out;
    for (const auto& [actor, player] : rooms().players()) out.push_back(actor);
    return out;
}

// The order of the steps matters: roomProperties_ must exist before SetGameSettings reads the mode
// from it, and the mode's rules must exist before buildRemoteCalls asks them for their calls.
void RoomMultiplayerMenu::awake() {
    auto* network = world().services().find<RoomNetwork>();
    if (!network || !network->rooms().inRoom() || !object().get<NetworkView>()) {
        // Not in a room: nothing of the match can run.
        world().loadScene(kMenuScene);
        // mode_ stays empty on this path, and start, update and onApplicationPause return at once
        // when they see that.
        return;
    }
    auto* current = world().services().find<CurrentMatch>();
    if (!current) current = &world().services().emplace<CurrentMatch>();
    current->menu = this;

    playerProperties_.emplace(rooms());
    roomProperties_.emplace(rooms());
    rooms().setBackgroundTimeout(kBackgroundTimeout);
    if (auto* settings = world().services().find<Settings>()) settings->Load();
    SetGameSettings();
    needChangeMap = false;
    // Undoes the pause that ChangeMap set before it loaded this scene.
    rooms().setPaused(false);
    mode_ = ModeRules::create(gameType(), *this);
    loadDeployment();
    buildRemoteCalls();

    listen(rooms().onLeftRoom, [this](const std::string&) { leftRoom(); });
    listen(rooms().onPlayerLeft, [this](int player, const online::RoomPlayer& gone) {
        // The leaver's properties are gone with it: its name comes from what it was.
        std::string name = room::getText(gone.props, "DisplayName");
        playerLeft(player, name.empty() ? gone.name : name);
    });
    listen(rooms().onMasterChanged, [this](int master) {
        if (master == localPlayer()) {
            // This client is now the master itself, so no answer from another one is due.
            awaitingMaster_ = false;
            round().MasterMovedHere();
        } else if (awaitingMaster_) {
            // The announcement reached the last master only, or a client that was not master yet:
            // it is made again, or the newcomer would never be given its place.
            view().Call("NetPlayerConnected", room::Target::Others, room::PlayerRef{localPlayer()});
        }
    });
}

// Copies the settings whose mode matches the room's. A mode name that is not known leaves
// currentGameSettings as it was, and if two entries share a mode the later one wins.
void RoomMultiplayerMenu::SetGameSettings() {
    const std::string mode = roomProperties_ ? room().GetGameType() : std::string();
    auto type = enumFromName<GameType>(mode);
    for (const GameSettings& s : gamesSettings) {
        if (type && s.gameType == *type) currentGameSettings = s;
        if (s.UI) s.UI->setActive(false);
    }
    // Switched on after the loop, so that a panel shared by several modes is not switched off
    // again by a later entry.
    if (currentGameSettings.UI) currentGameSettings.UI->setActive(true);
    // The run control's permission outlives a match (hide and seek's stamina and the tutorial set
    // it), so every match starts from its own mode's setting.
    game::InputControls::of(world()).canRun = currentGameSettings.enableRun;
}

// The mode's index in gamesSettings. A mode that is not found also gives 0, so the result cannot
// tell it from the first entry.
int RoomMultiplayerMenu::GetCurrentGameId() const {
    auto type = enumFromName<GameType>(roomProperties_ ? roomProperties_->GetGameType() : std::string());
    int id = 0;
    for (size_t i = 0; i < gamesSettings.size(); ++i)
        if (type && gamesSettings[i].gameType == *type) id = static_cast<int>(i);
    return id;
}

// These two modes have no joining by way of the master: a newcomer spawns in start, and the master
// does not answer its announcement.
bool RoomMultiplayerMenu::spawnsAtOnce() const {
    return gameType() == GameType::GiftsFarming || gameType() == GameType::JustChatting;
}

// Sets up listeners and this player's room properties before the branch below, because spawning,
// rounds and announcements may follow from it at once.
void RoomMultiplayerMenu::start() {
    if (!mode_) return;  // sent back to the menu
    display().start();
    listen(OnSpawnPlayer, [this] { display().playerSpawned(); });
    listen(OnWinnerAnnounced,
           [this](const std::string& winner, int team) { board().OpenEndRoundPanel(winner, team); });
    // Only other players' objects are followed here; the own one is reported through
    // OnSpawnPlayer.
    listen(network().OnObjectSpawned, [this](Object& made) {
        if (auto* player = made.get<PlayerNetworkController>(); player && !player->isMine())
            display().follow(*player);
    });
    int me = localPlayer();
    if (auto* voice = VoiceManager::instance(world()))
        if (auto* settings = world().services().find<Settings>())
            voice->SetVolume(settings->GetVoiceChatVolume());
    firingAid().CheckAutoShooting();
    auto* backend = world().services().find<Backend>();
    if (backend && backend->GetPlayerId()) players().SetId(me, *backend->GetPlayerId());
    // ChangeMap moves to a new scene without leaving the room, so a score from the last map could
    // otherwise carry over.
    players().ResetPlayerScore(me);
    players().SetDisplayName(me, backend && backend->GetPlayerDisplayName() ? *backend->GetPlayerDisplayName()
                                                                            : rooms().userName());
    AddPlayedTime();
    mode().matchStarted();
    // The master clears the room's score and opens the round cycle, at once where one player is
    // enough and otherwise by waiting for more.
    if (isMaster()) {
        room().ResetRoomScore();
        if (currentGameSettings.canPlayAlone)
            round().StartBeforeRound();
        else
            round().ActivationWaitPlayer();
    } else if (spawnsAtOnce()) {
        spawning().OnCreatePlayer(currentGameSettings.teamToJoinId, true);
    } else {
        // The round as the room holds it, until the master's answer: that takes a round trip,
        // and on a slow or lossy network seconds in which this client would disagree with all.
        if (auto state = enumFromName<RoundState>(room().GetRoundState())) roundState = *state;
        // An end time on the server's clock, not a duration: an end of 130 is applied at server
        // time 118 but ignored at 131. While the room waits for players no timer is taken over.
        float timerEnd = room().GetTimerEnd();
        if (roundState != RoundState::WaitPlayer && timerEnd > rooms().serverTimeFloat())
            round().NetUpdateTimer(timerEnd);
        spawning().SpectateRandomPlayer();
        // Stays set until WhatToDoWhenConnected runs or this client becomes master. If the master
        // changes meanwhile, the listener in awake repeats the announcement.
        awaitingMaster_ = true;
        view().Call("NetPlayerConnected", room::Target::Others, room::PlayerRef{me});
    }
    // In a mode that spawns at once only the master makes this check; in the others each client
    // does.
    if (isMaster() || !spawnsAtOnce()) CheckDeveloper();
    // Nobody touches the screen while watching a round or chatting in a lounge: keep it awake.
    if (auto* screen = world().services().find<Display>()) screen->setSleepTimeout(Display::kNeverSleep);
}

// Asks the backend first, then the own player's health and each of its weapons. Before the own
// player has spawned, only the backend is asked.
bool RoomMultiplayerMenu::valuesTampered() const {
    if (auto* backend = world().services().find<Backend>(); backend && backend->tampered()) return true;
    auto* me = Player ? Player->get<PlayerNetworkController>() : nullptr;
    if (!me) return false;
    if (me->health().tampered()) return true;
    for (const WeaponItem& w : me->allWeapons)
        if (w.script && w.script->tampered()) return true;
    return false;
}

// The file and both of its keys are optional, and a missing one leaves its member untouched. An
// empty developer id turns the announcement off, both in CheckDeveloper and in NetShowDeveloper.
void RoomMultiplayerMenu::loadDeployment() {
    if (SceneLibrary* library = world().sceneLibrary()) {
        std::string path = library->dataRoot() + "/deployment.yaml";
        if (std::filesystem::exists(path)) {
            Data d = Data::parseFile(path);
            if (const Data* id = d.find("developerPlayerId")) developerPlayerId_ = id->text();
            if (const Data* name = d.find("developerShownName")) developerShownName_ = name->text();
        }
    }
}

// Compares the id stored in the room's player properties, so start must have called SetId before
// this.
void RoomMultiplayerMenu::CheckDeveloper() {
    if (developerPlayerId_.empty() || players().GetId(localPlayer()) != developerPlayerId_) return;
    view().Call("NetShowDeveloper", room::Target::All, developerShownName_);
}

void RoomMultiplayerMenu::NetShowDeveloper(const std::string& userName, const CallInfo& info) {
    // Only the developer's own client announces it: its account id comes from the room, not the call.
    if (developerPlayerId_.empty() || players().GetId(info.sender) != developerPlayerId_) return;
    // The name is escaped because the label's text contains markup, and tags in a name would
    // otherwise be applied.
    if (developerName)
        developerName->text =
            GetTranslate("Developer on server:") + "\n<b>" + escapeMarkup(userName) + "</b>";
    if (!developerOnServer) return;
    developerOnServer->setActive(true);
    // The handle is tested again when the timer fires, as the object may be gone after five
    // seconds.
    after(5, [this] {
        if (developerOnServer) developerOnServer->setActive(false);
    });
}

void RoomMultiplayerMenu::AddPlayedTime() {
    // One more minute of the mode every 60 s of the match; the timer ends with the scene.
    after(kPlayedTimeSeconds, [this] {
        if (auto* backend = world().services().find<Backend>())
            backend->AddPlayedTime(std::string(enumName(gameType())));
        // The timer is set anew after each firing. A match of 150 s reports twice, at 60 and 120
        // s, and the started third minute is not counted.
        AddPlayedTime();
    });
}

void RoomMultiplayerMenu::update() {
    if (!mode_) return;
    // The frames go on until the menu scene is loaded; without the leaving_ test the error would
    // be logged on each of them.
    if (!leaving_ && valuesTampered()) {
        // Hit points, rounds or balances changed from outside the game: this client plays no further.
        world().log().error("the game's own values were changed from outside; leaving the room");
        LoadMainMenu();
        return;
    }
    float dt = world().deltaTime();
    // The mode and the timer run before the state is compared, so a round change they make now is
    // shown in this same frame.
    mode().frame(dt);
    round().UpdateTimer(dt);
    if (roundState != shownState_) roundStateChanged();
    display().frame(dt);
}

// Shows the results of a round change on this client, whoever caused it. The state is compared
// once a frame, so if it goes from StartRound to PlayRound between two comparisons, only PlayRound
// is handled.
void RoomMultiplayerMenu::roundStateChanged() {
    shownState_ = roundState;
    switch (roundState) {
        case RoundState::WaitPlayer:
            board().roundBegan();
            break;
        case RoundState::StartRound:
            board().roundBegan();
            feed().ClearAllProjectiles();
            // The fade needs an own player whose role asks for it; spectators keep a clear picture
            // until PlayRound, which lifts the fade for everyone.
            if (Player && spawning().currentRole().fadeScreenBeforeRound)
                display().FadeScreen(true, GetTranslate(spawning().currentRole().statusText));
            break;
        case RoundState::PlayRound:
            display().FadeScreen(false, "");
            break;
        case RoundState::EndRound:
            if (gameType() == GameType::DeathMatch || gameType() == GameType::TDM)
                board().OnRoundEndedDeathMatch();
            break;
        case RoundState::None:
            break;
    }
}

void RoomMultiplayerMenu::onDestroy() {
    display().stop();
    // Cleared only if it still names this menu, since a new scene's menu may have registered
    // itself already.
    if (auto* current = world().services().find<CurrentMatch>(); current && current->menu.get() == this)
        current->menu = nullptr;
}

// Going to the background ends the match for this player, except in the modes that spawn at once,
// where the client stays in the room. Coming back from an ended match leads to the main menu.
void RoomMultiplayerMenu::onApplicationPause(bool paused) {
    if (!mode_) return;
    rooms().setInBackground(paused);
    // The master's role is handed on first, while this client is still in the room, so that the
    // others are not left with a master that no longer runs. Alone in the room there is nobody to
    // hand it to.
    if (paused && isMaster() && playerCount() > 1) {
        rooms().setMaster(rooms().nextPlayer(localPlayer()));
        rooms().sendNow();
    }
    if (spawnsAtOnce()) return;
    if (paused) {
        if (!rooms().inRoom()) return;
        destroyOwnObjects();
        rooms().leaveRoom();
        // Sent at once, because a paused application may get no further frame in which to send.
        rooms().sendNow();
    } else {
        LoadMainMenu();
    }
}

void RoomMultiplayerMenu::destroyOwnObjects() {
    // Only while in the room: once it is left, the service has taken them along and they are no
    // longer this client's to destroy; the scene change removes what is left here.
    if (!rooms().inRoom() || !Player) return;
    if (auto* view = Player->get<NetworkView>()) network().Destroy(*view);
}

// Safe to call repeatedly, as only the first call acts. In a room, leaveRoom leads to leftRoom
// through the onLeftRoom listener; outside one, leftRoom is called directly. Either way, leftRoom
// loads the menu scene.
void RoomMultiplayerMenu::LoadMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    display().OpenQuitFader();
    destroyOwnObjects();
    if (rooms().inRoom())
        rooms().leaveRoom();
    else
        leftRoom();
}

// Stays in the room and changes only the scene. It sets leaving_, so a later LoadMainMenu on this
// object does nothing.
void RoomMultiplayerMenu::ChangeMap(const std::string& map) {
    if (leaving_) return;
    leaving_ = true;
    destroyOwnObjects();
    rooms().setPaused(true);  // the new scene's controller resumes the room's traffic
    world().loadScene(map);
}

// Reached when the player leaves and also when the connection is lost, so it sets leaving_ itself
// and does not count on LoadMainMenu having run.
void RoomMultiplayerMenu::leftRoom() {
    // A dropped connection is left for good: the player goes to the menu, so the room client must not
    // take the player back into this room when it reconnects.
    rooms().leaveRoom();
    leaving_ = true;
    display().OpenQuitFader();  // also when the room was lost, not left through the menu
    PlayMusic("Main Menu", false);
    after(0.15f, [this] { world().loadScene(kMenuScene); });
}

// Each client shows the line, but only the master checks whether enough players remain.
void RoomMultiplayerMenu::playerLeft(int, const std::string& name) {
    SendConnectionStatus(name, false);
    if (isMaster()) round().CheckPlayers();
}

// Each client that receives the announcement shows the connection line; only the master goes on to
// bring the newcomer up to date, and not in modes that spawn at once.
void RoomMultiplayerMenu::NetPlayerConnected(room::PlayerRef player) {
    SendConnectionStatus(players().GetDisplayName(player.actor), true);
    if (!isMaster() || spawnsAtOnce()) return;
    round().UpdateRoundStatus(roundState, player.actor);
    round().CheckPlayers();
    // Sent to the newcomer alone, as an end time, so the trip over the network does not lengthen
    // the round for it.
    if (round().timerRunning()) view().CallTo(player.actor, "NetUpdateTimer", round().timerEnd());
    mode().playerConnected(player.actor);
}

// The master's answer to a newcomer. The state is read from the room's properties and not from the
// call, so the room must hold it before the call is made.
void RoomMultiplayerMenu::WhatToDoWhenConnected() {
    auto state = enumFromName<RoundState>(room().GetRoundState());
    // Cleared before the state is tested, so an unreadable state still ends the waiting and no
    // second announcement follows.
    awaitingMaster_ = false;
    if (!state) return;
    roundState = *state;
    switch (roundState) {
        case RoundState::StartRound:
        case RoundState::PlayRound:
            // Team deathmatch puts the newcomer straight into the running round. The place is
            // taken before the player is created, for the same team.
            if (gameType() == GameType::TDM) {
                int team = spawning().GetTeam();
                spawning().TakeFreePlace(team);
                spawning().OnCreatePlayer(team, true);
            } else {
                // In the other modes the newcomer watches first, and SetJoinPanel offers a place
                // if the mode allows joining during a round.
                spawning().SpectateRandomPlayer();
                SetJoinPanel();
            }
            break;
        case RoundState::WaitPlayer:
        case RoundState::EndRound:
            spawning().SpectateRandomPlayer();
            break;
        case RoundState::None:
            break;
    }
}

// Leaves the panel closed when the mode does not let players join a running round.
void RoomMultiplayerMenu::SetJoinPanel() {
    if (!currentGameSettings.canJoinWhenPlayRound) return;
    if (joinTeamButton) {
        // The side's name in the player's language (upper-casing bytes would break any name that is
        // not plain ASCII).
        std::string name = currentGameSettings.teamName(currentGameSettings.teamToJoinId);
        std::string shown = GetTranslate(name);
        // A missing translation shows the plain side name, so the button is not left blank.
        joinTeamButton->text = shown.empty() ? name : shown;
    }
    if (joinPanel) joinPanel->setActive(true);
}

// Joins the same team that SetJoinPanel wrote on the button, teamToJoinId.
void RoomMultiplayerMenu::JoinTeamByButton() {
    if (joinPanel) joinPanel->setActive(false);
    spawning().TakeFreePlace(currentGameSettings.teamToJoinId);
    spawning().OnCreatePlayer(currentGameSettings.teamToJoinId, true);
}

void RoomMultiplayerMenu::JoinSpectatorByButton() {
    if (joinPanel) joinPanel->setActive(false);
    spawning().SpectateRandomPlayer();
}

void RoomMultiplayerMenu::OnSendUIStatus(const std::string& text, bool local) {
    feed().OnSendUIStatus(text, local);
}

void RoomMultiplayerMenu::SendKillStatus(const std::string& killer, const std::string& dead,
                                         const std::string& weapon, const std::string& support) {
    feed().SendKillStatus(killer, dead, weapon, support);
}

void RoomMultiplayerMenu::SendConnectionStatus(const std::string& name, bool connected) {
    feed().SendConnectionStatus(name, connected);
}

// Like the sound and music methods below, does nothing when its manager is absent.
void RoomMultiplayerMenu::SetVoiceChat(bool active) {
    if (auto* voice = VoiceManager::instance(world())) voice->ActiveVoiceChat(active);
}

void RoomMultiplayerMenu::PlaySound(const std::string& name) {
    if (auto* audio = AudioManager::instance(world())) audio->Play(name);
}

// With addTag the track is looked up under the mode's name, a space and the given name, so each
// mode can have its own version. leftRoom passes false because the menu's music belongs to no
// mode.
void RoomMultiplayerMenu::PlayMusic(const std::string& name, bool addTag) {
    auto* audio = AudioManager::instance(world());
    if (!audio) return;
    audio->PlayMusic(addTag ? std::string(enumName(gameType())) + " " + name : name);
}

// An empty key gives an empty text, and without a Localization service the key itself is shown.
std::string RoomMultiplayerMenu::GetTranslate(const std::string& key) const {
    if (key.empty()) return {};
    auto* texts = world().services().find<Localization>();
    return texts ? texts->text(key) : key;
}

}  // namespace hb
