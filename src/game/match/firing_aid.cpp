/*
 * Casts a ray from the local player's camera and, when it meets a body part of a player within the
 * held weapon's reach, fires that weapon for its owner. CheckAutoShooting switches the aid by the
 * room's sub-mode; AutoShooting then refreshes the reach, casts the ray and gets to AutoShoot only
 * past all its early returns. SetCroshair shows the outcome through objects of the match menu.
 */
#include "game/match/firing_aid.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/match/display/match_display.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/weapons/weapon_script.h"

namespace hb {

namespace {
constexpr const char* kBodyTag = "Blood";

// The ray meets a single body part, while the controller is looked for on the root, so this climbs
// to the top of the hierarchy first. Null when the root carries no controller.
PlayerNetworkController* playerOf(Object& part) {
    Object* root = &part;
    while (root->parent()) root = root->parent();
    return root->get<PlayerNetworkController>();
}
}  // namespace

void FiringAid::CheckAutoShooting() {
    avtoShooting = menu_.room().GetGameMode() == "Easy";
}

void FiringAid::UpdateAutoShootingRange() {
    if (!menu_.Player) return;
    auto* me = menu_.Player->get<PlayerNetworkController>();
    // With nothing held, the last known reach stays in force.
    if (const WeaponItem* held = me ? me->weapons().held() : nullptr) autoShootingLength = held->shotRange;
}

void FiringAid::AutoShooting() {
    if (!avtoShooting || !menu_.Player) return;
    auto* me = menu_.Player->get<PlayerNetworkController>();
    auto* physics = menu_.world().services().find<PhysicsWorld>();
    if (!me || !me->mainCamera || !physics) return;
    UpdateAutoShootingRange();
    const Transform& eye = me->mainCamera->transform();
    auto hit = physics->raycast(eye.position(), eye.forward(), autoShootingCheckLength);
    if (!hit || !hit->object || hit->object->tag() != kBodyTag) {
        playerToShoot = nullptr;
        SetCroshair(true, 0);
        return;
    }
    if (hit->distance > autoShootingLength) {
        SetCroshair(false, hit->distance - autoShootingLength);
        return;
    }
    SetCroshair(true, 0);
    if (!playerToShoot) playerToShoot = playerOf(*hit->object);
    PlayerNetworkController* target = playerToShoot.get();
    if (!target || target->health().IsDead()) return;
    const WeaponItem* held = me->weapons().held();
    // A weapon of the Scope kind waits until the player has zoomed in; other weapons fire without
    // zoom.
    if (held && held->script && held->script->zoomType == ZoomType::Scope && !menu_.display().zoom) return;
    if (me->IsUnkillable || target->IsUnkillable) return;
    me->weapons().AutoShoot();
}

void FiringAid::SetCroshair(bool normal, float distance) {
    Object* crosshair = menu_.display().croshair.get();
    if (auto* image = crosshair ? crosshair->getInChildren<UiImage>(true) : nullptr)
        image->color = normal ? menu_.normalCroshairColor : menu_.disabledAutoShootingColor;
    if (!menu_.autoShootingDistance) return;
    menu_.autoShootingDistance->object().setActive(!normal);
    // The distance still to go is rounded up: a hit at 14.3 with a reach of 12 shows 3.
    if (!normal) menu_.autoShootingDistance->text = std::to_string(static_cast<int>(std::ceil(distance)));
}

}  // namespace hb
