/*
 * Lets a disguised player turn into the prop under the crosshair. UpdatePropHunt casts a look ray,
 * stores the prop's id in propToChange and shows the button; the button's op goes through
 * PropHuntSettings::ChangeProp to the rules, which hand the stored id to the player's own prop
 * state. The visible button doubles as the permission to change, so dying and spectating hide it.
 * Worn props also pass explosion damage on to their wearer.
 */
#include "game/match/modes/prop_hunt.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/prop_hunt_player_state.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

HB_DEFINE_COMPONENT(Prop, "Prop") {
    t.field("name", &Prop::name)
        .field("offset", &Prop::offset)
        .field("isPlayer", &Prop::isPlayer)
        .field("id", &Prop::id)
        .op("Active", &Prop::Active)
        .op("SetPlayer", &Prop::SetPlayer)
        .op("ApplyDamage", &Prop::ApplyDamage);
}

void Prop::Active(bool active) {
    object().setActive(active);
}

void Prop::SetPlayer(bool player) {
    isPlayer = player;
    object().transform().setLocalPosition(Vec3(0, offset, 0));
}

// The wearer is found by climbing the parents, so a worn prop must hang under the player's object
// for the damage to arrive. A hit of zero or less stops here.
void Prop::ApplyDamage(int damage) {
    if (!isPlayer || damage <= 0) return;
    if (auto* wearer = object().getInParent<PlayerNetworkController>())
        wearer->TotalDamage(damage, "explosion");
}

HB_DEFINE_COMPONENT(PropsController, "PropsController") {
    t.field("props", &PropsController::props).field("currentProp", &PropsController::currentProp);
}

PropsController* PropsController::instance(World& world) {
    for (PropsController* c : world.findComponents<PropsController>())
        if (c->enabled() && c->object().activeInHierarchy()) return c;
    return nullptr;
}

// An empty list gives -1, which valid() refuses; otherwise the id is an index into props.
int PropsController::GetRandomPropId() const {
    if (props.empty()) return -1;
    return world().random().range(0, static_cast<int>(props.size()) - 1);
}

HB_DEFINE_COMPONENT(PropHuntSettings, "PropHuntSettings") {
    t.field("changePropButton", &PropHuntSettings::changePropButton)
        .field("propTag", &PropHuntSettings::propTag)
        .field("propHuntRayLength", &PropHuntSettings::propHuntRayLength)
        .op("ChangeProp", &PropHuntSettings::ChangeProp);
}

void PropHuntSettings::ChangeProp() {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world());
    // The cast gives null while another mode runs, and the press then does nothing.
    if (auto* rules = menu ? dynamic_cast<PropHuntRules*>(&menu->mode()) : nullptr) rules->ChangeProp();
}

PropHuntSettings* PropHuntRules::settings() const {
    return menu.object().get<PropHuntSettings>();
}

bool PropHuntRules::buttonShown() const {
    PropHuntSettings* s = settings();
    return s && s->changePropButton && s->changePropButton->activeSelf();
}

void PropHuntRules::hideButton() {
    if (PropHuntSettings* s = settings(); s && s->changePropButton) s->changePropButton->setActive(false);
}

void PropHuntRules::roleApplied(PlayerNetworkController& player) {
    // Other players' roles pass through here untouched; a client sets up its own player.
    if (player.isMine()) player.propHunt().SetupProphuntPlayer();
}

void PropHuntRules::frame(float) {
    UpdatePropHunt();
}

void PropHuntRules::UpdatePropHunt() {
    PropHuntSettings* s = settings();
    PlayerNetworkController* me = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    if (!s || !me || !me->mainCamera) return;
    // Runs ahead of the checks below, so that it also happens for a player who is dead or may not
    // change.
    me->propHunt().KeepCameraClear();
    if (!me->propHunt().canChangeProp || me->health().IsDead()) {
        hideButton();
        return;
    }
    // The look goes from the eye, which the disguised player's camera turns round.
    const Object& eye = *me->mainCamera;
    auto* physics = menu.world().services().find<PhysicsWorld>();
    auto hit = physics ? physics->raycast(eye.transform().position(), eye.transform().forward(),
                                          s->propHuntRayLength)
                       : std::nullopt;
    if (!hit || !hit->object || hit->object->tag() != s->propTag) {
        hideButton();
        return;
    }
    // Furniture passes the next test whatever its id. A worn prop with id 4 is offered to a player
    // whose currentPropId is 4, and the button is hidden from one who wears 2.
    auto* prop = hit->object->get<Prop>();
    if (!prop) return;
    // Another hider's prop may be taken only when it is the kind this player wears.
    if (prop->isPlayer && prop->GetId() != me->propHunt().currentPropId) {
        hideButton();
        return;
    }
    // The button always offers the prop in sight, also when the look passes straight from one
    // prop to the next.
    propToChange = prop->GetId();
    if (s->changePropButton) s->changePropButton->setActive(true);
}

void PropHuntRules::ChangeProp() {
    PlayerNetworkController* me = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    // propToChange keeps its last value when the button is hidden, so the id alone does not prove
    // that a prop is in sight; the button check refuses such a press.
    if (!me || !buttonShown() || propToChange < 0) return;
    me->propHunt().ChangeProp(propToChange);
}

}  // namespace hb
