/*
 * Takes the player from finding the servers to being online with rooms, voice and chat. Two
 * answers are needed, the services' location and the backend's login, and they may come in either
 * order: located and loggedIn each check for the other's result, and the later one calls goOnline.
 * That builds the room client, its RoomNetwork and the voice chat afresh, then sets up the
 * messenger. When the room server reports an unknown session, renewSession logs in again with the
 * kept password and goes through goOnline once more. Asynchronous answers hold a weak pointer to
 * alive_, so those arriving after the session is gone are ignored.
 */
#include "game/session/online_session.h"

#include "engine/audio/audio_device.h"
#include "engine/core/data.h"
#include "engine/core/random.h"
#include "engine/device/picture_downloader.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/statistics.h"
#include "game/match/network/room_network.h"
#include "game/services/ads_manager.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "game/services/iap.h"
#include "game/services/messenger.h"
#include "online/adverts/advert_client.h"
#include "online/adverts/house_advert_catalogue.h"
#include "online/backend/backend_client.h"
#include "online/rooms/room_client.h"
#include "online/store/store_client.h"
#include "online/voice/voice_chat.h"

namespace hb {

const char* sessionStateName(SessionState state) {
    switch (state) {
        case SessionState::Locating:
            return "Locating";
        case SessionState::Unreachable:
            return "Unreachable";
        case SessionState::LoggedOut:
            return "LoggedOut";
        case SessionState::LoggingIn:
            return "LoggingIn";
        case SessionState::Online:
            return "Online";
    }
    return "?";
}

// Nothing separates the two parts: build 12 with client version "1.0" gives "v121.0".
std::string OnlineSession::versionString(int buildNumber, const std::string& clientVersion) {
    return "v" + std::to_string(buildNumber) + clientVersion;
}

// The world must already hold the BackendClient service, and it has to outlive the session, which
// keeps a reference to it.
OnlineSession::OnlineSession(World& world, std::unique_ptr<ServerLink> link, SessionOptions options)
    : world_(world),
      link_(std::move(link)),
      options_(std::move(options)),
      backend_(world.service<online::BackendClient>()) {
    if (options_.version.empty()) options_.version = versionString(kBuildNumber, kClientVersion);
    world_.addSystem(*this);
}

// The voice chat goes first, because it was built on a reference to the room client.
OnlineSession::~OnlineSession() {
    world_.removeSystem(*this);
    dropVoice();
    if (rooms_) rooms_->disconnect();
}

// The world's system list and services refer to the voice chat without owning it, so both entries
// are removed before it is destroyed.
void OnlineSession::dropVoice() {
    if (!voice_) return;
    world_.removeSystem(*voice_);
    world_.services().remove<online::VoiceChat>();
    voice_.reset();
}

// The new state is stored before the signal, so listeners that read it see the new value. Setting
// the current state again raises nothing.
void OnlineSession::setState(SessionState state) {
    if (state == state_) return;
    state_ = state;
    StateChanged.raise(state);
}

// Does nothing while a request is under way or once a location is known. After a failure neither
// holds, so it can be called again.
void OnlineSession::Locate() {
    if (locating_ || location_) return;
    locating_ = true;
    setState(SessionState::Locating);
    world_.log().info("online: looking for the services of {}", link_->describe());
    std::weak_ptr<int> alive = alive_;
    // The answer may come on another thread; it is handled at the start of a frame.
    link_->locate([this, alive](std::optional<ServiceLocation> where, std::string error) {
        if (alive.expired()) return;
        world_.post([this, alive, where = std::move(where), error = std::move(error)] {
            // Checked a second time, since the session may be destroyed between the posting and
            // the frame that runs this.
            if (!alive.expired()) located(where, error);
        });
    });
}

void OnlineSession::located(std::optional<ServiceLocation> where, const std::string& error) {
    locating_ = false;
    if (!where) {
        problem_ = error;
        world_.log().warning("online: {} cannot be reached: {}", link_->describe(), error);
        setState(SessionState::Unreachable);
        return;
    }
    location_ = std::move(where);
    problem_.clear();
    world_.log().info("online: rooms at {}, chat at {}", location_->roomAddress, location_->chatAddress);
    // The chat's address comes from the server's answer.
    world_.service<Messenger>().SetChatLink(
        {[this] { return link_->makeHost(); }, location_->chatAddress, location_->chatKey});
    if (state_ == SessionState::LoggingIn) return;  // the login's answer goes on from here
    // userName_ is set by a successful login, so this is the case where the login was answered
    // before the location.
    if (backend_.loggedIn() && !userName_.empty())
        goOnline();
    else
        setState(SessionState::LoggedOut);
}

namespace {
// The account's user name as the backend spells it (names are unique regardless of letter case, so
// "Anna" logs in to "anna"): the room and chat services know the player by that spelling.
std::string accountName(const online::BackendResult<wire::LoginResult>& r, const std::string& typed) {
    return r.ok() && !r.value.username.empty() ? r.value.username : typed;
}
}  // namespace

// A call during a login is ignored and gets no LoginFinished of its own. The password is kept in
// memory after a success, for renewSession to use.
void OnlineSession::Login(const std::string& userName, const std::string& password) {
    if (state_ == SessionState::LoggingIn) return;
    // Locate sets the state to Locating, so it has to come before LoggingIn is set.
    if (state_ == SessionState::Unreachable) Locate();
    setState(SessionState::LoggingIn);
    std::weak_ptr<int> alive = alive_;
    backend_.login(nullptr, userName, password,
                   [this, alive, userName, password](const online::BackendResult<wire::LoginResult>& r) {
                       if (alive.expired()) return;
                       if (r.ok()) password_ = password;
                       loggedIn(accountName(r, userName), r.error, r.message);
                   });
}

// Follows the same path as Login: a successful registration also counts as a login.
void OnlineSession::Register(const std::string& userName, const std::string& password,
                             const std::string& email) {
    if (state_ == SessionState::LoggingIn) return;
    if (state_ == SessionState::Unreachable) Locate();
    setState(SessionState::LoggingIn);
    std::weak_ptr<int> alive = alive_;
    backend_.registerUser(
        nullptr, {options_.titleId, userName, userName, email, password},
        [this, alive, userName, password](const online::BackendResult<wire::LoginResult>& r) {
            if (alive.expired()) return;
            if (r.ok()) password_ = password;
            loggedIn(accountName(r, userName), r.error, r.message);
        });
}

// Shared end of Login and Register. LoginFinished is raised last on both paths, after the state
// has been updated. Success means that the account was accepted; the state may still be Locating
// then.
void OnlineSession::loggedIn(const std::string& userName, BackendError error, const std::string& message) {
    loginError_ = error;
    if (error != BackendError::None) {
        problem_ = message.empty() ? "the login failed" : message;
        world_.log().warning("online: login of {} failed: {}", userName, problem_);
        // Without a location, logging in again also has to repeat the search, and Login does that
        // from Unreachable.
        setState(location_ ? SessionState::LoggedOut : SessionState::Unreachable);
        LoginFinished.raise(false, problem_);
        return;
    }
    problem_.clear();
    userName_ = userName;
    // Must come before goOnline: the messenger set up there loads its dialogs through this same
    // SaveManager when it connects.
    world_.service<SaveManager>().SetUser(userName);
    world_.service<Backend>().LoadAccountInfo();
    if (location_) {
        goOnline();
    } else {
        // Online as soon as the services are known; ask again when the last answer was a failure.
        setState(SessionState::Locating);
        Locate();
    }
    LoginFinished.raise(true, {});
}

// Needs location_ to be set and the backend logged in. It also runs for a renewal, so it has to
// cope with a room client and a voice chat that are still in place.
void OnlineSession::goOnline() {
    const std::string& ticket = backend_.session();
    // A new login needs a new room client, since its name and ticket go in its hello. What used the
    // old one goes first: the voice, then the room's objects.
    dropVoice();
    // Held in locals until the new RoomNetwork is in place, since the earlier one was built on the
    // old client. The client is then released before the host it refers to.
    auto oldRooms = std::move(rooms_);
    auto oldHost = std::move(roomHost_);
    if (oldRooms) oldRooms->disconnect();

    roomHost_ = link_->makeHost();
    online::RoomClientConfig config;
    config.address = location_->roomAddress;
    config.version = options_.version;
    config.userId = userName_;
    config.ticket = ticket;
    config.serverKey = location_->roomKey;
    rooms_ = std::make_unique<online::RoomClient>(*roomHost_, world_.clock(), world_.service<RandomBytes>(),
                                                  world_.log(), config);
    world_.services().emplace<RoomNetwork>(world_, *rooms_);
    // These belong to the old client's signal, so they are dropped before that client is
    // destroyed.
    roomSubscriptions_.clear();
    oldRooms.reset();
    oldHost.reset();
    roomSubscriptions_.push_back(rooms_->onDisconnected.subscribe([this](const std::string& reason) {
        // Other reasons for a disconnect start nothing here.
        if (reason.find("unknown session") != std::string::npos) renewSession();
    }));

    std::unique_ptr<online::VoiceSource> microphone;
    // A supplied opener takes precedence over the microphone flag. With neither, the voice chat is
    // given a null source.
    if (options_.openMicrophone)
        microphone = options_.openMicrophone();
    else if (options_.microphone)
        microphone = online::openMicrophone(world_.log());
    voice_ = std::make_unique<online::VoiceChat>(
        *rooms_, world_.clock(), world_.log(), world_.services().find<AudioDevice>(), std::move(microphone));
    // The match's voice front end and the speaking markers find it among the world's services.
    world_.services().refer(*voice_);
    voice_->setLocalPlayerName(userName_);
    world_.addSystem(*voice_);
    // Connecting waits until the disconnect handler and the voice chat are attached, so both are
    // there from the connection's start.
    rooms_->connect();
    // The messenger compares the backend's ticket with its own, so a changed one makes it replace
    // its chat client as well.
    world_.service<Messenger>().Setup(options_.titleId, userName_);
    world_.log().info("online: {} is online on {}", userName_, link_->describe());
    setState(SessionState::Online);
}

// Needs an online session and a kept password, and runs at most once per kRenewalSeconds. The time
// is noted before the request, so repeated disconnects do not pile up logins, and a failed attempt
// counts too.
void OnlineSession::renewSession() {
    if (state_ != SessionState::Online || userName_.empty() || password_.empty()) return;
    double now = world_.clock().now();
    if (now - lastRenewal_ < kRenewalSeconds) return;
    lastRenewal_ = now;
    world_.log().info("online: the server no longer knows this session; logging in again");
    std::weak_ptr<int> alive = alive_;
    std::string userName = userName_;
    backend_.login(nullptr, userName, password_,
                   [this, alive, userName](const online::BackendResult<wire::LoginResult>& r) {
                       // If another account has logged in meanwhile, this answer belongs to the
                       // former one and is dropped.
                       if (alive.expired() || userName != userName_) return;
                       if (!r.ok()) {
                           // The account's password changed elsewhere, or it is gone: log in anew.
                           world_.log().warning("online: renewing the session failed: {}", r.message);
                           // With no password kept, further renewals stop until the next
                           // successful login.
                           password_.clear();
                           setState(SessionState::LoggedOut);
                           return;
                       }
                       // The state is normally still Online here, in which case no StateChanged is
                       // raised.
                       goOnline();
                   });
}

void OnlineSession::earlyFrame(float) {
    // The search starts on the first frame rather than in the constructor, so whoever creates the
    // session can subscribe before the first StateChanged.
    if (!started_) {
        started_ = true;
        Locate();
    }
    if (rooms_) rooms_->service();
}

// The order matters: later services are built from earlier ones, and OnlineSession looks up the
// BackendClient in its constructor. SaveManager, Statistics, RandomBytes and PictureDownloader
// must be in the world beforehand. The link and options are moved into the session at the very
// end, after the backend client has taken its transport and title id from them.
OnlineSession& installOnlineSession(World& world, const std::string& dataRoot,
                                    std::unique_ptr<ServerLink> link, SessionOptions options) {
    Services& s = world.services();
    auto& client = s.emplace<online::BackendClient>(world, link->backendTransport(),
                                                    online::BackendClientConfig{options.titleId});
    auto& backend = s.emplace<Backend>(world, client);
    auto& statistics = world.service<Statistics>();
    s.emplace<Friends>(world, backend, statistics);
    // The messenger learns where the chat service is when the session does.
    s.emplace<Messenger>(world, world.service<SaveManager>(), backend, world.service<Friends>(),
                         world.service<RandomBytes>(), ChatLink{});
    s.emplace<AvatarManager>(world, world.service<PictureDownloader>());
    auto& adverts = s.emplace<online::AdvertClient>(
        world, online::HouseAdvertCatalogue::load(dataRoot + "/adverts/house_adverts.yaml"));
    s.emplace<AdsManager>(world, adverts);
    auto& store = s.emplace<online::SandboxStore>(
        world, client, online::readStoreProducts(Data::parseFile(dataRoot + "/store/products.yaml")));
    s.emplace<IAP>(world, store, client, world.service<SaveManager>(), statistics);
    return s.emplace<OnlineSession>(world, std::move(link), std::move(options));
}

}  // namespace hb
