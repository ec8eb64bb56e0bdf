// The room browser of the chosen mode: the rooms of the lobby that play it, each row with its name,
// map, sub-mode, round length, language, players and a lock when it needs a password; the selected
// room's details; joining it (asking for the password first when it has one). Once this client is in
// a room, created or joined, the room's messages wait while the room's map loads. Joining, creating
// and the connection each fail into the error panel, and a lost connection is made again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/room_listing.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

namespace online {
class RoomClient;
}

// One row of the room list.
class SelectListRoomElement : public Component {
    HB_COMPONENT(SelectListRoomElement)
  public:
    Handle<Text> roomName, mapName, playersCount, gameSubMode, gameDuration, language;
    Handle<UiImage> background;
    Handle<Object> locked;
    int roomId = -1;
    void AddRoomInfo(const RoomListing& room, int id, const std::string& flag);
};

class RoomBrowser : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> serverListPanel, serverRoot, serverListEmpty, serverListInfo, serverListInfoEmpty;
    std::string serverListElement;  // the template of a row
    Handle<Text> serverName, serverMap, serverPlayers, serverMode, serverDuration, serverLanguage, allServers;
    Handle<Text> serverMapPreview;
    Handle<UiImage> serverMapPreviewBackground, createServerButtonImage;
    // JOIN, which has nothing to join while the list is empty.
    Handle<Button> joinServerButton;
    Handle<Object> serverPasswordPanel, serverPasswordError;
    Handle<InputField> serverPasswordInput;
    Handle<Object> errorPanel;
    Handle<Text> errorInfo, errorSubInfo;
    Handle<CanvasGroup> createServerInfoPanel;
    Handle<Text> createServerInfoText;
    Color greenColor{0.2f, 0.75f, 0.4f, 1}, whiteColor{0.22f, 0.25f, 0.34f, 1};
    Color selectedRowColor{0.18f, 0.56f, 1, 1}, rowColor{0.22f, 0.25f, 0.34f, 1};
    static void fields(RecordBuilder<RoomBrowser>& b);

    static constexpr float kInfoFadeSeconds = 0.35f;
    static constexpr float kLoadDelaySeconds = 1;
    static constexpr float kReconnectSeconds = 3;

    std::vector<RoomListing> AllServers;
    int currentSelectedServer = -1;

    // Follows the session's room client; called each frame, cheap when it has not changed.
    void bind(online::RoomClient* rooms);
    void UpdateList();
    void UpdateServerListButton();
    void ResetServerSelect();
    void SelectServer(int serverId);
    void ConnectToServer();
    void CheckServerPassword();
    void CloseServerPasswordPanel();
    void ActiveCreateServerInfo(const std::string& text);
    void HideCreateServerInfo();
    void ShowError(const std::string& info, const std::string& subInfo);
    void CloseErrorPanel();
    // Joins a room by name, with the key of its password (empty for an open room).
    void joinRoom(const std::string& name, const std::string& key);
    // What the room list says about a room of that name; null when it is not listed.
    const RoomListing* listed(const std::string& name) const;

  private:
    void rebuildRows();
    void joinedRoom();
    void joinFailed(bool creating);
    void disconnected();
    online::RoomClient* rooms_ = nullptr;
    std::vector<Subscription> subscriptions_;
    std::vector<Handle<Object>> rows_;
    bool pendingCreate_ = false;
    int reconnectTimer_ = -1;

    friend class RoomCreation;
};

}  // namespace hb
