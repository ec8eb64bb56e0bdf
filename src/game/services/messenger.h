// Private messages between players over the chat service, and the list of the local player's
// dialogs. It connects as the account user name with the backend session's ticket, reports the
// player's presence, registers the friends whose presence it wants, sends a message as a small
// JSON record and files every private message the service delivers (the player's own, echoed back,
// included) into the dialog of its channel. One per client, a service and a system of its World:
// the chat client is serviced at the start of every frame, and everything is raised from there.
// Pausing the application disconnects (offline first); resuming connects again. A connection
// lost otherwise, to a network drop say, is tried again every few seconds until it is back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"
#include "game/services/dialog.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"

namespace hb {

class Backend;
class Friends;
class RandomBytes;
namespace online {
class ChatClient;
}

// Where the chat service is: a transport host for each new client, the address and the service's key.
struct ChatLink {
    std::function<std::unique_ptr<room::Host>()> makeHost;
    std::string address;
    std::optional<room::Key> serverKey;
};

class Messenger final : public System {
  public:
    enum class UserStatus { online, offline, inGame };
    static constexpr const char* dialogSaveKey = "dialogs3";
    static constexpr char dialogKeyDivider = '|';
    static constexpr char messagePrefix = Message::kMessagePrefix;
    static constexpr char stickerPrefix = Message::kStickerPrefix;
    static constexpr const char* kClientVersion = "1.0";
    static constexpr double kRetrySeconds = 5;  // after a lost connection, before trying again

    Messenger(World& world, SaveManager& save, Backend& backend, Friends& friends, RandomBytes& random,
              ChatLink link, UtcOffset utcOffset = systemUtcOffset);
    ~Messenger() override;
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    // Where the chat service is, once the server has said; the next Connect uses it.
    void SetChatLink(ChatLink link) { link_ = std::move(link); }
    void Setup(const std::string& newAppId, const std::string& newUserName);
    void Connect();
    void Disconect();
    void SetupFriends();
    // Nothing for an empty target or text. The message is filed when the service's copy comes back.
    void SendPrivateMessage(const std::string& userName, const std::string& textToSent, Message::Type type);
    // The same with a type number: 0 a message, 1 a sticker, any other no prefix.
    void SendPrivateMessage(const std::string& userName, const std::string& textToSent, int type);

    void AddDialogMessage(const Message& message, const std::string& dialogName);
    // The dialog of that name, made (with OnNewDialogCreated) when there is none.
    Dialog& GetDialog(const std::string& name);
    // A dialog for a conversation the player opens; no event.
    Dialog& CreateDialog(const std::string& userName);
    std::string GetDialogMemberName(const std::string& dialogName);
    bool IsDialogExist(const std::string& userName) const;
    int GetDialogId(const std::string& name) const;
    void DeleteDialog(Dialog& dialog);
    void ClearDialog(Dialog& dialog) { dialog.ClearHistory(); }
    void MoveUpDialog(Dialog&) {}
    void SaveDialogs();
    void LoadDialogs();

    // Application life cycle, from the relay on the messenger's object.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit() { Disconect(); }

    void earlyFrame(float dt) override;

    online::ChatClient* chatClient() const { return chatClient_.get(); }
    DialogContext& dialogContext() { return context_; }
    const std::string& appId() const { return appId_; }
    const std::string& userName() const { return userName_; }

    // A private message was filed: the message and its channel.
    Signal<const Message&, const std::string&> OnGetPrivateMessage;
    // Messages of a public channel: channel, senders, messages. The messenger joins none.
    Signal<const std::string&, const std::vector<std::string>&, const std::vector<std::string>&> OnGetMessage;
    Signal<> OnDialogsLoaded;
    Signal<Dialog&> OnNewDialogCreated;

    std::vector<std::unique_ptr<Dialog>> dialogs;
    std::string dialogKeys;

  private:
    void onConnected();
    void onPrivateMessage(const std::string& sender, const std::string& text, const std::string& channel);
    void onStatusUpdate(const std::string& user, int status, const std::string& message);
    std::string ownName() const;
    std::string avatarOf(const std::string& dialogName) const;

    World& world_;
    SaveManager& save_;
    Backend& backend_;
    Friends& friends_;
    RandomBytes& random_;
    ChatLink link_;
    DialogContext context_;
    std::string appId_, userName_, ticket_;
    bool setUp_ = false;
    bool wanted_ = false;  // connected, as far as the player is concerned: not paused, not quit
    double retryAt_ = -1;  // when to connect again after a loss; none while negative
    std::unique_ptr<room::Host> host_;
    std::unique_ptr<online::ChatClient> chatClient_;
    std::vector<Subscription> chatSubscriptions_;
    Handle<Object> relay_;
};

}  // namespace hb
