// Brings the room's network objects into the world and keeps them there: an object instantiated by
// any player appears from its template on every client, goes when its owner destroys it or leaves,
// follows its owner's pose, and receives the calls addressed to it. A call reaches each component of
// the object that declares a receiver of that name; it is dropped, with a log line, when its sender
// may not send it or its arguments do not fit.
#pragma once

#include <map>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"
#include "game/match/network/remote_calls.h"
#include "online/rooms/room_client.h"

namespace hb {

class Animator;
class NetworkView;

class RoomNetwork final : public System {
  public:
    // Seconds after a hand-over in which calls of the previous master still count as the master's:
    // they were sent before it knew.
    static constexpr float kHandOverGraceSeconds = 2;

    RoomNetwork(World& world, online::RoomClient& rooms);
    ~RoomNetwork() override;

    online::RoomClient& rooms() { return rooms_; }
    // Makes a network object owned by this client; nullptr outside a room or when the template is unknown.
    Object* Instantiate(const std::string& templateName, Vec3 position, Quat rotation, int group = 0);
    // Destroys one of this client's network objects (or, for the master, any scene object).
    void Destroy(NetworkView& view);
    NetworkView* find(int viewId) const;
    // The animator whose parameters travel with the object's pose: the owner's copy sends them, the
    // others take them (see observed_animator.h).
    void observeAnimator(const NetworkView& view, Animator& animator);

    // Calls that reached no receiver; the playtest tool fails a run on them.
    int unmatchedCalls() const { return unmatched_; }
    // Raised when another player's object, or this client's own, has been built here.
    Signal<Object&> OnObjectSpawned;

    void earlyFrame(float dt) override;
    void lateFrame(float dt) override;
    // The room's objects go with the scene and come back in the next one, before any call reaches them.
    void sceneWillUnload(Scene&) override {
        views_.clear();
        animators_.clear();
        rebuild_ = true;
    }

  private:
    friend class NetworkView;
    void registerSceneView(NetworkView& view);
    void adoptSpawn(NetworkView& view);
    void forget(int viewId) {
        views_.erase(viewId);
        animators_.erase(viewId);
    }
    void spawned(const online::NetObject& object);
    void removed(int viewId);
    void received(const online::RoomCall& call);
    void rebuildIfNeeded();
    bool senderMay(CallSender rule, const NetworkView& view, const online::RoomCall& call) const;

    World& world_;
    online::RoomClient& rooms_;
    std::map<int, Handle<NetworkView>> views_;
    std::map<int, Handle<Animator>> animators_;
    std::vector<Subscription> subscriptions_;
    const online::NetObject* spawning_ = nullptr;
    int currentMaster_ = 0;
    int previousMaster_ = 0;
    double handOverAt_ = -1;
    int unmatched_ = 0;
    bool rebuild_ = false;
};

}  // namespace hb
