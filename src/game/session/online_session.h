// The online half of one running client: it finds the server's services, keeps the backend client
// and the game's facades over it, logs the player in, and then connects the room service (with the
// backend session's ticket), the chat and the voice. A service and a system of the client's World;
// the room client is serviced at the start of every frame, before the room's objects are brought
// into the world. A server that cannot be reached is a state with its reason, never an exception:
// the game goes on offline and may ask again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/world.h"
#include "game/session/server_link.h"
#include "protocol/backend/backend_errors.h"

namespace hb {

namespace online {
class BackendClient;
class RoomClient;
class VoiceChat;
class VoiceSource;
}  // namespace online

enum class SessionState {
    Locating,     // asking the server where its services are
    Unreachable,  // the server did not answer, or its answer was unusable; problem() says why
    LoggedOut,    // the services are known, no player is logged in
    LoggingIn,
    Online,  // logged in; the room and chat clients are made and connecting or connected
};
const char* sessionStateName(SessionState state);

struct SessionOptions {
    std::string titleId = "hubbub";
    // Players see only rooms of their own version: "v", the build number and the client version.
    std::string version;
    bool microphone = false;  // open the capture device for the voice chat
    // Where the local voice comes from instead of the capture device, when set: a made-up signal for
    // development tools. Called at each login, as the capture device would be opened.
    std::function<std::unique_ptr<online::VoiceSource>()> openMicrophone;
};

class OnlineSession final : public System {
  public:
    static constexpr int kBuildNumber = 1;
    static constexpr double kRenewalSeconds = 5;
    static constexpr const char* kClientVersion = "1.0.0";  // the title data's current version
    static std::string versionString(int buildNumber, const std::string& clientVersion);

    OnlineSession(World& world, std::unique_ptr<ServerLink> link, SessionOptions options);
    ~OnlineSession() override;
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    SessionState state() const { return state_; }
    // Why the server is unreachable or the last login failed; empty otherwise.
    const std::string& problem() const { return problem_; }
    // The backend's code for the last failed login or sign-up; None after one that worked.
    BackendError loginError() const { return loginError_; }
    const std::optional<ServiceLocation>& location() const { return location_; }

    // Asks the server again where its services are (after Unreachable).
    void Locate();
    // Logs in, or signs up a new account; LoginFinished answers. A new account's shown name is its
    // user name until the player changes it. A call while another is on its way is ignored.
    void Login(const std::string& userName, const std::string& password);
    void Register(const std::string& userName, const std::string& password, const std::string& email);

    const std::string& userName() const { return userName_; }
    // Null before the first login.
    online::RoomClient* rooms() const { return rooms_.get(); }
    online::VoiceChat* voice() const { return voice_.get(); }
    ServerLink& link() { return *link_; }

    Signal<SessionState> StateChanged;
    // Whether the login or sign-up worked, and the server's reason when not.
    Signal<bool, const std::string&> LoginFinished;

    void earlyFrame(float dt) override;

  private:
    void located(std::optional<ServiceLocation> where, const std::string& error);
    void loggedIn(const std::string& userName, BackendError error, const std::string& message);
    void goOnline();
    // The server no longer knows this client's ticket (it restarted, or the ticket ran out): logs
    // in again with the account of this run, at most once every few seconds.
    void renewSession();
    void setState(SessionState state);
    void dropVoice();

    World& world_;
    std::unique_ptr<ServerLink> link_;
    SessionOptions options_;
    online::BackendClient& backend_;
    SessionState state_ = SessionState::Locating;
    std::string problem_;
    BackendError loginError_ = BackendError::None;
    std::optional<ServiceLocation> location_;
    bool started_ = false;  // the first frame asks the server where its services are
    bool locating_ = false;
    std::string userName_;
    std::string password_;  // of this run's login, kept in memory only, to renew a lost ticket
    double lastRenewal_ = -1e9;
    std::unique_ptr<room::Host> roomHost_;
    std::unique_ptr<online::RoomClient> rooms_;
    std::unique_ptr<online::VoiceChat> voice_;
    std::vector<Subscription> roomSubscriptions_;  // on rooms_, dropped before it
    // Answers from other threads check this before touching the session.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Installs the backend client, the online facades (Backend, Friends, Messenger, AvatarManager,
// AdsManager, IAP) and the session over `link`.
OnlineSession& installOnlineSession(World& world, const std::string& dataRoot,
                                    std::unique_ptr<ServerLink> link, SessionOptions options = {});

}  // namespace hb
