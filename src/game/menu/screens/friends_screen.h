// Friends and friendship requests: the friends with their online and in-room status as the room
// service reports it (filtered by a choice), the requests in both directions, the search for a
// player by shown name, asking, accepting, declining, cancelling and deleting, joining a friend's
// room, and the badge of friends online on the left bar, refreshed every 25 seconds. Rows are made
// once and reused; a row is known by its player's backend id, which a rename does not change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/menu/screens/menu_part.h"
#include "protocol/backend/backend_wire.h"
#include "protocol/room/messages.h"

namespace hb {

namespace online {
class RoomClient;
}

// One friend of the list.
class FriendListElement : public Component {
    HB_COMPONENT(FriendListElement)
  public:
    Handle<UiImage> icon, border;
    Handle<Text> name, status;
    Handle<Object> button, buttonMessage;
    Color online{0.3f, 0.8f, 0.45f, 1}, offline{0.55f, 0.58f, 0.66f, 1}, inGame{1, 0.72f, 0.2f, 1};
    std::string serverName, playerName, userName, backendId, avatarUrl;
    room::FriendInfo info;

    void SetupElement(const room::FriendInfo& entry, const std::string& showName, const std::string& id,
                      const std::string& url);
    void SetupElement(const room::FriendInfo& entry);
    void UpdateInfo();
    std::string GetGameName() const;
    void LoadAvatar();
    void UpdateAvatar();
    void onEnable() override { UpdateAvatar(); }

    void Connect();
    void SendPersonalMessage();
    void OpenProfile();
    void DeleteFriend();
};

// One friendship request, received or sent.
class RequestListElement : public Component {
    HB_COMPONENT(RequestListElement)
  public:
    Handle<Text> userSentName, userReceivedName;
    Handle<UiImage> avatar;
    Handle<Object> receivedPanel, sentPanel;
    std::string avatarUrl, backendId;

    void Setup(const std::string& shownName, const std::string& url, const std::string& id, bool received);
    void LoadAvatar();
    void UpdateAvatar();
    void onEnable() override { UpdateAvatar(); }

    void Accept();
    void Decline();
    void Delete();
    void OpenProfile();
};

class FriendsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    enum class RequestType { received = 0, sent = 1 };
    enum Filter { kAll = 0, kOnline = 1, kInGame = 2, kOffline = 3 };

    // The friends tab.
    std::string friendListElement;  // the template of a friend row
    Handle<Object> friendListRoot;
    Handle<Text> friendsCountText;
    Handle<Dropdown> friendsFilter;
    Handle<Object> friendsListEmptyPanel;
    Handle<Text> friendsListEmptyCategory;
    Handle<Object> friendDeletePopup;
    Handle<Text> friendDeleteText;
    // The badge on the left bar.
    Handle<Text> onlineFriendsCount;
    Handle<Object> onlineFriendsButton, onlineFriendsButtonEmpty;
    // The add-friend pop-up.
    Handle<Object> addFriendPanel, searchFriendPanel, loadAddFriendPanel, profileAddFriendPanel;
    Handle<Object> userNotFound, searchRequestSent, searchIsFriend, searchAddButton;
    Handle<InputField> searchFriendInput;
    Handle<UiImage> profileImageAddFriend;
    Handle<Text> nameAddFriend;
    // The requests tab.
    std::string requestListElement;  // the template of a request row
    Handle<Object> recievedRequestsParent, sentRequestsParent;
    Handle<Object> friendsList, requestsList;
    Handle<Text> friendsHeader, requestsHeader;
    Handle<Object> sentHeader, receivedHeader, emptyRequestsPanel;
    Color disabledColor{0.55f, 0.58f, 0.66f, 1};
    Color enabledColor{1, 1, 1, 1};
    Handle<Text> requestsCountLabel;
    Handle<Object> loadingProfile;
    static void fields(RecordBuilder<FriendsScreen>& b);

    static constexpr float kStatusRefreshSeconds = 25;

    std::vector<Handle<Object>> friendListElements;
    std::vector<Handle<Object>> requestListElements;
    int friendsCount = 0;
    std::vector<int> onlineFriendsId, inGameFriendsId;
    std::string playerToAddId;
    std::string friendToDelete;

    // Follows the session's room client and the friends list; called each frame, cheap when bound.
    void bind(online::RoomClient* rooms);

    void StartFriendsCountTimer();
    void LoadOnlineFriends();
    void StartLoadOnlineFriends();
    void LoadFriends();
    void UpdateFriendsList() { LoadFriends(); }
    void LoadFriendsStatus();
    void UpdateFriendsUI();
    void DrawFriendsList();
    void InstantiateFriendListElement(int i);
    void CleanFriendList();

    void OpenFriendsListButton();
    void OpenAddFriendPanel();
    void CloseAddFriendPanel();
    void SearchFriendButton();
    void SearchUser(const std::string& shownName);
    void UserFound(const wire::AccountInfo& account);
    void LoadSearchUserAvatar(const std::string& url);
    void OpenAddFriendProfile();
    void SendAddFriendRequest();

    void UpdateRequestsCount();
    void OpenRequestsListButton();
    void UpdateRequestsList();
    void AddRequestElement(const wire::FriendEntry& entry, RequestType type);
    void StartRequestLoading();
    void StopRequestLoading();

    void ShowDeleteFriendPopup(const std::string& friendName, const std::string& friendId);
    void DeleteFriend();
    void CloseDeleteFriendPopup();
    void ConnectToFriend(const std::string& roomName);

    // The status entries of the accepted friends, in the order the room service sent them.
    std::vector<room::FriendInfo> statusList() const;

  private:
    void refreshSearchAvatar();
    online::RoomClient* rooms_ = nullptr;
    std::vector<Subscription> roomSubscriptions_, subscriptions_;
    std::string searchAvatarUrl_;
    bool bound_ = false;
    int timer_ = -1;
};

}  // namespace hb
