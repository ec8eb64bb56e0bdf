/*
 * Keeps the player's chat connection and turns what it delivers into saved dialogs. Setup stores
 * the account and calls Connect, which builds a chat client when there is none or when the session
 * or user name has changed. The client's callbacks lead back here: a new connection loads the
 * dialogs, and an incoming message is decoded, filed under its channel and then announced. The
 * client is driven from earlyFrame, which also carries out a delayed reconnect. The flag wanted_
 * tells a lost connection from a deliberate disconnect.
 */
#include "game/services/messenger.h"

#include "engine/device/date_text.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/foundation/save_manager.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "online/backend/backend_client.h"
#include "online/chat/chat_client.h"

namespace hb {

namespace {
// Indexed by the status number, so the order must match UserStatus: 0 online, 1 offline, 2 inGame.
constexpr const char* kStatusNames[] = {"online", "offline", "inGame"};
}  // namespace

// Hands the application's pause and quit to the messenger, which is not a component itself.
class MessengerRelay final : public Component {
    HB_COMPONENT(MessengerRelay)
  public:
    // Not owned. The messenger's destructor sets it to null, and both handlers check for that.
    Messenger* messenger = nullptr;
    void onApplicationPause(bool paused) override {
        if (messenger) messenger->OnApplicationPause(paused);
    }
    void onApplicationQuit() override {
        if (messenger) messenger->OnApplicationQuit();
    }
};
HB_DEFINE_COMPONENT(MessengerRelay, "MessengerRelay") {}

// The relay sits on an object kept across scenes, so a scene change does not cut the messenger off
// from pause and quit. Nothing connects here; that waits for Setup or Connect.
Messenger::Messenger(World& world, SaveManager& save, Backend& backend, Friends& friends, RandomBytes& random,
                     ChatLink link, UtcOffset utcOffset)
    : world_(world),
      save_(save),
      backend_(backend),
      friends_(friends),
      random_(random),
      link_(std::move(link)),
      context_{save, world.clock(), world.log(), std::move(utcOffset)} {
    Object& o = world.createObject("Messenger");
    world.keepAcrossScenes(o);
    o.add<MessengerRelay>().messenger = this;
    relay_ = &o;
    world.addSystem(*this);
}

// The relay's pointer is cleared before its object is destroyed, so a late pause or quit finds no
// messenger. The subscriptions capture this and the client was built on a reference to the host,
// hence the order: subscriptions, client, host.
Messenger::~Messenger() {
    world_.removeSystem(*this);
    if (Object* o = relay_.get()) {
        o->get<MessengerRelay>()->messenger = nullptr;
        world_.destroy(*o);
    }
    chatSubscriptions_.clear();
    chatClient_.reset();
    host_.reset();
}

std::string Messenger::ownName() const {
    if (!userName_.empty()) return userName_;
    return backend_.GetUserName().value_or(std::string());
}

void Messenger::Setup(const std::string& newAppId, const std::string& newUserName) {
    appId_ = newAppId;
    userName_ = newUserName;
    setUp_ = true;
    Connect();
}

// Can be called again at any time: the client is kept while ticket and user name are unchanged.
// Without a host factory it warns and leaves wanted_ as it was.
void Messenger::Connect() {
    if (!link_.makeHost) return world_.log().warning("the chat service is not configured");
    wanted_ = true;
    std::string ticket = backend_.client().session();
    // One client for the run; a new session or account needs a new one, since both go in the hello.
    if (!chatClient_ || ticket != ticket_ || chatClient_->userName() != userName_) {
        // The subscriptions go first, so that the old client's disconnect does not schedule a
        // retry. The client goes before host_ is replaced, because it was built on that host.
        chatSubscriptions_.clear();
        if (chatClient_) chatClient_->disconnect();
        chatClient_.reset();
        host_ = link_.makeHost();
        ticket_ = ticket;
        online::ChatClientConfig config;
        config.address = link_.address;
        config.appId = appId_;
        config.version = kClientVersion;
        config.userId = userName_;
        config.ticket = ticket;
        config.serverKey = link_.serverKey;
        chatClient_ =
            std::make_unique<online::ChatClient>(*host_, world_.clock(), random_, world_.log(), config);
        chatSubscriptions_.push_back(chatClient_->onConnected.subscribe([this] { onConnected(); }));
        // A connection lost (or never made) while the player wants one is tried again a little later.
        chatSubscriptions_.push_back(chatClient_->onDisconnected.subscribe([this](const std::string&) {
            // A loss at 100 s sets the retry for 105 s. After Disconect wanted_ is false and no
            // retry is set.
            if (wanted_) retryAt_ = world_.clock().now() + kRetrySeconds;
        }));
        chatSubscriptions_.push_back(chatClient_->onPrivateMessage.subscribe(
            [this](const std::string& sender, const std::string& text, const std::string& channel) {
                onPrivateMessage(sender, text, channel);
            }));
        chatSubscriptions_.push_back(chatClient_->onStatusUpdate.subscribe(
            [this](const std::string& user, int status, const std::string& message) {
                onStatusUpdate(user, status, message);
            }));
    }
    // A connection already made or under way is left alone.
    if (chatClient_->connection() == online::ChatConnection::Offline) chatClient_->connect();
}

// wanted_ is cleared before the client disconnects, since the onDisconnected handler reads it. The
// offline status is set while there is still a connection to report it on.
void Messenger::Disconect() {
    wanted_ = false;
    retryAt_ = -1;
    if (!chatClient_) return;
    chatClient_->setStatus(static_cast<uint8_t>(UserStatus::offline));
    chatClient_->disconnect();
}

void Messenger::OnApplicationPause(bool paused) {
    if (paused)
        Disconect();
    else if (setUp_)
        Connect();
}

void Messenger::earlyFrame(float) {
    if (chatClient_) chatClient_->service();
    if (retryAt_ >= 0 && world_.clock().now() >= retryAt_) {
        // Cleared before Connect, so that a new failure can set the next retry time.
        retryAt_ = -1;
        if (wanted_ && setUp_) Connect();
    }
}

// Runs on reconnects too, and LoadDialogs may rebuild the list, so a Dialog reference must not be
// held across a reconnect.
void Messenger::onConnected() {
    retryAt_ = -1;
    LoadDialogs();
    chatClient_->setStatus(static_cast<uint8_t>(UserStatus::online));
}

void Messenger::SetupFriends() {
    if (chatClient_) chatClient_->setFriends(friends_.GetFriendsNames());
}

void Messenger::onStatusUpdate(const std::string& user, int status, const std::string&) {
    // A number outside the table is logged as digits: 2 gives "inGame", 7 gives "7".
    std::string name = status >= 0 && status <= 2 ? kStatusNames[status] : std::to_string(status);
    world_.log().error("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!{} new status : {} ", user, name);
}

void Messenger::SendPrivateMessage(const std::string& userName, const std::string& textToSent,
                                   Message::Type type) {
    SendPrivateMessage(userName, textToSent, static_cast<int>(type));
}

void Messenger::SendPrivateMessage(const std::string& userName, const std::string& textToSent, int type) {
    if (userName.empty() || textToSent.empty() || !chatClient_) return;
    Message message;
    if (type == static_cast<int>(Message::Type::sticker))
        message.text = stickerPrefix + textToSent;
    else if (type == static_cast<int>(Message::Type::message))
        message.text = messagePrefix + textToSent;
    else
        message.text = textToSent;
    message.time = isoDate(world_.clock().unixSeconds());
    // There is no queue here: a message the client refuses is dropped with a warning.
    if (!chatClient_->sendPrivateMessage(userName, message.ToJson()))
        world_.log().warning("a message to {} was not sent", userName);
}

void Messenger::onPrivateMessage(const std::string& sender, const std::string& text,
                                 const std::string& channel) {
    // The text is the players' own: only who sent it goes to the log.
    world_.log().info("{} send a message", sender);
    auto message = Message::FromJson(text);
    if (!message) return world_.log().warning("a message from {} is not a message record; ignored", sender);
    // The name the service reports replaces any sender written in the record itself.
    message->sender = sender;
    // Filed before the signal, so listeners already find the message in its dialog.
    AddDialogMessage(*message, channel);
    OnGetPrivateMessage.raise(*message, channel);
}

void Messenger::AddDialogMessage(const Message& message, const std::string& dialogName) {
    GetDialog(dialogName).AddMessage(message);
}

std::string Messenger::avatarOf(const std::string& dialogName) const {
    return friends_.GetFriendAvatartURL(Dialog::MemberNameOf(dialogName)).value_or(std::string());
}

// Matches the full dialog name, not the member's. The reference stays valid while the list grows,
// since the dialogs are held by pointer, but not after DeleteDialog or a LoadDialogs that rebuilds
// the list.
Dialog& Messenger::GetDialog(const std::string& name) {
    for (auto& d : dialogs)
        if (d->GetName() == name) return *d;
    auto dialog = std::make_unique<Dialog>(context_);
    dialog->Setup(name, avatarOf(name));
    Dialog& ref = *dialog;
    dialogs.push_back(std::move(dialog));
    SaveDialogs();
    OnNewDialogCreated.raise(ref);
    return ref;
}

// The name is the player's own, a colon and the other's: "anna" opening one with "bob" gets
// "anna:bob". It does not look for an existing dialog; IsDialogExist tells.
Dialog& Messenger::CreateDialog(const std::string& userName) {
    std::string name = ownName() + ":" + userName;
    auto dialog = std::make_unique<Dialog>(context_);
    dialog->Setup(name, avatarOf(name));
    Dialog& ref = *dialog;
    dialogs.push_back(std::move(dialog));
    SaveDialogs();
    return ref;
}

std::string Messenger::GetDialogMemberName(const std::string& dialogName) {
    std::string member = Dialog::MemberNameOf(dialogName);
    world_.log().info("{}", member);
    return member;
}

bool Messenger::IsDialogExist(const std::string& userName) const {
    for (const auto& d : dialogs)
        if (d->GetMemberName() == userName) return true;
    return false;
}

// The index of the first dialog with that member. Without a match it is the last index, which is
// -1 for an empty list.
int Messenger::GetDialogId(const std::string& name) const {
    for (size_t i = 0; i < dialogs.size(); ++i)
        if (dialogs[i]->GetMemberName() == name) return static_cast<int>(i);
    return static_cast<int>(dialogs.size()) - 1;
}

// The erase destroys the dialog, so the caller's reference is dead afterwards; OnRemoveDialog has
// to run before it.
void Messenger::DeleteDialog(Dialog& dialog) {
    dialog.OnRemoveDialog();
    std::erase_if(dialogs, [&](const std::unique_ptr<Dialog>& d) { return d.get() == &dialog; });
    SaveDialogs();
}

// Saves the names alone, each followed by the divider, as in "anna:bob|anna:eve|". A name must
// therefore not contain the divider.
void Messenger::SaveDialogs() {
    dialogKeys.clear();
    for (const auto& d : dialogs) dialogKeys += d->GetName() + dialogKeyDivider;
    save_.SaveString(dialogSaveKey, dialogKeys, true);
}

// With nothing saved, the dialogs in memory stay as they are; OnDialogsLoaded is raised either
// way.
void Messenger::LoadDialogs() {
    if (save_.isSaved(dialogSaveKey, true)) {
        dialogs.clear();
        dialogKeys = save_.GetString(dialogSaveKey, true);
        size_t start = 0;
        while (start <= dialogKeys.size()) {
            size_t end = dialogKeys.find(dialogKeyDivider, start);
            // The last name may lack a divider. With "a:b|a:c|" the names end at 3 and 7, then
            // start is 8, the text's size, and the final pass yields an empty name that is
            // skipped.
            if (end == std::string::npos) end = dialogKeys.size();
            std::string name = dialogKeys.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            bool seen = false;
            for (const auto& d : dialogs) seen |= d->GetName() == name;
            if (seen) continue;
            auto dialog = std::make_unique<Dialog>(context_);
            dialog->SetName(name);
            dialog->LoadDialog();
            dialogs.push_back(std::move(dialog));
        }
    }
    OnDialogsLoaded.raise();
}

}  // namespace hb
