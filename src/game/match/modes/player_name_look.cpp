/*
 * Casts a short look ray from the local camera, climbs from the body part it hits to the topmost
 * parent and writes that player's escaped display name. A look that yields no player goes through
 * Clear, which drops the remembered root together with the text, so the two stay in step.
 */
#include "game/match/modes/player_name_look.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

namespace {
constexpr const char* kBodyTag = "Blood";
}

HB_DEFINE_COMPONENT(PlayerNameLook, "PlayerNameLook") {
    t.field("otherPlayerRaycastLength", &PlayerNameLook::otherPlayerRaycastLength)
        .field("otherPlayerName", &PlayerNameLook::otherPlayerName);
}

void PlayerNameLook::Clear() {
    otherPlayer = nullptr;
    if (otherPlayerName) otherPlayerName->text.clear();
}

void PlayerNameLook::UpdateOtherPlayerName(RoomMultiplayerMenu& menu) {
    auto* me = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    auto* physics = world().services().find<PhysicsWorld>();
    if (!me || !me->mainCamera || !physics) return Clear();
    const Transform& eye = me->mainCamera->transform();
    auto hit = physics->raycast(eye.position(), eye.forward(), otherPlayerRaycastLength);
    if (!hit || !hit->object || hit->object->tag() != kBodyTag) return Clear();
    Object* root = hit->object;
    while (root->parent()) root = root->parent();
    // The same root as last time leaves the text alone, so a display name that changes meanwhile
    // shows after the look has left and come back.
    if (root == otherPlayer.get()) return;
    auto* player = root->get<PlayerNetworkController>();
    if (!player) return Clear();
    otherPlayer = root;
    // The name is shown as it stands, never read as markup.
    if (otherPlayerName) otherPlayerName->text = escapeMarkup(menu.players().GetDisplayName(player->owner()));
}

}  // namespace hb
