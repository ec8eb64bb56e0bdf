// The in-match menu's list of the room's players (then its spectators): a row each with the display
// name, kills, deaths, points and ping, the room's master marked, and buttons to mute a player's
// voice here or to ask them for friendship. A request travels through the room to the player it is
// for, who accepts or refuses it in a panel; both sides record it with the backend's friend lists.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class Object;
class RoomMultiplayerMenu;
class Text;

// One row. Its icons are glyph names of the icon font.
class UIPlayerListElement final : public Component {
    HB_COMPONENT(UIPlayerListElement)
  public:
    enum class FriendState { availableToAdd = 0, nowIsFriend = 1, requestSent = 2 };
    static constexpr float kRefreshSeconds = 4;

    Handle<Text> playerName, playerCreatorName, kills, deaths, points, ping;
    Handle<Object> masterClientObj;
    Handle<Object> friendButton, muteButton;
    Handle<Text> friendButtonIcon, muteImage;
    std::string addFriend = "person_add", removeFriend = "people", requestSent = "timer", me = "person";
    std::vector<Color> friendshipColor;  // by FriendState
    std::vector<std::string> muteSprite{"mic", "mic_off"};
    std::vector<Color> muteColor;  // audible, muted

    FriendState friendState = FriendState::availableToAdd;
    int mPlayer = 0;   // the actor shown
    bool mute = true;  // the shown player's voice is audible

    void SetPlayerData(int player);
    void UpdateData() { SetPlayerData(mPlayer); }
    void OnPressFriendButton();
    void MutePlayer();

  private:
    void showMute();
    void setIcon(const std::string& icon);
    RoomMultiplayerMenu* menu() const;
    int refresh_ = 0;  // the one pending refresh, for the player shown now
};

// A list on its own, by side: the first team, the second team and the spectators under their
// headers, with the room's name, round and player count. Rows and headers are authored; it is
// rebuilt whenever it is shown.
class UIPlayerList final : public Component {
    HB_COMPONENT(UIPlayerList)
  public:
    static constexpr const char* kFirstTeam = "FirstTeam";
    static constexpr const char* kSecondTeam = "SecondTeam";

    Handle<Text> roomName, round, players;
    std::vector<Handle<Object>> elements;     // rows, each with a UIPlayerListElement
    std::vector<Handle<Object>> teamHeaders;  // 0 spectators, 1 first team, 2 second team
    float elementHeight = 90;                 // canvas units a slot
    std::vector<int> firstTeam, secondTeam, spectators;

    void onEnable() override;
    void Rebuild();

  private:
    void place(Object& o, int slot);
};

class PlayerList {
  public:
    explicit PlayerList(RoomMultiplayerMenu& menu) : menu_(menu) {}

    static constexpr int kPage = 1;
    static constexpr float kAnswerDelay = 3;  // seconds between the backend's answer and the room's

    // Authored in the scene.
    std::string playersListElement;  // template of a row, with a UIPlayerListElement
    Handle<Object> playersListRoot, spectatorHeader;
    Handle<Object> friendshipRequestPanel;
    Handle<Text> friendRequestCount, friendRequestNameInfo;
    static void fields(RecordBuilder<PlayerList>& b);

    std::vector<int> AllPlayers, Spectators;
    std::vector<Handle<UIPlayerListElement>> playersList;
    std::vector<std::string> sentFriendshipRequestList;  // account user names
    std::vector<std::string> receivedFriendshipRequestNameList, receivedFriendshipRequestIdsList;
    std::string nowRequestFriendshipName, nowRequestFriendshipId;

    void ActivePlayersListPanel();
    void DrawPlayersList();
    void SendFriendshipRequest(const std::string& senderName, const std::string& receiverName,
                               const std::string& senderId);
    void SendAnswerFriendshipRequest(bool answer);
    void CloseFriendshipPopup();

    // Received on the controller's view: who sent a request or an answer is the room service's
    // sender of the call, not what its arguments claim.
    void NetSendFriendshipRequest(const std::string& senderName, const std::string& senderId,
                                  const std::string& receiverName, const CallInfo& info);
    void NetFriendshipRequestAnswer(const std::string& senderName, const std::string& senderId,
                                    const std::string& receiverId, const std::string& receiverName,
                                    bool answer, const CallInfo& info);

    // Mutes follow the player, whichever row shows them.
    bool audible(int player) const { return !muted_.contains(player); }
    void setAudible(int player, bool audible);
    // This client's own backend id; empty without an account.
    std::string ownId() const;

  private:
    void fill(size_t index, int player);
    void showRequest();
    RoomMultiplayerMenu& menu_;
    std::set<int> muted_;
    std::set<std::string> answering_;  // requests whose answer is on its way
};

}  // namespace hb
