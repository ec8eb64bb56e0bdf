// The client of the realtime room service: one per running game client. It connects with the
// session's ticket and the game's version string, keeps the connection (reconnecting with a
// growing back-off after a drop, and going back into the room it was in), shows the lobby's rooms,
// creates, joins and leaves rooms, and inside a room keeps the players, the custom properties, the
// network objects and the observed state of remote objects, raises remote calls and tracks the
// room's server time. Call service() once a frame; everything is raised from there, on the game's
// thread.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "online/rooms/observed_track.h"
#include "protocol/room/messages.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"

namespace hb::online {

struct RoomClientConfig {
    std::string address;                 // "127.0.0.1:5056", or a loopback host's name
    std::string version;                 // clients see only rooms of their own version
    std::string userId;                  // the account user name; the service checks it against the session
    std::string ticket;                  // the backend session's ticket
    std::optional<room::Key> serverKey;  // when set, a service with another key is refused
    double reconnectFirstDelaySeconds = 0.5;
    double reconnectMaxDelaySeconds = 30;
    double connectTimeoutSeconds = 10;
    double sendIntervalSeconds = 0.05;  // observed state, 20 times a second
    double pingIntervalSeconds = 1;
    double interpolationDelaySeconds = 0.1;
    size_t maxPausedMessages = 20000;
};

enum class RoomConnection { Offline, Connecting, InLobby, Joining, InRoom };

struct RoomPlayer {
    int actor = 0;
    std::string name;  // the account user name
    room::PropertyTable props;
};

struct NetObject {
    int viewId = 0;
    int owner = 0;
    std::string templateName;
    int group = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float timestamp = 0;
    std::vector<room::Value> args;
};

struct RoomCall {
    int viewId = 0;
    std::string method;
    std::vector<room::Value> args;
    int sender = 0;
    float timestamp = 0;                      // server time when the call was made, seconds
    room::Target target = room::Target::All;  // whom the sender addressed
};

struct CreateRoomOptions {
    std::string name;
    int maxPlayers = 10;
    bool visible = true, open = true;
    room::PropertyTable props;
    std::vector<std::string> lobbyKeys;
    std::string password;  // empty for an open room
};

class RoomClient {
  public:
    RoomClient(room::Host& host, const Clock& clock, RandomBytes& random, Log& log, RoomClientConfig config);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void connect();
    void disconnect();
    // Reads the network, raises what arrived, reconnects, sends observed state and pings.
    void service();
    // Sends what is queued now (before the app is paused, say).
    void sendNow();

    RoomConnection connection() const { return connection_; }
    bool connected() const { return connection_ == RoomConnection::InLobby || inRoom(); }
    bool inRoom() const { return connection_ == RoomConnection::InRoom; }
    const std::string& userName() const { return userName_; }
    // Seconds of silence that the service waits out before it gives this client up (up to its limit)
    // while the application is in the background; in the foreground a silent connection is given up
    // after the service's own idle time, so a player whose network is cut is not kept for long.
    void setBackgroundTimeout(double seconds);
    void setInBackground(bool inBackground);
    // While paused, what arrives is kept and raised in order on resume (state updates are skipped).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    double roundTripSeconds() const { return roundTrip_; }

    // Lobby
    void requestRoomList();
    const std::vector<room::RoomInfo>& roomList() const { return roomList_; }
    void createRoom(const CreateRoomOptions& options);
    void joinRoom(const std::string& name, const std::string& password = {});
    // Leaves the room; after a drop, gives up going back into it once reconnected.
    void leaveRoom();
    void findFriends(const std::vector<std::string>& names);
    const std::vector<room::FriendInfo>& friends() const { return friends_; }

    // Room
    const std::string& roomName() const { return roomName_; }
    int maxPlayers() const { return maxPlayers_; }
    int localActor() const { return actor_; }
    int masterActor() const { return master_; }
    bool isMaster() const { return inRoom() && master_ == actor_; }
    const std::map<int, RoomPlayer>& players() const { return players_; }
    const RoomPlayer* player(int actor) const;
    // The next player after `actor` by player number, wrapping round; 0 when alone.
    int nextPlayer(int actor) const;
    void setMaster(int actor);
    void closeConnection(int actor);

    // Properties. Own writes read back at once; a write that the service refuses is put back.
    const room::PropertyTable& roomProperties() const { return roomProps_; }
    const room::PropertyTable& playerProperties(int actor) const;
    void setPlayerProperties(int actor, const room::PropertyTable& changes);
    void setRoomProperties(const room::PropertyTable& changes);

    // Remote calls. A call to all runs here at once too; one to the master or to one player runs
    // only there, which may be here. False when the call is too large to send.
    bool call(int viewId, const std::string& method, room::Target target, std::vector<room::Value> args = {},
              int targetActor = 0);

    // Network objects. Returns the new object's id, or 0 when this client has no free id.
    int instantiate(const std::string& templateName, int group, Vec3 position, Quat rotation,
                    std::vector<room::Value> args = {});
    void destroy(int viewId);
    const std::map<int, NetObject>& objects() const { return objects_; }
    // The owner's latest state of one of its objects, sent at the send interval.
    void updateObserved(int viewId, const ObservedState& state);
    // A remote object's state as shown now (interpolated), or none before any arrived.
    std::optional<ObservedState> observed(int viewId) const;

    // The room's clock, seconds since the room was made (0 outside a room).
    double serverTime() const;
    float serverTimeFloat() const { return static_cast<float>(serverTime()); }

    // Voice frames ride on their own lane to the other players of the room.
    void sendVoice(std::span<const uint8_t> frame);

    Signal<> onConnected;                       // logged in, in the lobby
    Signal<const std::string&> onDisconnected;  // with the reason
    Signal<> onRoomList;
    Signal<> onJoinedRoom;                                   // created or joined
    Signal<room::MsgType, const std::string&> onJoinFailed;  // CreateRoom or JoinRoom, and why
    Signal<const std::string&> onLeftRoom;
    Signal<int> onPlayerEntered;
    Signal<int, const RoomPlayer&> onPlayerLeft;  // actor, and the player as it was when it left
    Signal<int> onMasterChanged;
    Signal<int, const room::PropertyTable&> onPlayerProperties;  // actor, the changed keys
    Signal<const room::PropertyTable&> onRoomProperties;
    Signal<const RoomCall&> onCall;
    Signal<const NetObject&> onInstantiate;
    Signal<int> onDestroy;
    Signal<> onFriends;
    Signal<room::MsgType, const std::string&> onRefused;
    Signal<int, const std::vector<uint8_t>&> onVoice;

  private:
    static constexpr double kForegroundTimeoutSeconds = 15;
    void applyTimeout();
    void onTransport(room::NetEvent& event);
    // One message from the service: handled now, or kept while paused.
    void receive(std::span<const uint8_t> plain);
    void dispatch(std::span<const uint8_t> plain);
    // Merges a write that the service sent into one table (a player's, or the room's); returns the
    // keys that changed here.
    room::PropertyTable takeWrite(int table, int sender, room::PropertyTable& props,
                                  const room::PropertyTable& write);
    void dropped(const std::string& reason);
    void clearRoom();
    bool sendMessage(const std::vector<uint8_t>& plain, room::Lane lane = room::Lane::Control,
                     room::Delivery delivery = room::Delivery::Reliable);
    void sendObserved();
    void joinedRoom(room::JoinedMsg& m);

    room::Host& host_;
    const Clock& clock_;
    RandomBytes& random_;
    Log& log_;
    RoomClientConfig config_;

    RoomConnection connection_ = RoomConnection::Offline;
    bool wanted_ = false;
    bool paused_ = false;
    double backgroundTimeout_ = 0;
    bool inBackground_ = false;
    room::PeerId peer_ = 0;
    double connectStarted_ = 0;
    double reconnectAt_ = -1;
    double reconnectDelay_ = 0;
    room::KeyPair ephemeral_;
    std::optional<room::PacketSeal> seal_;
    bool loggedIn_ = false;
    std::string userName_;
    std::deque<std::vector<uint8_t>> pausedMessages_;

    std::vector<room::RoomInfo> roomList_;
    std::vector<room::FriendInfo> friends_;

    std::string roomName_;
    std::vector<uint8_t> roomJoinKey_;
    std::string rejoinName_;  // the room to go back into after a reconnect
    std::vector<uint8_t> rejoinKey_;
    int maxPlayers_ = 0;
    int actor_ = 0;
    int master_ = 0;
    std::map<int, RoomPlayer> players_;
    std::optional<RoomPlayer> leaver_;  // while its leave is raised
    room::PropertyTable roomProps_;
    // This client's property writes that the service has not answered yet, by table and key; the
    // room's own table goes by an actor number that no player has.
    static constexpr int kRoomTable = 0;
    std::map<std::pair<int, std::string>, int> unanswered_;
    std::map<int, NetObject> objects_;
    std::map<int, ObservedTrack> tracks_;
    std::map<int, ObservedState> outgoing_;

    double timeOffset_ = 0;  // server time - local clock
    struct TimeSample {
        double roundTrip, offset;
    };
    std::deque<TimeSample> timeSamples_;
    double roundTrip_ = 0;
    double nextPing_ = 0;
    double nextSend_ = 0;
};

}  // namespace hb::online
