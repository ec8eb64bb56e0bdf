/*
 * Fills the lists of players in a room and runs the friendship requests between them. UIPlayerList
 * spreads players over rows that the scene already holds, while PlayerList creates rows as it
 * needs them; both hand a player's number to UIPlayerListElement::SetPlayerData, which then keeps
 * its row fresh by a timer. The buttons of a row go back to PlayerList, which holds the muted
 * players and the sent and received requests. A request travels from SendFriendshipRequest to the
 * other client's NetSendFriendshipRequest, and the answer from SendAnswerFriendshipRequest to
 * NetFriendshipRequestAnswer on both sides.
 */
#include "game/match/display/player_list.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/foundation/statistics.h"
#include "game/match/display/match_display.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/voice/voice_manager.h"
#include "game/services/backend.h"
#include "game/services/friends.h"

namespace hb {

namespace {
constexpr size_t kLast = static_cast<size_t>(-1);  // a sibling index past the end
constexpr const char* kSpectators = "Spectators";

// Accepts an empty handle, so a layout may leave out an optional object.
void show(const Handle<Object>& o, bool on) {
    if (o) o->setActive(on);
}

// Removes every entry equal to the value, not just the first.
template <class T>
void erase(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

HB_DEFINE_COMPONENT(UIPlayerListElement, "UIPlayerListElement") {
    using E = UIPlayerListElement;
    t.field("playerName", &E::playerName)
        .field("playerCreatorName", &E::playerCreatorName)
        .field("kills", &E::kills)
        .field("deaths", &E::deaths)
        .field("points", &E::points)
        .field("ping", &E::ping)
        .field("masterClientObj", &E::masterClientObj)
        .field("friendButton", &E::friendButton)
        .field("muteButton", &E::muteButton)
        .field("friendButtonIcon", &E::friendButtonIcon)
        .field("muteImage", &E::muteImage)
        .field("addFriend", &E::addFriend)
        .field("removeFriend", &E::removeFriend)
        .field("requestSent", &E::requestSent)
        .field("me", &E::me)
        .field("friendshipColor", &E::friendshipColor)
        .field("muteSprite", &E::muteSprite)
        .field("muteColor", &E::muteColor)
        .op("OnPressFriendButton", &E::OnPressFriendButton)
        .op("MutePlayer", &E::MutePlayer)
        .op("UpdateData", &E::UpdateData);
}

RoomMultiplayerMenu* UIPlayerListElement::menu() const {
    return RoomMultiplayerMenu::instance(world());
}

void UIPlayerListElement::setIcon(const std::string& icon) {
    if (friendButtonIcon) friendButtonIcon->text = "<icon=" + icon + ">";
}

// Fills the row from the room's current data and books its own next call. The row keeps nothing
// but the player's number between calls, so a changed score, ping, master or friendship shows at
// the next refresh.
void UIPlayerListElement::SetPlayerData(int player) {
    RoomMultiplayerMenu* m = menu();
    // A row is reused for other players, so the old timer goes first; otherwise each redraw would
    // leave one more refresh chain running.
    cancelTimer(refresh_);
    refresh_ = 0;
    // A player who has left also ends the refreshing, since no new timer is set before this
    // return.
    if (!m || !m->rooms().inRoom() || !m->rooms().players().contains(player)) return;
    PlayerProperties& props = m->players();
    mPlayer = player;
    std::string name = escapeMarkup(props.GetDisplayName(player));
    if (playerName) playerName->text = name;
    if (kills) kills->text = std::to_string(props.GetKills(player));
    if (deaths) deaths->text = std::to_string(props.GetDeaths(player));
    if (points) points->text = std::to_string(props.GetPointsCount(player));
    if (ping) ping->text = std::to_string(props.GetPing(player));
    bool master = player == m->rooms().masterActor();
    // The master's name stands in playerCreatorName instead of playerName, so the plain label is
    // hidden for that player.
    if (playerName) playerName->object().setActive(!master);
    show(masterClientObj, master);
    if (playerCreatorName) playerCreatorName->text = name;

    bool own = player == m->localPlayer();
    // Nobody befriends or mutes themselves; both button handlers refuse the own row as well.
    show(friendButton, !own);
    show(muteButton, !own);
    if (own) {
        setIcon(me);
    } else {
        auto* friends = world().services().find<Friends>();
        std::string id = props.GetId(player);
        const auto& sent = m->playerList().sentFriendshipRequestList;
        const std::string& account = m->rooms().players().at(player).name;
        // Friendship is looked up by id but sent requests by account name, as those are the keys
        // each list holds. Being a friend comes first, so a request still listed as sent does not
        // hide it.
        if (friends && !id.empty() && friends->IsFriend(id)) {
            friendState = FriendState::nowIsFriend;
            setIcon(removeFriend);
        } else if (std::find(sent.begin(), sent.end(), account) != sent.end()) {
            friendState = FriendState::requestSent;
            setIcon(requestSent);
        } else {
            friendState = FriendState::availableToAdd;
            setIcon(addFriend);
        }
        // The state's number picks the colour; a shorter colour list leaves the colour as it was.
        auto state = static_cast<size_t>(friendState);
        if (friendButtonIcon && state < friendshipColor.size())
            friendButtonIcon->color = friendshipColor[state];
    }
    // Despite its name, mute is true while the player can be heard.
    mute = m->playerList().audible(player);
    showMute();
    // The callback reads mPlayer when it fires. A row hidden by then does not book another
    // refresh; the next SetPlayerData starts the chain again.
    refresh_ = after(kRefreshSeconds, [this] {
        refresh_ = 0;
        if (object().activeInHierarchy()) SetPlayerData(mPlayer);
    });
}

void UIPlayerListElement::OnPressFriendButton() {
    RoomMultiplayerMenu* m = menu();
    if (!m || !m->rooms().players().contains(mPlayer) || mPlayer == m->localPlayer()) return;
    switch (friendState) {
        case FriendState::availableToAdd: {
            world().log().error("Can add friend");
            PlayerList& list = m->playerList();
            list.SendFriendshipRequest(m->rooms().userName(), m->rooms().players().at(mPlayer).name,
                                       list.ownId());
            if (auto* statistics = world().services().find<Statistics>())
                statistics->SendFriendRequestFromServer();
            // Set at once, so a second press before the next refresh does not send the request
            // again. The refresh then finds the same state in the sent list.
            friendState = FriendState::requestSent;
            setIcon(requestSent);
            break;
        }
        case FriendState::nowIsFriend:
            world().log().error("Now is friend");
            break;
        case FriendState::requestSent:
            world().log().error("Request sended, wait for answer");
            break;
    }
}

void UIPlayerListElement::MutePlayer() {
    RoomMultiplayerMenu* m = menu();
    if (!m || !m->rooms().players().contains(mPlayer) || mPlayer == m->localPlayer()) return;
    // Flips the audible state, which is why the new value goes to setAudible unchanged.
    mute = !mute;
    m->playerList().setAudible(mPlayer, mute);
    showMute();
}

void UIPlayerListElement::showMute() {
    // Entry 0 of the sprites and colours is for a player who is heard, entry 1 for a muted one.
    size_t i = mute ? 0 : 1;
    if (!muteImage) return;
    if (i < muteSprite.size()) muteImage->text = "<icon=" + muteSprite[i] + ">";
    if (i < muteColor.size()) muteImage->color = muteColor[i];
}

HB_DEFINE_COMPONENT(UIPlayerList, "UIPlayerList") {
    t.field("roomName", &UIPlayerList::roomName)
        .field("round", &UIPlayerList::round)
        .field("players", &UIPlayerList::players)
        .field("elements", &UIPlayerList::elements)
        .field("teamHeaders", &UIPlayerList::teamHeaders)
        .field("elementHeight", &UIPlayerList::elementHeight);
}

// The list is built afresh each time it is enabled.
void UIPlayerList::onEnable() {
    Rebuild();
}

// Slots count headers and rows alike. With an elementHeight of 40, slot 3 lies at 120 on a canvas
// and at -120 in a scene.
void UIPlayerList::place(Object& o, int slot) {
    // Down the list: a canvas's y grows downwards, a scene's upwards.
    if (auto* rect = o.get<RectTransform>())
        rect->anchoredPosition = Vec2(0, static_cast<float>(slot) * elementHeight);
    else
        o.transform().setLocalPosition(Vec3(0, -static_cast<float>(slot) * elementHeight, 0));
}

// Sorts the room's players into three groups and lays them out as one column: first side, second
// side, spectators, each under its header. A player whose team is none of the three gets no row.
void UIPlayerList::Rebuild() {
    RoomMultiplayerMenu* m = RoomMultiplayerMenu::instance(world());
    if (!m || !m->rooms().inRoom()) return;
    online::RoomClient& rooms = m->rooms();
    if (roomName) roomName->text = escapeMarkup(rooms.roomName());
    if (round) round->text = std::to_string(m->room().GetRound());
    if (players)
        players->text = std::to_string(m->playerCount()) + " / " + std::to_string(rooms.maxPlayers());
    // Hides every row first, so those left from a fuller room do not stay on screen.
    for (auto& e : elements)
        if (e) e->setActive(false);
    firstTeam.clear();
    secondTeam.clear();
    spectators.clear();
    for (int p : m->roomPlayers()) {
        std::string team = m->players().GetTeam(p);
        if (team == kSpectators)
            spectators.push_back(p);
        else if (team == kFirstTeam)
            firstTeam.push_back(p);
        else if (team == kSecondTeam)
            secondTeam.push_back(p);
        else
            continue;
        world().log().error("Player team = {}", team);
    }
    // Header 0 belongs to the spectators, 1 to the first side and 2 to the second.
    auto header = [this](size_t i, int slot) {
        if (i < teamHeaders.size() && teamHeaders[i]) place(*teamHeaders[i], slot);
    };
    // Shared by the three calls below: each group takes up the elements where the last one
    // stopped, while its slots are counted from its own header. A missing element still uses up
    // its number, and its slot stays blank.
    size_t row = 0;
    auto rows = [&](const std::vector<int>& side, int firstSlot) {
        for (size_t i = 0; i < side.size(); ++i, ++row) {
            if (row >= elements.size() || !elements[row]) continue;  // more players than rows
            Object& e = *elements[row];
            place(e, firstSlot + static_cast<int>(i));
            e.setActive(true);
            if (auto* r = e.get<UIPlayerListElement>()) r->SetPlayerData(side[i]);
        }
    };
    // With three players on the first side and two on the second, the headers take slots 0, 4 and
    // 7, and the rows take 1 to 3, 5 to 6, and 8 onwards.
    int f = static_cast<int>(firstTeam.size()), s = static_cast<int>(secondTeam.size());
    header(1, 0);
    rows(firstTeam, 1);
    header(2, f + 1);
    rows(secondTeam, f + 2);
    header(0, f + s + 2);
    rows(spectators, f + s + 3);
}

void PlayerList::fields(RecordBuilder<PlayerList>& b) {
    using L = PlayerList;
    b.field("playersListElement", &L::playersListElement)
        .field("playersListRoot", &L::playersListRoot)
        .field("spectatorHeader", &L::spectatorHeader)
        .field("friendshipRequestPanel", &L::friendshipRequestPanel)
        .field("friendRequestCount", &L::friendRequestCount)
        .field("friendRequestNameInfo", &L::friendRequestNameInfo);
}

// The backend's player id comes first; without one, the id that the room holds for this player is
// used.
std::string PlayerList::ownId() const {
    if (auto* backend = menu_.world().services().find<Backend>(); backend && backend->GetPlayerId())
        return *backend->GetPlayerId();
    return menu_.players().GetId(menu_.localPlayer());
}

// The set remembers the choice even when there is no voice manager. The voice side knows players
// by display name and takes the opposite flag, true for muted.
void PlayerList::setAudible(int player, bool audible) {
    if (audible)
        muted_.erase(player);
    else
        muted_.insert(player);
    if (auto* voice = VoiceManager::instance(menu_.world()))
        voice->MutePlayer(menu_.players().GetDisplayName(player), !audible);
}

void PlayerList::ActivePlayersListPanel() {
    menu_.display().ActivePanel(kPage);
    DrawPlayersList();
}

// Reuses the rows made earlier: all are hidden, then fill shows as many as there are players. The
// index runs on from the players to the spectators, so the two groups never share a row.
void PlayerList::DrawPlayersList() {
    AllPlayers.clear();
    Spectators.clear();
    for (auto& row : playersList)
        if (row) row->object().setActive(false);
    show(spectatorHeader, true);
    for (int p : menu_.roomPlayers())
        (menu_.players().GetTeam(p) == kSpectators ? Spectators : AllPlayers).push_back(p);
    size_t index = 0;
    for (int p : AllPlayers) fill(index++, p);
    if (Spectators.empty()) {
        show(spectatorHeader, false);
        return;
    }
    // Each fill moves a reused row to the end, so the final order is the order of these calls. The
    // header must move after the last player and before the first spectator to stand between them.
    if (spectatorHeader) spectatorHeader->setSiblingIndex(kLast);
    for (int p : Spectators) fill(index++, p);
}

// Shows the row at this index, or creates one if the index is new or its row no longer exists.
void PlayerList::fill(size_t index, int player) {
    UIPlayerListElement* row = index < playersList.size() ? playersList[index].get() : nullptr;
    if (row) {
        row->object().setActive(true);
        row->object().setSiblingIndex(kLast);
    } else {
        if (playersListElement.empty()) return;  // a scene without the list
        Object* made =
            menu_.world().instantiate(playersListElement, Vec3(0), Quat(1, 0, 0, 0), playersListRoot.get());
        if (!made) return;
        made->transform().setLocalScale(Vec3(1));
        // The row component may sit below the root of the created object, and on an inactive
        // child.
        row = made->getInChildren<UIPlayerListElement>(true);
        if (!row) return;
        // An emptied place is filled again, which keeps the later rows at their indexes.
        if (index < playersList.size())
            playersList[index] = row;
        else
            playersList.emplace_back(row);
    }
    row->SetPlayerData(player);
}

// Notes the request, then sends it to all other clients; each compares receiverName with its own
// account name to see whether it is meant.
void PlayerList::SendFriendshipRequest(const std::string& senderName, const std::string& receiverName,
                                       const std::string& senderId) {
    // This entry turns the row's button to "sent", and NetFriendshipRequestAnswer accepts an
    // answer only from a name listed here.
    sentFriendshipRequestList.push_back(receiverName);
    menu_.view().Call("NetSendFriendshipRequest", room::Target::Others, senderName, senderId, receiverName);
    // The requester's own entry: without it the other side's acceptance finds no request to accept.
    auto* friends = menu_.world().services().find<Friends>();
    if (!friends || senderId.empty()) return;
    for (const auto& [actor, player] : menu_.rooms().players()) {
        // The request names an account, while the friend tag needs an id, so the player is
        // searched for by name first.
        if (player.name != receiverName) continue;
        std::string id = menu_.players().GetId(actor);
        if (!id.empty()) friends->SetFriendTag(senderId, id, Friends::Status::requested);
        break;
    }
}

// The name and id in the message are ignored: both are taken from the player who made the call, as
// the room knows them.
void PlayerList::NetSendFriendshipRequest(const std::string&, const std::string&,
                                          const std::string& receiverName, const CallInfo& info) {
    if (receiverName != menu_.rooms().userName()) return;
    auto sender = menu_.rooms().players().find(info.sender);
    if (sender == menu_.rooms().players().end() || info.sender == menu_.localPlayer()) return;
    std::string name = sender->second.name;
    std::string id = menu_.players().GetId(info.sender);
    if (id.empty()) return;  // no account to befriend
    auto& ids = receivedFriendshipRequestIdsList;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;  // already waiting
    if (auto* friends = menu_.world().services().find<Friends>()) friends->GetRuntimeFriendshipRequest(id);
    // The names and ids are parallel lists: entry i of both belongs to the same request, so they
    // must grow and shrink together.
    receivedFriendshipRequestNameList.push_back(name);
    ids.push_back(id);
    // The newest request takes over the panel, even if an older one is still unanswered.
    nowRequestFriendshipId = id;
    nowRequestFriendshipName = name;
    showRequest();
}

// The count covers all waiting requests, the shown one included: with two waiting the label ends
// in "[2]".
void PlayerList::showRequest() {
    show(friendshipRequestPanel, true);
    if (friendRequestCount)
        friendRequestCount->text = menu_.GetTranslate("FRIENDSHIP") + " [" +
                                   std::to_string(receivedFriendshipRequestIdsList.size()) + "]";
    if (friendRequestNameInfo)
        friendRequestNameInfo->text =
            escapeMarkup(nowRequestFriendshipName) + " " + menu_.GetTranslate("request friendship");
}

void PlayerList::SendAnswerFriendshipRequest(bool answer) {
    // Copies, because another request may take over the panel before the delayed call below runs.
    std::string id = nowRequestFriendshipId, name = nowRequestFriendshipName;
    // The id stays in answering_ until this client's own answer comes back, so a second press in
    // the meantime does nothing.
    if (id.empty() || !answering_.insert(id).second) return;  // one answer per request
    if (auto* friends = menu_.world().services().find<Friends>()) friends->SendFriendshipResponse(id, answer);
    std::string own = ownId(), ownName = menu_.rooms().userName();
    // The answer goes to everyone, this client included, as its own copy is what clears the
    // request here. The room is checked again when the timer fires, since the player may have left
    // during the delay.
    menu_.after(kAnswerDelay, [this, id, name, own, ownName, answer] {
        if (menu_.rooms().inRoom())
            menu_.view().Call("NetFriendshipRequestAnswer", room::Target::All, name, id, own, ownName,
                              answer);
    });
}

// Runs on every client with two roles: the one that answered tidies its waiting lists, and the one
// that asked closes its request. senderName and senderId mean the player who asked, not the one
// who makes this call.
void PlayerList::NetFriendshipRequestAnswer(const std::string& senderName, const std::string& senderId,
                                            const std::string&, const std::string&, bool answer,
                                            const CallInfo& info) {
    if (info.sender == menu_.localPlayer()) {
        // This client answered: the request leaves the waiting lists; the next one shows.
        answering_.erase(senderId);
        auto& ids = receivedFriendshipRequestIdsList;
        auto at = std::find(ids.begin(), ids.end(), senderId);
        if (at == ids.end()) return;
        // The position is taken before the erase, which makes the iterator invalid. If the second
        // of three ids is answered, i is 1 and the second name goes too.
        auto i = at - ids.begin();
        ids.erase(at);
        receivedFriendshipRequestNameList.erase(receivedFriendshipRequestNameList.begin() + i);
        if (ids.empty()) {
            // An empty id makes SendAnswerFriendshipRequest do nothing while no request waits.
            nowRequestFriendshipId.clear();
            nowRequestFriendshipName.clear();
            show(friendshipRequestPanel, false);
            return;
        }
        // After an answer the oldest waiting request is shown next.
        nowRequestFriendshipId = ids.front();
        nowRequestFriendshipName = receivedFriendshipRequestNameList.front();
        showRequest();
        return;
    }
    // The requester: the answer counts only from the player it asked.
    std::string own = ownId();
    // The call reaches all clients, so those that did not ask stop here; both id and account name
    // must match.
    if (own.empty() || senderId != own || senderName != menu_.rooms().userName()) return;
    auto answerer = menu_.rooms().players().find(info.sender);
    if (answerer == menu_.rooms().players().end()) return;
    auto& sent = sentFriendshipRequestList;
    if (std::find(sent.begin(), sent.end(), answerer->second.name) == sent.end()) return;
    // Removed for a refusal too, so the row's next refresh offers the button again unless the two
    // are friends by then.
    erase(sent, answerer->second.name);
    // Only an accepted request changes the friends, so only then are they loaded again.
    if (answer)
        if (auto* friends = menu_.world().services().find<Friends>()) friends->LoadFriends();
}

// Hides the panel without answering: the request stays in the lists and is still counted when the
// next one arrives.
void PlayerList::CloseFriendshipPopup() {
    show(friendshipRequestPanel, false);
}

}  // namespace hb
