#include "game/match/modes/look_ray.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

namespace {
constexpr const char* kBodyTag = "Blood";
}

LookedAtPlayer lookedAtPlayer(RoomMultiplayerMenu& menu, float length) {
    LookedAtPlayer out;
    auto* me = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    if (!me || !me->mainCamera || !me->mainCamera->activeInHierarchy()) return out;
    out.cameraExists = true;
    auto* physics = menu.world().services().find<PhysicsWorld>();
    if (!physics || length <= 0) return out;
    const Transform& eye = me->mainCamera->transform();
    auto hit = physics->raycast(eye.position(), eye.forward(), length);
    if (!hit || !hit->object || hit->object->tag() != kBodyTag) return out;
    Object* root = hit->object;
    while (root->parent()) root = root->parent();
    out.player = root->get<PlayerNetworkController>();
    out.distance = hit->distance;
    return out;
}

}  // namespace hb
