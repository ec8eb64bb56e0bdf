/*
 * Ties an object to the room network for as long as it lives: waking registers it under its
 * authored id or hands it over as a spawn, and destruction makes the network forget it. Until it
 * has a network and a nonzero view id, it counts as nobody's and its sends return false.
 */
#include "game/match/network/network_view.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"
#include "game/match/network/room_network.h"
#include "protocol/room/limits.h"

namespace hb {

HB_DEFINE_COMPONENT(NetworkView, "NetworkView") {
    t.field("sceneViewId", &NetworkView::sceneViewId).field("observePose", &NetworkView::observePose);
}

void NetworkView::awake() {
    network_ = world().services().find<RoomNetwork>();
    if (!network_) return;
    if (sceneViewId > 0) {
        network_->registerSceneView(*this);
    } else {
        network_->adoptSpawn(*this);
    }
}

void NetworkView::onDestroy() {
    if (network_ && viewId_ != 0) network_->forget(viewId_);
}

bool NetworkView::isMine() const {
    if (!network_ || viewId_ == 0) return false;
    auto& rooms = network_->rooms();
    // Ids below the first player id follow whoever is master now, so owner_ is not consulted and
    // the answer changes with the master.
    if (viewId_ < room::kFirstPlayerViewId) return rooms.isMaster();
    return owner_ == rooms.localActor();
}

bool NetworkView::send(const std::string& method, room::Target target, int actor,
                       std::vector<room::Value> args) {
    if (!network_ || viewId_ == 0) return false;
    return network_->rooms().call(viewId_, method, target, std::move(args), actor);
}

}  // namespace hb
