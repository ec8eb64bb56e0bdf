// Marks an object as one copy of a network object: its id in the room, its owner, and whether its
// pose follows the owner. Calls addressed to it go to the receivers of its components.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/match/network/remote_calls.h"
#include "protocol/room/messages.h"

namespace hb {

class RoomNetwork;

class NetworkView : public Component {
    HB_COMPONENT(NetworkView)
  public:
    // For objects authored in a scene: their fixed id (1 to 999), the same on every client.
    int sceneViewId = 0;
    // The owner sends its pose and everyone else's copy follows it, smoothly.
    bool observePose = true;

    int viewId() const { return viewId_; }
    int owner() const { return owner_; }
    const std::string& templateName() const { return templateName_; }
    // This client owns the object (scene objects belong to the master).
    bool isMine() const;

    // Sends a call to the copies of this object on `target`. A call to all runs here at once too.
    template <class... A>
    bool Call(const std::string& method, room::Target target, A&&... args) {
        return send(method, target, 0, {remote_detail::encode(std::forward<A>(args))...});
    }
    // To one player.
    template <class... A>
    bool CallTo(int actor, const std::string& method, A&&... args) {
        return send(method, room::Target::Player, actor, {remote_detail::encode(std::forward<A>(args))...});
    }

    void awake() override;
    void onDestroy() override;

  private:
    friend class RoomNetwork;
    bool send(const std::string& method, room::Target target, int actor, std::vector<room::Value> args);
    int viewId_ = 0;
    int owner_ = 0;
    std::string templateName_;
    RoomNetwork* network_ = nullptr;
};

}  // namespace hb
