/*
 * Runs the traitor hunt's display, its dropped guns and the search of dead bodies.
 * TraitorHuntRules receives the mode's events and forwards them to the TTTCustomScript on the HUD
 * object, or does nothing when the scene has none. Frame casts two look rays and remembers the gun
 * and the player in sight; the button operations then act on what it remembered. Changes to
 * dropped guns go out as remote calls to all clients, and each client applies them to its own
 * dropedWeapons list, so an index must mean the same gun everywhere.
 */
#include "game/match/modes/traitor_hunt.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/foundation/helpers.h"
#include "game/match/display/status_feed.h"
#include "game/match/modes/dropped_guns.h"
#include "game/match/network/network_view.h"
#include "game/match/player/murder_player_state.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/round_cycle.h"

namespace hb {

namespace {
constexpr const char* kWeaponTag = "WeaponPickUp";
constexpr const char* kBloodTag = "Blood";
constexpr const char* kHud = "TTTHud";
constexpr int kTraitors = 2;

// Parts of the display may be left unset in the scene; an empty handle is skipped.
void show(const Handle<Object>& o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

HB_DEFINE_COMPONENT(TTTCustomScript, "TTTCustomScript") {
    using T = TTTCustomScript;
    t.field("playerTeam", &T::playerTeam)
        .field("rolePanel", &T::rolePanel)
        .field("otherPlayerName", &T::otherPlayerName)
        .field("otherPlayerHealth", &T::otherPlayerHealth)
        .field("pickUpWeaponButton", &T::pickUpWeaponButton)
        .field("raycastLength", &T::raycastLength)
        .field("otherPlayerRaycastLength", &T::otherPlayerRaycastLength)
        .field("dropForce", &T::dropForce)
        .field("pickUpGunObject", &T::pickUpGunObject)
        .field("pickUpWeaponId", &T::pickUpWeaponId)
        .field("playerHealth", &T::playerHealth)
        .field("deadBodyInfoPanel", &T::deadBodyInfoPanel)
        .field("deadName", &T::deadName)
        .field("deadTeam", &T::deadTeam)
        .field("deadIndentifyTime", &T::deadIndentifyTime)
        .field("showDeadInfoButton", &T::showDeadInfoButton)
        .field("showHideWeaponButton", &T::showHideWeaponButton)
        .field("showHideWeaponIcon", &T::showHideWeaponIcon)
        .field("weaponShownIcon", &T::weaponShownIcon)
        .field("weaponHiddenIcon", &T::weaponHiddenIcon)
        .field("outlineDelay", &T::outlineDelay)
        .field("healthBands", &T::healthBands)
        .field("healthBandColors", &T::healthBandColors)
        .op("ShowHideWeaponButton", &T::ShowHideWeaponButton)
        .op("ShowDeadBodyInfo", &T::ShowDeadBodyInfo)
        .op("HideDeadBodyInfo", &T::HideDeadBodyInfo)
        .op("PickUpWeapon", &T::PickUpWeapon);
}

RoomMultiplayerMenu* TTTCustomScript::menu() const {
    return RoomMultiplayerMenu::instance(world());
}

PlayerNetworkController* TTTCustomScript::me() const {
    RoomMultiplayerMenu* m = menu();
    return m && m->Player ? m->Player->get<PlayerNetworkController>() : nullptr;
}

void TTTCustomScript::OnPlayerCreated() {
    RoomMultiplayerMenu* m = menu();
    PlayerNetworkController* p = me();
    // Counted before the early return, so that a spawn outside a running round also cancels the
    // outline timer of the earlier life.
    ++life_;
    if (!m || !p || (m->roundState != RoundState::StartRound && m->roundState != RoundState::PlayRound))
        return;
    HideDeadBodyInfo();
    // Allows one pick-up in this life; PickUpWeapon takes the permission back.
    canPicUpWeapon = true;
    // The master's own spawn clears the guns left lying, for all clients at once. The call is
    // registered for the master as sender, hence the check.
    if (m->isMaster()) m->view().Call("NetResetAllWeapons", room::Target::All);
    show(rolePanel, true);
    if (playerTeam) {
        playerTeam->text = m->GetTranslate(p->currentRole.name);
        playerTeam->color = p->currentRole.color;
    }
    show(showHideWeaponButton, p->weapons().HaveWeapons());
    m->mode().HideShowWeaponSprite(p->weapons().weaponVisibility);  // a spawn draws the weapon again
    UpdateHealthUI();
    // The timer holds its own copy of the count. If the player spawns again before outlineDelay
    // has passed, life_ has moved on and the old timer does nothing.
    int life = life_;
    after(outlineDelay, [this, life] {
        if (life == life_) setOutlines();
    });
}

// Traitors see each other outlined. The other remote players get an explicit false, which also
// takes away an outline left from an earlier role.
void TTTCustomScript::setOutlines() {
    PlayerNetworkController* p = me();
    bool traitor = p && p->currentRole.teamId == kTraitors;
    for (Object* o : world().findAllWithTag("Remote"))
        if (auto* other = o->get<PlayerNetworkController>())
            other->murder().SetHighlight(traitor && other->currentRole.teamId == kTraitors);
}

// Picks the index of the text for a player's condition: 0 is the healthiest, 3 the worst, and 2 is
// what remains when no test matches. The empty check comes first because size() - 1 would wrap
// round on an empty list.
size_t TTTCustomScript::healthBand(int hp, int full) const {
    if (healthBands.empty()) return 0;
    // Unhurt allows a scratch; the last band is under a third of the hit points.
    size_t band = 2;
    if (static_cast<float>(hp) >= static_cast<float>(full) / kHealthyShare)
        band = 0;
    else if (static_cast<float>(hp) >= static_cast<float>(full) / kHurtShare)
        band = 1;
    else if (hp < full / kBadlyWoundedShare)
        band = 3;
    // A shorter authored list reuses its last entry: with two bands, index 3 becomes 1.
    return std::min(band, healthBands.size() - 1);
}

// Forgets the player in sight and clears what the display said about him. The gun button and an
// open body panel are left as they are.
void TTTCustomScript::lookAtNothing() {
    if (otherPlayerName) otherPlayerName->text.clear();
    if (otherPlayerHealth) otherPlayerHealth->text.clear();
    show(showDeadInfoButton, false);
    otherPlayer = nullptr;
    isOtherPlayerDead = false;
}

void TTTCustomScript::Frame() {
    RoomMultiplayerMenu* m = menu();
    PlayerNetworkController* p = me();
    auto* physics = world().services().find<PhysicsWorld>();
    // Without an active camera there is no look, so what the last frame offered is withdrawn.
    if (!m || !p || !physics || !p->mainCamera || !p->mainCamera->activeInHierarchy()) {
        show(pickUpWeaponButton, false);
        lookAtNothing();
        return;
    }
    const Transform& eye = p->mainCamera->transform();
    Vec3 from = eye.position(), along = eye.forward();

    // The first ray looks for guns and the second for players, each with its own length, so a
    // player can be named from a distance at which no gun is offered.
    auto hit = physics->raycast(from, along, raycastLength);
    // The index of a dropped gun is read from the name of its root object; a negative value stands
    // for no gun.
    int gun =
        hit && hit->object && hit->object->tag() == kWeaponTag ? indexNamed(hit->object->root().name()) : -1;
    if (gun >= 0 && canPicUpWeapon && !p->health().IsDead()) {
        lookedAtWeapon = &hit->object->root();
        idWeaponToPickUp = gun;
        show(pickUpWeaponButton, true);
    } else {
        // idWeaponToPickUp keeps its old value here, which is why PickUpWeapon checks the range
        // and the gun again.
        lookedAtWeapon = nullptr;
        show(pickUpWeaponButton, false);
    }

    auto look = physics->raycast(from, along, otherPlayerRaycastLength);
    if (!look || !look->object) {
        lookAtNothing();
        return;
    }
    if (look->object->tag() != kBloodTag) {
        // While the body panel is open, a look that strays onto a wall or the floor keeps the body
        // as otherPlayer.
        if (!nowSearchBody) lookAtNothing();
        return;
    }
    Object& root = look->object->root();
    // A root without a player controller leaves otherPlayer empty, so the next frame takes this
    // branch again and the code below it has a player to work with.
    if (!otherPlayer || &otherPlayer->object() != &root) {
        // The texts follow on the next frame.
        otherPlayer = root.get<PlayerNetworkController>();
        return;
    }
    PlayerNetworkController* other = otherPlayer.get();
    isOtherPlayerDead = other->health().IsDead();
    if (isOtherPlayerDead) {
        if (otherPlayerName)
            otherPlayerName->text = other->health().identifiedBody
                                        ? m->GetTranslate("Dead ") + escapeMarkup(other->object().name())
                                        : m->GetTranslate("Unindentified body");
        if (otherPlayerHealth) otherPlayerHealth->text.clear();
        // A dead player can look at a body but gets no button to search it.
        show(showDeadInfoButton, !p->health().IsDead());
        return;
    }
    if (otherPlayerName) otherPlayerName->text = escapeMarkup(other->object().name());
    if (otherPlayerHealth && !healthBands.empty()) {
        size_t band = healthBand(other->health().currentHp, other->health().cachedHp);
        otherPlayerHealth->text = m->GetTranslate(healthBands[band]);
        // A band without a colour of its own keeps the colour shown before.
        if (band < healthBandColors.size()) otherPlayerHealth->color = healthBandColors[band];
    }
    show(showDeadInfoButton, false);
}

void TTTCustomScript::ShowHideWeaponButton() {
    if (PlayerNetworkController* p = me()) p->weapons().HideShowWeapon();
}

void TTTCustomScript::ShowDeadBodyInfo() {
    RoomMultiplayerMenu* m = menu();
    // The press comes after the frame that found the body, so the handle may have gone empty or
    // the look moved to a living player.
    PlayerNetworkController* body = otherPlayer.get();
    if (!m || !body || !body->health().IsDead()) return;
    nowSearchBody = true;
    show(deadBodyInfoPanel, true);
    // Asked for once per body; from the moment identifiedBody is set, Frame shows the name in
    // place of the unidentified text.
    if (!body->health().identifiedBody) body->murder().IdentifyBody();
    if (deadName) deadName->text = m->GetTranslate("His name - ") + escapeMarkup(body->object().name());
    if (deadTeam) deadTeam->text = m->GetTranslate("He was - ") + m->GetTranslate(body->currentRole.name);
    if (deadIndentifyTime) {
        // The round time counts down, so the time of death is the larger number: a death at 200
        // seen at 187.6 gives 12.4, shown as 12.
        double ago =
            std::nearbyint(static_cast<double>(body->health().timeWhenDead - m->round().GetRoundTime()));
        deadIndentifyTime->text =
            m->GetTranslate("He die ") + std::to_string(static_cast<int>(ago)) + m->GetTranslate(" sec ago");
    }
}

void TTTCustomScript::HideDeadBodyInfo() {
    nowSearchBody = false;
    show(deadBodyInfoPanel, false);
}

// Takes the gun that Frame or pickUpWeapon put into idWeaponToPickUp. The button is hidden first,
// so it disappears even when the attempt fails.
void TTTCustomScript::PickUpWeapon() {
    RoomMultiplayerMenu* m = menu();
    PlayerNetworkController* p = me();
    show(pickUpWeaponButton, false);
    if (!m || !p || p->health().IsDead() || idWeaponToPickUp < 0 ||
        static_cast<size_t>(idWeaponToPickUp) >= dropedWeapons.size())
        return;
    Object* gun = dropedWeapons[static_cast<size_t>(idWeaponToPickUp)].get();
    // A gun that someone else has taken is inactive on this client once his call has arrived, and
    // it is refused here.
    if (!gun || !gun->activeSelf()) return;
    canPicUpWeapon = false;
    p->weapons().AddWeapon(pickUpWeaponId, 0, -1);
    p->weapons().SetWeapon(pickUpWeaponId);
    show(showHideWeaponButton, true);
    // Goes to all clients, this one included, so the gun disappears from everyone's floor.
    m->view().Call("NetDisableDropedWeapon", room::Target::All, idWeaponToPickUp);
}

void TTTCustomScript::OnDeath() {
    RoomMultiplayerMenu* m = menu();
    PlayerNetworkController* p = me();
    show(showHideWeaponButton, false);
    // Weapons are checked before they are removed, since afterwards the answer would be no for
    // everybody; an unarmed player drops nothing.
    if (!m || !p || !p->weapons().HaveWeapons()) return;
    p->weapons().RemoveAllWeapons();
    const Transform& at = p->object().transform();
    // The gun starts one unit above the player's origin, in his rotation.
    m->view().Call("NetDropWeapon", room::Target::All, at.position() + Vec3(0, 1, 0), at.rotation());
}

void TTTCustomScript::UpdateHealthUI() {
    PlayerNetworkController* p = me();
    if (playerHealth) playerHealth->text = p ? std::to_string(static_cast<int>(p->health().currentHp)) : "";
}

void TTTCustomScript::NetDropWeapon(Vec3 position, Quat rotation) {
    // The push is a fixed direction scaled by dropForce; it is not turned by the rotation here.
    dropGun(world(), dropedWeapons, pickUpGunObject, position, rotation, Vec3(0, 0, 1) * dropForce);
}

void TTTCustomScript::NetResetAllWeapons() {
    hideDroppedGuns(dropedWeapons);
}

void TTTCustomScript::NetDisableDropedWeapon(int id) {
    hideDroppedGun(dropedWeapons, id);
}

// The HUD is looked up by name under the match controller's object on every call. Null means that
// the scene has no such display, and the callers then do nothing.
TTTCustomScript* TraitorHuntRules::script() const {
    Object* hud = menu.object().find(kHud);
    return hud ? hud->get<TTTCustomScript>() : nullptr;
}

void TraitorHuntRules::spawned() {
    if (TTTCustomScript* s = script()) s->OnPlayerCreated();
}

void TraitorHuntRules::frame(float) {
    if (TTTCustomScript* s = script()) s->Frame();
}

void TraitorHuntRules::localPlayerDied() {
    if (TTTCustomScript* s = script()) {
        s->OnDeath();
        // Closing the panel also resets nowSearchBody, so that Frame clears the last target again
        // when the look moves off it.
        s->HideDeadBodyInfo();
    }
}

void TraitorHuntRules::spectating() {
    TTTCustomScript* s = script();
    if (!s) return;
    show(s->rolePanel, false);
    show(s->showHideWeaponButton, false);
    show(s->pickUpWeaponButton, false);
}

void TraitorHuntRules::HideShowWeaponSprite(bool shown) {
    if (TTTCustomScript* s = script(); s && s->showHideWeaponIcon)
        s->showHideWeaponIcon->text = shown ? s->weaponShownIcon : s->weaponHiddenIcon;
}

void TraitorHuntRules::pickUpWeapon(int index) {
    TTTCustomScript* s = script();
    // This way in bypasses the button, so the one-gun-per-life permission that Frame tests before
    // showing it is tested here too.
    if (!s || !s->canPicUpWeapon) return;
    s->idWeaponToPickUp = index;
    s->PickUpWeapon();
}

// The calls reach the add-on of the scene; without one they do nothing.
void TraitorHuntRules::netDropWeapon(Vec3 position, Quat rotation) {
    if (TTTCustomScript* s = script()) s->NetDropWeapon(position, rotation);
}

void TraitorHuntRules::netResetAllWeapons() {
    if (TTTCustomScript* s = script()) s->NetResetAllWeapons();
}

void TraitorHuntRules::netDisableDropedWeapon(int id) {
    if (TTTCustomScript* s = script()) s->NetDisableDropedWeapon(id);
}

void TraitorHuntRules::remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) {
    // The cast is unchecked: it holds as long as these calls arrive while the traitor hunt is the
    // menu's current mode.
    auto rules = [](RoomMultiplayerMenu& m) -> TraitorHuntRules& {
        return static_cast<TraitorHuntRules&>(m.mode());
    };
    // Any player may die armed or take a gun, so those two calls are accepted from everyone, while
    // the reset is accepted from the master. The names must match the strings passed to Call
    // above.
    table.call("NetDropWeapon", CallSender::Anyone, rules, &TraitorHuntRules::netDropWeapon)
        .call("NetResetAllWeapons", CallSender::Master, rules, &TraitorHuntRules::netResetAllWeapons)
        .call("NetDisableDropedWeapon", CallSender::Anyone, rules, &TraitorHuntRules::netDisableDropedWeapon);
}

}  // namespace hb
