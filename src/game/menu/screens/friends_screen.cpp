/*
 * Fills the friends and requests tabs, the add-friend pop-up and the online badge from two sources
 * that arrive separately: the Friends service knows who is a friend or has a pending request, and
 * the room client reports who is online and in which room. bind connects both to the screen, and
 * their signals then drive the redraws; statusList joins the two by user name. The row components
 * keep the strings they were given and hand button presses to the screens through the menu.
 * Changes to a friendship go to the service, and the lists are rebuilt when it signals a completed
 * load or an error.
 */
#include "game/menu/screens/friends_screen.h"

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "game/foundation/statistics.h"
#include "game/menu/main_interface.h"
#include "game/menu/room_listing.h"
#include "game/menu/screens/left_bar.h"
#include "game/menu/screens/messages_screen.h"
#include "game/menu/screens/profile_screen.h"
#include "game/menu/screens/room_browser.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "game/services/messenger.h"
#include "game/session/online_session.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {

// Rows hold no pointer to the menu and look it up at each press; each caller tests the result for
// null.
MainInterface* menuOf(Component& c) {
    return MainInterface::instance(c.world());
}

// Reads what the avatar service holds for the address at this moment. Rows call it again when
// OnAvatarLoaded fires, so a picture that comes late still reaches them.
std::shared_ptr<const Image> cachedAvatar(World& world, const std::string& url) {
    auto* avatars = world.services().find<AvatarManager>();
    return avatars ? avatars->GetAvatar(url) : nullptr;
}

// The room of that name in the lobby's list; none when the list does not hold it.
std::optional<RoomListing> listedRoom(online::RoomClient* rooms, const std::string& name) {
    // A status entry with no room has an empty name, so it ends here before it can be compared
    // with the listings. A null client (menu offline) also counts as not listed.
    if (!rooms || name.empty()) return std::nullopt;
    for (const auto& info : rooms->roomList())
        if (info.name == name) return readRoomListing(info);
    return std::nullopt;
}

// The session is asked for only while the menu is online; offline the null result makes listedRoom
// find nothing.
online::RoomClient* roomsOf(MainInterface& menu) {
    return menu.online() ? menu.session().rooms() : nullptr;
}

}  // namespace

HB_DEFINE_COMPONENT(FriendListElement, "FriendListElement") {
    using F = FriendListElement;
    // The row's names, ids, avatar address and status entry are not registered, because
    // SetupElement fills them at run time.
    t.field("icon", &F::icon)
        .field("border", &F::border)
        .field("name", &F::name)
        .field("status", &F::status)
        .field("button", &F::button)
        .field("buttonMessage", &F::buttonMessage)
        .field("online", &F::online)
        .field("offline", &F::offline)
        .field("inGame", &F::inGame)
        .op("Connect", &F::Connect)
        .op("SendPersonalMessage", &F::SendPersonalMessage)
        .op("OpenProfile", &F::OpenProfile)
        .op("DeleteFriend", &F::DeleteFriend);
}

// The full setup, for a row just instantiated. A row that is reused goes through the shorter
// overload, which takes only a new status entry.
void FriendListElement::SetupElement(const room::FriendInfo& entry, const std::string& showName,
                                     const std::string& id, const std::string& url) {
    auto* avatars = world().services().find<AvatarManager>();
    if (icon) icon->picture = avatars ? avatars->emptyAvatar : nullptr;
    if (name) name->text = showName;
    playerName = showName;
    // Two names are kept: playerName is the one people read, while userName is the account's name
    // in the room service and the one messages are addressed to.
    userName = entry.name;
    backendId = id;
    avatarUrl = url;
    // The entry and the avatar address must be stored before the two calls at the end, which read
    // the members and not the parameters.
    info = entry;
    object().setName(entry.name);
    LoadAvatar();
    UpdateInfo();
}

void FriendListElement::SetupElement(const room::FriendInfo& entry) {
    info = entry;
    UpdateInfo();
}

// Gives the translated mode of the friend's room, or an empty string when the lobby's list does
// not hold the room.
std::string FriendListElement::GetGameName() const {
    auto* menu = MainInterface::instance(world());
    if (!menu) return {};
    auto room = listedRoom(roomsOf(*menu), info.room);
    return room ? menu->GetTranslate(room->gameMode) : std::string();
}

// Picks one of three looks from the status entry and the lobby's list. A friend in room "A" reads
// "In-Game : " plus the mode, with the join button, while "A" is listed; if "A" is not listed the
// row reads "Online" and has no join button. Since the list changes on its own, bind calls this
// again on each onRoomList.
void FriendListElement::UpdateInfo() {
    auto* menu = MainInterface::instance(world());
    if (!menu) return;
    // Kept for Connect, whatever look is chosen below; ConnectToFriend looks the room up again
    // before joining.
    serverName = info.room;
    // Text, colours and join button are set in one place so that no state can leave a part of the
    // former one behind.
    auto paint = [&](Color c, const std::string& text, bool joinable) {
        if (status) {
            status->color = c;
            status->text = text;
        }
        if (border) border->color = c;
        if (button) button->setActive(joinable);
    };
    // Offline is tested first, so a room name in the entry of an offline friend has no effect.
    if (!info.online) {
        paint(offline, menu->GetTranslate("Offline"), false);
    } else if (!info.room.empty() && listedRoom(roomsOf(*menu), info.room)) {
        paint(inGame, menu->GetTranslate("In-Game : ") + GetGameName(), true);
    } else {
        paint(online, menu->GetTranslate("Online"), false);
    }
    // A message reaches a friend by the account's user name, whatever the friend is doing.
    if (buttonMessage) buttonMessage->setActive(true);
}

void FriendListElement::LoadAvatar() {
    if (auto* avatars = world().services().find<AvatarManager>()) avatars->LoadAvatar(avatarUrl);
}

// Also run by onEnable. The avatar signal skips hidden rows, so a row hidden when its picture came
// catches up when it is shown.
void FriendListElement::UpdateAvatar() {
    if (icon) icon->picture = cachedAvatar(world(), avatarUrl);
}

// The room may have left the list since the button was drawn; ConnectToFriend then does nothing.
void FriendListElement::Connect() {
    if (auto* menu = menuOf(*this)) {
        menu->PlaySound("Menu Button");
        menu->friends().ConnectToFriend(serverName);
    }
}

void FriendListElement::SendPersonalMessage() {
    if (auto* menu = menuOf(*this)) {
        menu->PlaySound("Menu Button");
        menu->messages().OpenPMPanel(userName, playerName);
    }
}

void FriendListElement::OpenProfile() {
    if (auto* menu = menuOf(*this)) {
        menu->PlaySound("Menu Button");
        menu->profile().LoadFriendProfile(backendId);
    }
}

// Removes nothing yet: it opens the confirmation, and FriendsScreen::DeleteFriend does the work
// with the id passed here.
void FriendListElement::DeleteFriend() {
    if (auto* menu = menuOf(*this)) {
        menu->PlaySound("Menu Button");
        menu->friends().ShowDeleteFriendPopup(playerName, backendId);
    }
}

HB_DEFINE_COMPONENT(RequestListElement, "RequestListElement") {
    using R = RequestListElement;
    t.field("userSentName", &R::userSentName)
        .field("userReceivedName", &R::userReceivedName)
        .field("avatar", &R::avatar)
        .field("receivedPanel", &R::receivedPanel)
        .field("sentPanel", &R::sentPanel)
        .op("Accept", &R::Accept)
        .op("Decline", &R::Decline)
        .op("Delete", &R::Delete)
        .op("OpenProfile", &R::OpenProfile);
}

// One template serves both directions: both name labels get the same text, and received decides
// which of the two panels is seen. It may be called again on a live row, for example when a
// request changes direction.
void RequestListElement::Setup(const std::string& shownName, const std::string& url, const std::string& id,
                               bool received) {
    avatarUrl = url;
    backendId = id;
    if (userSentName) userSentName->text = shownName;
    if (userReceivedName) userReceivedName->text = shownName;
    // AddRequestElement finds an existing row by this object name. Any other name here would make
    // it add a second row for the same player at the next update.
    object().setName(id);
    LoadAvatar();
    UpdateAvatar();
    if (receivedPanel) receivedPanel->setActive(received);
    if (sentPanel) sentPanel->setActive(!received);
}

void RequestListElement::LoadAvatar() {
    if (auto* avatars = world().services().find<AvatarManager>()) avatars->LoadAvatar(avatarUrl);
}

void RequestListElement::UpdateAvatar() {
    if (avatar) avatar->picture = cachedAvatar(world(), avatarUrl);
}

// Nothing is sent unless both the service and the menu are there. The loading panel then stays
// until the service reports a completed load or a request error.
void RequestListElement::Accept() {
    auto* friends = world().services().find<Friends>();
    auto* menu = menuOf(*this);
    if (!friends || !menu) return;
    friends->SendFriendshipResponse(backendId, true);
    menu->friends().StartRequestLoading();
}

// The same answer as Accept with false in place of true, followed by the same wait.
void RequestListElement::Decline() {
    auto* friends = world().services().find<Friends>();
    auto* menu = menuOf(*this);
    if (!friends || !menu) return;
    friends->SendFriendshipResponse(backendId, false);
    menu->friends().StartRequestLoading();
}

// Takes the request away instead of answering it, so it uses another service call than Accept and
// Decline.
void RequestListElement::Delete() {
    auto* friends = world().services().find<Friends>();
    auto* menu = menuOf(*this);
    if (!friends || !menu) return;
    friends->RemoveFriendRequest(backendId);
    menu->friends().StartRequestLoading();
}

void RequestListElement::OpenProfile() {
    if (auto* menu = menuOf(*this)) {
        menu->PlaySound("Menu Button");
        menu->profile().LoadFriendProfile(backendId);
    }
}

void FriendsScreen::fields(RecordBuilder<FriendsScreen>& b) {
    using F = FriendsScreen;
    // Only what is authored is registered; the row lists, counts, found ids and the id awaiting
    // deletion are run-time state. The strings are the keys of the authored data, so an odd
    // spelling such as "recievedRequestsParent" has to stay as it is there.
    b.field("friendListElement", &F::friendListElement)
        .field("friendListRoot", &F::friendListRoot)
        .field("friendsCountText", &F::friendsCountText)
        .field("friendsFilter", &F::friendsFilter)
        .field("friendsListEmptyPanel", &F::friendsListEmptyPanel)
        .field("friendsListEmptyCategory", &F::friendsListEmptyCategory)
        .field("friendDeletePopup", &F::friendDeletePopup)
        .field("friendDeleteText", &F::friendDeleteText)
        .field("onlineFriendsCount", &F::onlineFriendsCount)
        .field("onlineFriendsButton", &F::onlineFriendsButton)
        .field("onlineFriendsButtonEmpty", &F::onlineFriendsButtonEmpty)
        .field("addFriendPanel", &F::addFriendPanel)
        .field("searchFriendPanel", &F::searchFriendPanel)
        .field("loadAddFriendPanel", &F::loadAddFriendPanel)
        .field("profileAddFriendPanel", &F::profileAddFriendPanel)
        .field("userNotFound", &F::userNotFound)
        .field("searchRequestSent", &F::searchRequestSent)
        .field("searchIsFriend", &F::searchIsFriend)
        .field("searchAddButton", &F::searchAddButton)
        .field("searchFriendInput", &F::searchFriendInput)
        .field("profileImageAddFriend", &F::profileImageAddFriend)
        .field("nameAddFriend", &F::nameAddFriend)
        .field("requestListElement", &F::requestListElement)
        .field("recievedRequestsParent", &F::recievedRequestsParent)
        .field("sentRequestsParent", &F::sentRequestsParent)
        .field("friendsList", &F::friendsList)
        .field("requestsList", &F::requestsList)
        .field("friendsHeader", &F::friendsHeader)
        .field("requestsHeader", &F::requestsHeader)
        .field("sentHeader", &F::sentHeader)
        .field("receivedHeader", &F::receivedHeader)
        .field("emptyRequestsPanel", &F::emptyRequestsPanel)
        .field("disabledColor", &F::disabledColor)
        .field("enabledColor", &F::enabledColor)
        .field("requestsCountLabel", &F::requestsCountLabel)
        .field("loadingProfile", &F::loadingProfile);
}

// Has two independent parts: the first runs once, when the menu is first online, and the second
// runs each time a different room client is passed, null included.
void FriendsScreen::bind(online::RoomClient* rooms) {
    if (!bound_ && menu_.online()) {
        bound_ = true;
        if (auto* friends = world().services().find<Friends>()) {
            // The statuses are read through the friends list, so a new friends list means
            // recounting the badge as well as rebuilding the requests. The friend rows are drawn
            // only if their tab is visible.
            subscriptions_.push_back(friends->OnCompleteLoadFriends.subscribe([this] {
                StartLoadOnlineFriends();
                StopRequestLoading();
                // The profile shown may be of a player whose friendship just changed.
                menu_.profile().UpdateFriendshipButton();
                if (shown(friendsList)) DrawFriendsList();
            }));
            // A failed request has to end the loading panel too, or it would stay up with no
            // completed load to close it.
            subscriptions_.push_back(
                friends->OnFriendRequestError.subscribe([this] { StopRequestLoading(); }));
        }
        if (auto* avatars = world().services().find<AvatarManager>())
            subscriptions_.push_back(avatars->OnAvatarLoaded.subscribe([this] {
                // The signal does not say which picture came, so each visible row asks for its own
                // again.
                for (auto& row : friendListElements)
                    if (row && row->activeSelf())
                        if (auto* e = row->get<FriendListElement>()) e->UpdateAvatar();
                for (auto& row : requestListElements)
                    if (row && row->activeSelf())
                        if (auto* e = row->get<RequestListElement>()) e->UpdateAvatar();
                refreshSearchAvatar();
            }));
        // The badge is set at once, so it reads 0 with its empty button until the first statuses
        // arrive.
        StartFriendsCountTimer();
        UpdateFriendsUI();
    }
    // On most frames the client is unchanged and the work ends here.
    if (rooms == rooms_) return;
    // The old client's subscriptions go before the pointer is replaced, so its signals no longer
    // reach this screen.
    roomSubscriptions_.clear();
    rooms_ = rooms;
    if (!rooms_) return;
    // The badge follows each status report, the rows only while their tab is visible;
    // OpenFriendsListButton draws them afresh when it is opened.
    roomSubscriptions_.push_back(rooms_->onFriends.subscribe([this] {
        LoadFriendsStatus();
        if (shown(friendsList)) DrawFriendsList();
    }));
    roomSubscriptions_.push_back(rooms_->onConnected.subscribe([this] { LoadFriends(); }));
    roomSubscriptions_.push_back(rooms_->onRoomList.subscribe([this] {
        // Whether a friend's room can be joined follows the lobby's list.
        if (shown(friendsList))
            for (auto& row : friendListElements)
                if (row && row->activeSelf())
                    if (auto* e = row->get<FriendListElement>()) e->UpdateInfo();
    }));
    // A client that was connected before this subscription will not signal onConnected for that
    // connection, so the first load is started by hand.
    if (rooms_->connected()) LoadFriends();
}

// Cancelling the pending timer first keeps a single chain running, however often this is called.
// The callback arms the next one, giving refreshes at 25, 50, 75 seconds and so on.
void FriendsScreen::StartFriendsCountTimer() {
    if (timer_ >= 0) menu_.cancelTimer(timer_);
    timer_ = menu_.after(kStatusRefreshSeconds, [this] {
        // This timer has fired, so its id is forgotten before the restart, which would otherwise
        // try to cancel it.
        timer_ = -1;
        LoadOnlineFriends();
        StartFriendsCountTimer();
    });
}

// Only asks; the answers come later through onFriends and onRoomList. With no friends there is
// nothing to ask, and without a connection only the messenger is brought up to date.
void FriendsScreen::LoadOnlineFriends() {
    auto* friends = world().services().find<Friends>();
    if (!friends || friends->GetFriendsCount() <= 0) return;
    if (rooms_ && rooms_->connected()) {
        rooms_->findFriends(friends->GetFriendsNames());
        // Whether a friend's room can be joined is read from the lobby's list: keep it fresh too.
        if (!rooms_->inRoom()) rooms_->requestRoomList();
    }
    if (auto* messenger = world().services().find<Messenger>()) messenger->SetupFriends();
}

void FriendsScreen::StartLoadOnlineFriends() {
    auto* friends = world().services().find<Friends>();
    if (friends && friends->GetFriendsCount() != 0) {
        LoadOnlineFriends();
        // Until the new status list comes, the old one is read through the new friends list.
        LoadFriendsStatus();
    } else {
        // With no friends no request goes out and no answer will come, so the badge must be
        // recounted here. After the last friend is deleted it would otherwise keep its old number.
        LoadFriendsStatus();
    }
}

// The result comes through OnCompleteLoadFriends, which bind has subscribed to.
void FriendsScreen::LoadFriends() {
    if (auto* friends = world().services().find<Friends>()) friends->LoadFriends();
}

// Joins the room service's entries with the Friends service by user name. That service's list also
// holds pending requests, hence the status test. The result is built anew at each call, so an
// index into it is good only until either source changes.
std::vector<room::FriendInfo> FriendsScreen::statusList() const {
    std::vector<room::FriendInfo> out;
    auto* friends = world().services().find<Friends>();
    if (!rooms_ || !friends) return out;
    // The room service answers for the names it was last asked about; a friend removed since then
    // is no longer one.
    for (const auto& entry : rooms_->friends())
        if (const auto* f = friends->GetFriend(entry.name);
            f && Friends::StatusOf(*f) == Friends::Status::friend_)
            out.push_back(entry);
    return out;
}

// Despite their names the two vectors hold positions in the list built here, not account ids. If
// entries 0 and 3 are online without a room and entry 4 is in one, they become {0, 3} and {4}, and
// the badge reads 3.
void FriendsScreen::LoadFriendsStatus() {
    onlineFriendsId.clear();
    inGameFriendsId.clear();
    auto list = statusList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].online) continue;
        (list[i].room.empty() ? onlineFriendsId : inGameFriendsId).push_back(static_cast<int>(i));
    }
    UpdateFriendsUI();
}

// Friends in a room count as online too. One of the two badge buttons is visible at a time.
void FriendsScreen::UpdateFriendsUI() {
    size_t n = onlineFriendsId.size() + inGameFriendsId.size();
    setText(onlineFriendsCount, std::to_string(n));
    show(onlineFriendsButton, n > 0);
    show(onlineFriendsButtonEmpty, n == 0);
}

// Rows are hidden and not destroyed, so that InstantiateFriendListElement can find them again by
// backend id. The counter restarts because that method counts up from it.
void FriendsScreen::CleanFriendList() {
    friendsCount = 0;
    for (auto& row : friendListElements) show(row, false);
    show(friendsListEmptyPanel, false);
    if (friendsListEmptyCategory) friendsListEmptyCategory->object().setActive(false);
}

void FriendsScreen::DrawFriendsList() {
    CleanFriendList();
    auto list = statusList();
    // The dropdown's position is used directly as a Filter, so its options must stand in the order
    // of that enum. Without a dropdown all friends are shown.
    int filter = friendsFilter ? friendsFilter->value : kAll;
    if (list.empty()) {
        show(friendsListEmptyPanel, true);
    } else {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            // Splits the friends into three groups that do not overlap: a friend in a room passes
            // kInGame but not kOnline, although the entry says online.
            bool inRoom = e.online && !e.room.empty();
            bool pass = filter == kAll || (filter == kOnline && e.online && !inRoom) ||
                        (filter == kInGame && inRoom) || (filter == kOffline && !e.online);
            if (pass) InstantiateFriendListElement(static_cast<int>(i));
        }
        // The list had entries but none passed the filter. With kAll each entry is counted, so
        // this is not reached and the last choice below stands for kOffline.
        if (friendsCount == 0 && friendsListEmptyCategory) {
            const char* key = filter == kOnline ? "ONLINE" : filter == kInGame ? "IN-GAME" : "OFFLINE";
            friendsListEmptyCategory->text = tr("NO FRIENDS") + "\n" + tr(key);
            friendsListEmptyCategory->object().setActive(true);
            show(friendsListEmptyPanel, false);
        }
    }
    auto* friends = world().services().find<Friends>();
    setText(friendsCountText,
            std::to_string(friendsCount) + " / " + std::to_string(friends ? friends->GetFriendsCount() : 0));
}

// The index refers to statusList, which is rebuilt here; it matches the caller's list because
// neither source changes while DrawFriendsList runs.
void FriendsScreen::InstantiateFriendListElement(int i) {
    auto list = statusList();
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    const room::FriendInfo& entry = list[i];
    auto* friends = world().services().find<Friends>();
    const wire::FriendEntry* f = friends ? friends->GetFriend(entry.name) : nullptr;
    if (!f) return;
    // Counted before a row is looked for, so the label gives the friends that pass the filter even
    // when no row can be made.
    ++friendsCount;
    for (auto& row : friendListElements) {
        if (!row) continue;
        auto* e = row->get<FriendListElement>();
        if (!e || e->backendId != f->backendId) continue;
        row->setActive(true);
        // Each row drawn goes behind its siblings, so the rows end in the order of the status
        // list, whatever order they were made in.
        row->setSiblingIndex(row->parent() ? row->parent()->children().size() : 0);
        // A friend may have changed the shown name since the row was made.
        if (e->name) e->name->text = f->profile.displayName.empty() ? f->displayName : f->profile.displayName;
        // The message panel and the delete question use playerName, so it has to follow the label.
        e->playerName = e->name ? e->name->text : e->playerName;
        e->SetupElement(entry);
        return;
    }
    if (!friendListRoot || friendListElement.empty()) return;
    Object* row = world().instantiate(friendListElement, Vec3(0), Quat(1, 0, 0, 0), friendListRoot.get());
    if (!row) return;
    if (auto* e = row->get<FriendListElement>())
        e->SetupElement(entry, f->profile.displayName.empty() ? f->displayName : f->profile.displayName,
                        f->backendId, f->profile.avatarUrl);
    friendListElements.emplace_back(row);
}

// Always redraws, because signals that came while the tab was hidden left the rows alone.
void FriendsScreen::OpenFriendsListButton() {
    if (friendsHeader) friendsHeader->color = enabledColor;
    if (requestsHeader) requestsHeader->color = disabledColor;
    if (friendsCountText) friendsCountText->color = enabledColor;
    show(friendsList, true);
    show(requestsList, false);
    UpdateRequestsCount();
    DrawFriendsList();
}

// Puts the pop-up back to its first step; the result of an earlier search would otherwise show
// beside the emptied input.
void FriendsScreen::OpenAddFriendPanel() {
    show(addFriendPanel, true);
    show(searchFriendPanel, true);
    for (auto* o :
         {&loadAddFriendPanel, &profileAddFriendPanel, &searchIsFriend, &searchRequestSent, &userNotFound})
        show(*o, false);
    if (searchFriendInput) searchFriendInput->setText({});
}

void FriendsScreen::CloseAddFriendPanel() {
    show(addFriendPanel, false);
}

// Moves the pop-up from the input to the loading panel. UserFound then opens the profile panel,
// while a miss brings the input back with the typed name still in it.
void FriendsScreen::SearchFriendButton() {
    std::string typed = searchFriendInput ? searchFriendInput->text : std::string();
    if (typed.empty()) return;
    show(searchFriendPanel, false);
    show(userNotFound, false);
    show(loadAddFriendPanel, true);
    SearchUser(typed);
}

void FriendsScreen::SearchUser(const std::string& shownName) {
    if (!menu_.online()) return;
    menu_.backend().FindAccountByDisplayName(
        &menu_, shownName, [this](std::optional<wire::AccountInfo> found) {
            // The player's own account is no one to befriend.
            if (found && menu_.backend().GetPlayerId() == found->backendId) found.reset();
            if (found) return UserFound(*found);
            show(searchFriendPanel, true);
            show(loadAddFriendPanel, false);
            show(userNotFound, true);
        });
}

void FriendsScreen::UserFound(const wire::AccountInfo& account) {
    show(loadAddFriendPanel, false);
    show(profileAddFriendPanel, true);
    playerToAddId = account.backendId;
    auto* friends = world().services().find<Friends>();
    bool sent = friends && friends->IsRequestSent(playerToAddId);
    bool isFriend = friends && friends->IsFriend(playerToAddId);
    show(searchRequestSent, sent);
    show(searchIsFriend, isFriend);
    // A request received from this player does not hide the button: pressing it then accepts that
    // request, as SendAddFriendRequest shows.
    show(searchAddButton, !sent && !isFriend);
    setText(nameAddFriend, account.title.displayName);
    LoadSearchUserAvatar(account.title.avatarUrl);
}

void FriendsScreen::LoadSearchUserAvatar(const std::string& url) {
    auto* avatars = world().services().find<AvatarManager>();
    // Stored even when empty, so that a later avatar signal cannot bring back the picture of the
    // player found before.
    searchAvatarUrl_ = url;
    if (profileImageAddFriend) profileImageAddFriend->picture = avatars ? avatars->emptyAvatar : nullptr;
    if (url.empty() || !avatars) return;
    avatars->LoadAvatar(url);
    // Shows a picture the service already holds without waiting for a signal.
    refreshSearchAvatar();
}

void FriendsScreen::refreshSearchAvatar() {
    if (profileImageAddFriend && !searchAvatarUrl_.empty())
        profileImageAddFriend->picture = cachedAvatar(world(), searchAvatarUrl_);
}

void FriendsScreen::OpenAddFriendProfile() {
    show(addFriendPanel, false);
    menu_.profile().LoadFriendProfile(playerToAddId);
}

void FriendsScreen::SendAddFriendRequest() {
    auto* friends = world().services().find<Friends>();
    if (!friends || playerToAddId.empty()) return;
    // Tested again at the press, since the friends list may have been reloaded after UserFound
    // chose the button.
    if (friends->IsFriend(playerToAddId) || friends->IsRequestSent(playerToAddId)) return;
    // Hidden before anything is sent, so a second press cannot repeat the request.
    show(searchAddButton, false);
    // When the other player has already asked, the answer is an acceptance and not a second
    // request. It is not counted in the statistics as a request sent.
    if (friends->IsRequestReceived(playerToAddId)) {
        friends->SendFriendshipResponse(playerToAddId, true);
        show(searchIsFriend, true);
        return;
    }
    show(searchRequestSent, true);
    friends->SendFriendshipRequest(playerToAddId);
    if (auto* s = world().services().find<Statistics>()) s->SendFriendRequestFromLauncher();
}

void FriendsScreen::UpdateRequestsCount() {
    auto* friends = world().services().find<Friends>();
    int n = friends ? friends->GetRequestsCount() : 0;
    // Three requests read "+3"; none leaves the label empty.
    setText(requestsCountLabel, n > 0 ? "+" + std::to_string(n) : std::string());
}

void FriendsScreen::OpenRequestsListButton() {
    if (requestsHeader) requestsHeader->color = enabledColor;
    if (friendsHeader) friendsHeader->color = disabledColor;
    if (friendsCountText) friendsCountText->color = disabledColor;
    show(requestsList, true);
    show(friendsList, false);
    UpdateRequestsList();
}

// Hides everything, then shows again what the service's list calls for, so a request that is gone
// simply stays hidden. A header appears only when its direction has at least one request.
void FriendsScreen::UpdateRequestsList() {
    UpdateRequestsCount();
    show(sentHeader, false);
    show(receivedHeader, false);
    show(emptyRequestsPanel, false);
    // Handles whose row no longer exists are dropped here, before the rows are reused.
    std::erase_if(requestListElements, [](const Handle<Object>& h) { return !h; });
    for (auto& row : requestListElements) show(row, false);
    auto* friends = world().services().find<Friends>();
    if (!friends) return show(emptyRequestsPanel, true);
    bool any = false;
    // Accepted friends are in the same list; they match neither test and are passed over.
    for (const auto& entry : friends->friends) {
        if (friends->IsRequestReceived(entry.backendId)) {
            show(receivedHeader, true);
            AddRequestElement(entry, RequestType::received);
            any = true;
        } else if (friends->IsRequestSent(entry.backendId)) {
            show(sentHeader, true);
            AddRequestElement(entry, RequestType::sent);
            any = true;
        }
    }
    if (!any) show(emptyRequestsPanel, true);
}

void FriendsScreen::AddRequestElement(const wire::FriendEntry& entry, RequestType type) {
    bool received = type == RequestType::received;
    Object* parent = (received ? recievedRequestsParent : sentRequestsParent).get();
    if (!parent) return;
    // The profile's shown name is preferred; the name in the friend entry serves when the profile
    // has none.
    std::string shownName = entry.profile.displayName.empty() ? entry.displayName : entry.profile.displayName;
    for (auto& row : requestListElements) {
        if (!row || row->name() != entry.backendId) continue;
        row->setActive(true);
        // The row may have been made under the other parent, if the request changed direction
        // since.
        row->setParent(parent, false);
        row->setSiblingIndex(parent->children().size());
        // A request that changed direction (asked here, then asked back) shows its present buttons.
        if (auto* e = row->get<RequestListElement>())
            e->Setup(shownName, entry.profile.avatarUrl, entry.backendId, received);
        return;
    }
    if (requestListElement.empty()) return;
    Object* row = world().instantiate(requestListElement, Vec3(0), Quat(1, 0, 0, 0), parent);
    if (!row) return;
    requestListElements.emplace_back(row);
    if (auto* e = row->get<RequestListElement>())
        e->Setup(shownName, entry.profile.avatarUrl, entry.backendId, received);
}

void FriendsScreen::StartRequestLoading() {
    show(loadingProfile, true);
}

// Called for success and error alike, so after a failure too the requests are drawn again from
// what the service holds.
void FriendsScreen::StopRequestLoading() {
    show(loadingProfile, false);
    UpdateRequestsList();
}

void FriendsScreen::ShowDeleteFriendPopup(const std::string& friendName, const std::string& friendId) {
    show(friendDeletePopup, true);
    // The id is what DeleteFriend acts on; the name serves only the question.
    friendToDelete = friendId;
    setText(friendDeleteText, tr("Do you realy want To delete") + " <b>" + friendName + "</b> ?");
}

void FriendsScreen::DeleteFriend() {
    show(friendDeletePopup, false);
    auto* friends = world().services().find<Friends>();
    if (!friends || friendToDelete.empty()) return;
    friends->RemoveFriend(friendToDelete);
    if (auto* s = world().services().find<Statistics>()) s->DeleteFriend();
    // Clearing the id makes another call do nothing until ShowDeleteFriendPopup sets a new one.
    friendToDelete.clear();
    StartRequestLoading();
}

void FriendsScreen::CloseDeleteFriendPopup() {
    show(friendDeletePopup, false);
}

void FriendsScreen::ConnectToFriend(const std::string& roomName) {
    auto room = listedRoom(rooms_, roomName);
    if (!room) return;
    if (auto* s = world().services().find<Statistics>()) s->ConnectedToFriendServer();
    // A mode the menu does not know gives a negative index, and the join ends before the current
    // mode is touched.
    int mode = menu_.modeIndex(room->gameMode);
    if (mode < 0) return;
    // Through the room browser of that mode, which asks for a password where the room has one.
    menu_.currentGameMode = mode;
    RoomBrowser& browser = menu_.roomBrowser();
    // Refreshed before the search, because SelectServer takes a position in AllServers as it
    // stands now. If the room is not in the refreshed list, nothing is joined.
    browser.UpdateList();
    for (size_t i = 0; i < browser.AllServers.size(); ++i)
        if (browser.AllServers[i].name == roomName) {
            browser.SelectServer(static_cast<int>(i));
            browser.ConnectToServer();
            return;
        }
}

}  // namespace hb
