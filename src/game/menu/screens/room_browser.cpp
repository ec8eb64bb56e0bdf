/*
 * Lists the lobby rooms that play the menu's chosen mode, shows the details of the selected one
 * and joins it. Control mostly comes from the room client's signals, subscribed in bind: a new
 * room list rebuilds the rows, and a join or its refusal ends the waiting that joinRoom began.
 * AllServers and rows_ are built together in rebuildRows and share their indices, and
 * currentSelectedServer is such an index too, so it has meaning only until the next rebuild. A
 * join goes from ConnectToServer, or from CheckServerPassword for a locked room, through joinRoom
 * to the client, and the answer returns in joinedRoom or joinFailed.
 */
#include "game/menu/screens/room_browser.h"

#include "engine/device/localization.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/parent_control.h"
#include "game/menu/screens/room_creation.h"
#include "online/rooms/room_client.h"

namespace hb {

HB_DEFINE_COMPONENT(SelectListRoomElement, "selectListRoomElement") {
    t.field("roomName", &SelectListRoomElement::roomName)
        .field("mapName", &SelectListRoomElement::mapName)
        .field("playersCount", &SelectListRoomElement::playersCount)
        .field("gameSubMode", &SelectListRoomElement::gameSubMode)
        .field("gameDuration", &SelectListRoomElement::gameDuration)
        .field("language", &SelectListRoomElement::language)
        .field("background", &SelectListRoomElement::background)
        .field("locked", &SelectListRoomElement::locked);
}

// Fills the row with the room's own texts, an empty map or sub-mode becoming "-". rebuildRows then
// writes the translated map, length and sub-mode over them.
void SelectListRoomElement::AddRoomInfo(const RoomListing& room, int id, const std::string& flag) {
    roomId = id;
    if (roomName) roomName->text = room.name;
    if (mapName) mapName->text = room.mapName.empty() ? "-" : room.mapName;
    if (gameSubMode) gameSubMode->text = room.subMode.empty() ? "-" : room.subMode;
    if (gameDuration) gameDuration->text = roundDurationLabel(room.roundDuration);
    if (language) language->text = flag;
    if (playersCount)
        playersCount->text = std::to_string(room.players) + "/" + std::to_string(room.maxPlayers);
    if (locked) locked->setActive(room.locked);
    // The press carries the id back to SelectServer, so the id has to be the room's index in
    // AllServers.
    if (auto* button = object().get<Button>()) button->onClick = UiAction{"SelectServer", id};
}

void RoomBrowser::fields(RecordBuilder<RoomBrowser>& b) {
    b.field("serverListPanel", &RoomBrowser::serverListPanel)
        .field("serverRoot", &RoomBrowser::serverRoot)
        .field("serverListEmpty", &RoomBrowser::serverListEmpty)
        .field("serverListInfo", &RoomBrowser::serverListInfo)
        .field("serverListInfoEmpty", &RoomBrowser::serverListInfoEmpty)
        .field("serverListElement", &RoomBrowser::serverListElement)
        .field("serverName", &RoomBrowser::serverName)
        .field("serverMap", &RoomBrowser::serverMap)
        .field("serverPlayers", &RoomBrowser::serverPlayers)
        .field("serverMode", &RoomBrowser::serverMode)
        .field("serverDuration", &RoomBrowser::serverDuration)
        .field("serverLanguage", &RoomBrowser::serverLanguage)
        .field("allServers", &RoomBrowser::allServers)
        .field("serverMapPreview", &RoomBrowser::serverMapPreview)
        .field("serverMapPreviewBackground", &RoomBrowser::serverMapPreviewBackground)
        .field("createServerButtonImage", &RoomBrowser::createServerButtonImage)
        .field("joinServerButton", &RoomBrowser::joinServerButton)
        .field("serverPasswordPanel", &RoomBrowser::serverPasswordPanel)
        .field("serverPasswordError", &RoomBrowser::serverPasswordError)
        .field("serverPasswordInput", &RoomBrowser::serverPasswordInput)
        .field("errorPanel", &RoomBrowser::errorPanel)
        .field("errorInfo", &RoomBrowser::errorInfo)
        .field("errorSubInfo", &RoomBrowser::errorSubInfo)
        .field("createServerInfoPanel", &RoomBrowser::createServerInfoPanel)
        .field("createServerInfoText", &RoomBrowser::createServerInfoText)
        .field("greenColor", &RoomBrowser::greenColor)
        .field("whiteColor", &RoomBrowser::whiteColor)
        .field("selectedRowColor", &RoomBrowser::selectedRowColor)
        .field("rowColor", &RoomBrowser::rowColor);
}

// The same client again returns at once, which is what makes a call per frame cheap. For another
// client the old subscriptions go first, so signals of the former one no longer reach this screen;
// a null client just leaves the browser unbound.
void RoomBrowser::bind(online::RoomClient* rooms) {
    if (rooms == rooms_) return;
    subscriptions_.clear();
    rooms_ = rooms;
    if (!rooms_) return;
    // The menu hears of each list, but the rows are rebuilt only while the panel is shown, which
    // spares creating objects nobody sees.
    subscriptions_.push_back(rooms_->onRoomList.subscribe([this] {
        menu_.roomListArrived();
        if (shown(serverListPanel)) rebuildRows();
    }));
    subscriptions_.push_back(rooms_->onJoinedRoom.subscribe([this] { joinedRoom(); }));
    // A refused creation and a refused join come through the same signal; the message type tells
    // joinFailed which of the two it was.
    subscriptions_.push_back(rooms_->onJoinFailed.subscribe(
        [this](room::MsgType type, const std::string&) { joinFailed(type == room::MsgType::CreateRoom); }));
    subscriptions_.push_back(
        rooms_->onDisconnected.subscribe([this](const std::string&) { disconnected(); }));
    subscriptions_.push_back(rooms_->onConnected.subscribe([this] {
        // Back in the lobby after a match or a lost connection: no room is held any more.
        if (rooms_->inRoom()) rooms_->leaveRoom();
        rooms_->requestRoomList();
    }));
    // A client that is already connected has sent its onConnected before this subscription, so the
    // first list is asked for here.
    if (rooms_->connected()) rooms_->requestRoomList();
}

// The request is answered later through onRoomList. Until then the rows show the list the client
// already holds.
void RoomBrowser::UpdateList() {
    if (rooms_ && rooms_->connected()) rooms_->requestRoomList();
    rebuildRows();
}

// Destroys the old rows and builds them anew from the client's list, keeping the rooms whose mode
// tag equals the current mode's. Without a client or a mode the list comes out empty and the empty
// notices show.
void RoomBrowser::rebuildRows() {
    for (auto& row : rows_)
        if (row) world().destroy(*row);
    rows_.clear();
    AllServers.clear();
    auto* mode = menu_.currentMode();
    int players = 0;
    if (rooms_ && mode)
        for (const auto& info : rooms_->roomList()) {
            RoomListing room = readRoomListing(info);
            if (room.gameMode != mode->tag) continue;
            players += room.players;
            AllServers.push_back(std::move(room));
        }
    // The total covers the listed rooms of this mode, whether or not rows can be created for them:
    // rooms with 3 and 5 players give 8.
    if (mode) mode->playersCount = players;
    for (size_t i = 0; i < AllServers.size() && serverRoot && !serverListElement.empty(); ++i) {
        Object* row = world().instantiate(serverListElement, Vec3(0), Quat(1, 0, 0, 0), serverRoot.get());
        // Stopping here, not skipping, keeps rows_[i] the row of AllServers[i]. rows_ may then be
        // shorter than AllServers, so code that indexes it checks its size separately.
        if (!row) break;
        // Named after the room, so a row can be found by the room's name.
        row->setName(AllServers[i].name);
        if (auto* element = row->get<SelectListRoomElement>()) {
            element->AddRoomInfo(AllServers[i], static_cast<int>(i), menu_.flagName(AllServers[i].language));
            // The map, the sub-mode and the length are shown in the player's language.
            if (!AllServers[i].mapName.empty()) setText(element->mapName, tr(AllServers[i].mapName));
            setText(element->gameDuration, tr(roundDurationLabel(AllServers[i].roundDuration)));
            if (!AllServers[i].subMode.empty()) setText(element->gameSubMode, tr(AllServers[i].subMode));
        }
        rows_.emplace_back(row);
    }
    bool any = !AllServers.empty();
    show(serverListEmpty, !any);
    show(serverListInfoEmpty, !any);
    show(serverListInfo, any);
    if (joinServerButton) joinServerButton->setInteractable(any);
    // With no room to join, creating one is the way on: its button stands out.
    if (createServerButtonImage) {
        // The theme role changes with the colour: the green has no role, so that the theme does
        // not paint over it.
        createServerButtonImage->color = any ? whiteColor : greenColor;
        createServerButtonImage->themeRole = any ? ThemeRole::Surface : ThemeRole::None;
    }
    setText(allServers, texts().count(players, "players") + "   " +
                            texts().count(static_cast<int64_t>(AllServers.size()), "servers"));
    // The old index belongs to the list just thrown away, so it is cleared before SelectServer
    // could use it to recolour a row of the new one. The selection then starts at the first room.
    currentSelectedServer = -1;
    if (any) SelectServer(0);
}

// The reset comes first because UpdateList selects the first room when there is one; the "Select
// Server" text stays only when the list is empty.
void RoomBrowser::UpdateServerListButton() {
    ResetServerSelect();
    UpdateList();
}

void RoomBrowser::ResetServerSelect() {
    currentSelectedServer = -1;
    setText(serverName, tr("Select Server"));
    for (auto* t : {&serverMap, &serverPlayers, &serverMode, &serverDuration}) setText(*t, "-");
}

// Moves the highlight and fills the details. An index outside AllServers is ignored and the former
// selection stays. The details are read from AllServers, not from the row, so they appear even for
// a room without a row.
void RoomBrowser::SelectServer(int serverId) {
    if (serverId < 0 || serverId >= static_cast<int>(AllServers.size())) return;
    // The former row is recoloured before the new one, so selecting the same room twice still ends
    // with it highlighted.
    if (currentSelectedServer >= 0 && currentSelectedServer < static_cast<int>(rows_.size()))
        if (auto& row = rows_[currentSelectedServer])
            if (auto* e = row->get<SelectListRoomElement>(); e && e->background)
                e->background->color = rowColor;
    if (serverId < static_cast<int>(rows_.size()) && rows_[serverId])
        if (auto* e = rows_[serverId]->get<SelectListRoomElement>(); e && e->background) {
            e->background->color = selectedRowColor;
            e->background->themeRole = ThemeRole::Primary;
        }
    currentSelectedServer = serverId;
    const RoomListing& room = AllServers[serverId];
    setText(serverName, room.name);
    setText(serverMap, room.mapName.empty() ? "-" : tr(room.mapName));
    setText(serverPlayers, std::to_string(room.players) + "/" + std::to_string(room.maxPlayers));
    setText(serverMode, room.subMode.empty() ? "-" : tr(room.subMode));
    setText(serverDuration, tr(roundDurationLabel(room.roundDuration)));
    setText(serverLanguage, menu_.flagName(room.language));
    // The map name comes from the room and may match none of the menu's maps; the help icon and
    // the plain row colour stand in for its preview then.
    const MainInterface::Map* map = menu_.findMap(room.mapName);
    setText(serverMapPreview, map ? map->preview : "<icon=help>");
    if (serverMapPreviewBackground) serverMapPreviewBackground->color = map ? map->tint : rowColor;
}

// An open room is joined at once with an empty key. A locked one only opens the password panel,
// emptied of an earlier entry and its error, and the join waits for CheckServerPassword.
void RoomBrowser::ConnectToServer() {
    if (currentSelectedServer < 0 || currentSelectedServer >= static_cast<int>(AllServers.size())) return;
    const RoomListing& room = AllServers[currentSelectedServer];
    if (room.locked) {
        show(serverPasswordError, false);
        if (serverPasswordInput) serverPasswordInput->setText({});
        show(serverPasswordPanel, true);
        return;
    }
    show(serverPasswordPanel, false);
    joinRoom(room.name, {});
}

// An empty entry is refused here without asking the server. The panel stays open after the join is
// sent, because joinFailed uses it to tell where to show a refusal; joinedRoom closes it.
void RoomBrowser::CheckServerPassword() {
    if (currentSelectedServer < 0 || currentSelectedServer >= static_cast<int>(AllServers.size())) return;
    std::string typed = serverPasswordInput ? serverPasswordInput->text : std::string();
    if (typed.empty()) {
        show(serverPasswordError, true);
        return;
    }
    // The server holds the key and says whether it fits; a wrong one comes back as a refused join.
    show(serverPasswordError, false);
    // The key is made from the room's name and the typed password together, in the same way as in
    // RoomCreation::CreateRoom. Changing one side alone would make right passwords fail.
    joinRoom(AllServers[currentSelectedServer].name,
             roomPasswordKey(AllServers[currentSelectedServer].name, typed));
}

void RoomBrowser::CloseServerPasswordPanel() {
    show(serverPasswordPanel, false);
}

// Needs a connected client that is not in a room yet, else it shows the error panel and sends
// nothing. Once sent, the waiting panel stays up until an answer or a lost connection.
void RoomBrowser::joinRoom(const std::string& name, const std::string& key) {
    if (!rooms_ || !rooms_->connected() || rooms_->inRoom()) {
        ShowError("Connection Failed !", "Check internet connection");
        return;
    }
    // Every way into a room (the list, a friend's room) passes here: a blocked game asks for the PIN.
    int mode = -1;
    // The caller gives just a name, so the mode is looked up in the client's whole list, not in
    // AllServers, which holds the rooms of the current mode alone.
    for (const auto& info : rooms_->roomList())
        if (info.name == name) mode = menu_.modeIndex(readRoomListing(info).gameMode);
    // The join ends here when the PIN is asked for; nothing in this method resumes it afterwards.
    if (mode >= 0 && menu_.parentControl().IsProtectedGame(mode)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    ActiveCreateServerInfo("CONNECTION");
    pendingCreate_ = false;
    rooms_->joinRoom(name, key);
}

// The pointer leads into AllServers and is valid only until the next rebuildRows, so it must not
// be kept. Rooms of other modes are not found here.
const RoomListing* RoomBrowser::listed(const std::string& name) const {
    for (const auto& r : AllServers)
        if (r.name == name) return &r;
    return nullptr;
}

void RoomBrowser::ActiveCreateServerInfo(const std::string& text) {
    setText(createServerInfoText, tr(text));
    if (!createServerInfoPanel) return;
    // Starts from transparent, so the fade runs in full even if the panel was already visible,
    // while raycasts are blocked from the first moment to keep presses from reaching the menu
    // behind it.
    createServerInfoPanel->alpha = 0;
    createServerInfoPanel->blocksRaycasts = true;
    createServerInfoPanel->object().setActive(true);
    createServerInfoPanel->fade(1, kInfoFadeSeconds);
}

// An inactive panel is left alone, so the failure paths can call this without knowing whether it
// was shown. Raycasts are released before the fade, not after it.
void RoomBrowser::HideCreateServerInfo() {
    if (createServerInfoPanel && createServerInfoPanel->object().activeSelf()) {
        createServerInfoPanel->blocksRaycasts = false;
        createServerInfoPanel->fade(0, kInfoFadeSeconds, true);
    }
}

// Both texts go through tr, so callers pass the untranslated wording.
void RoomBrowser::ShowError(const std::string& info, const std::string& subInfo) {
    setText(errorInfo, tr(info));
    setText(errorSubInfo, tr(subInfo));
    show(errorPanel, true);
}

void RoomBrowser::CloseErrorPanel() {
    show(errorPanel, false);
}

// Runs for a created room as well as a joined one. The waiting panel is left up on success, to
// cover the delay and the loading; on an unknown map the room is left before the error shows.
void RoomBrowser::joinedRoom() {
    show(serverPasswordPanel, false);
    pendingCreate_ = false;
    // The map is one of the authored maps, and a scene of the build; the room's text is never
    // loaded as it stands.
    std::string map = room::getText(rooms_->roomProperties(), "MapName");
    const MainInterface::Map* known = menu_.findMap(map);
    if (!known || !world().sceneLibrary() || !world().sceneLibrary()->hasScene(known->name)) {
        world().log().warning("menu: the room {} plays an unknown map '{}'", rooms_->roomName(), map);
        rooms_->leaveRoom();
        HideCreateServerInfo();
        ShowError("Connection Failed !", "The room's map is not known");
        return;
    }
    std::string scene = known->name;
    // The pause comes before the delayed load, so that the room's messages wait during the delay
    // too. The callback holds its own copy of the scene's name, as this method has returned by the
    // time it runs.
    rooms_->setPaused(true);
    menu_.after(kLoadDelaySeconds, [this, scene] { world().loadSceneAsync(scene); });
}

void RoomBrowser::joinFailed(bool creating) {
    HideCreateServerInfo();
    if (creating) {
        ShowError("Creation Failed !", "Check internet connection");
        return;
    }
    // With the password panel open the refusal is shown there as a wrong password, and the player
    // can type again. Otherwise it goes to the general error panel.
    if (shown(serverPasswordPanel)) {
        show(serverPasswordError, true);
        return;
    }
    ShowError("Connection Failed !", "Server is full or no exist");
}

// Waits three seconds before each new attempt, and goes on for as long as connecting leaves the
// client offline.
void RoomBrowser::disconnected() {
    world().log().info("We disconnected from the room service");
    HideCreateServerInfo();
    // One timer at a time: a second loss reported during the wait adds no further attempt.
    if (reconnectTimer_ >= 0) return;
    reconnectTimer_ = menu_.after(kReconnectSeconds, [this] {
        // Cleared before connecting, or the call to disconnected below would take the finished
        // timer for a running one and never schedule the next attempt.
        reconnectTimer_ = -1;
        if (rooms_ && rooms_->connection() == online::RoomConnection::Offline) rooms_->connect();
        if (rooms_ && rooms_->connection() == online::RoomConnection::Offline) disconnected();
    });
}

}  // namespace hb
