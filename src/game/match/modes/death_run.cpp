/*
 * Decides how a death run round ends and serves the trap button. A player's arrival at an end goes
 * out as a remote call, each client records the first one it accepts, and the client whose own
 * player arrived carries out the ending. Showing the trap button stores a trap id, which a press
 * sends to the room. The arrival state is cleared before each round, so that a new one can be
 * accepted.
 */
#include "game/match/modes/death_run.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/map/net_event_system.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

namespace {
constexpr int kEndKillsDeaths = 0;
constexpr int kEndGivesWeapon = 1;
constexpr int kDeathsTeam = 2;
constexpr int kEndDamage = 1000;  // more than any role's hit points
}  // namespace

HB_DEFINE_COMPONENT(DeathRunSettings, "DeathRunSettings") {
    t.field("trapButton", &DeathRunSettings::trapButton)
        .field("WeaponIdToGive", &DeathRunSettings::WeaponIdToGive)
        .op("PressTrapButton", &DeathRunSettings::PressTrapButton);
}

void DeathRunSettings::PressTrapButton() {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world());
    if (auto* rules = menu ? dynamic_cast<DeathRunRules*>(&menu->mode()) : nullptr) rules->PressTrapButton();
}

DeathRunSettings* DeathRunRules::settings() const {
    return menu.object().get<DeathRunSettings>();
}

void DeathRunRules::OnPlayerCreatedDeathRun() {
    HideTrapButton();
}

void DeathRunRules::beforeRound() {
    endTriggerEntered = false;
    playerWhoEnter = 0;
    // -1 stands for no end, since 0 is a real ending.
    currentEndNumber = -1;
}

void DeathRunRules::EnterEndTrigger(int endNumber) {
    // This only spares needless calls: two players can both pass here before either call arrives,
    // so NetEnterEndTrigger tests the same again.
    if (endTriggerEntered || menu.roundState != RoundState::PlayRound) return;
    menu.view().Call("NetEnterEndTrigger", room::Target::All, endNumber, room::PlayerRef{menu.localPlayer()});
}

void DeathRunRules::NetEnterEndTrigger(int endNumber, room::PlayerRef whoEnter, const CallInfo& info) {
    // Only a runner may claim his own arrival.
    if (whoEnter.actor != info.sender) return;
    if (endTriggerEntered || menu.roundState != RoundState::PlayRound) return;
    endTriggerEntered = true;
    playerWhoEnter = whoEnter.actor;
    currentEndNumber = endNumber;
    // The arrival is recorded everywhere, but the ending runs on one client, or its damage would
    // be dealt once per client.
    if (whoEnter.actor != menu.localPlayer()) return;
    switch (endNumber) {
        case kEndKillsDeaths:
            killAllDeaths();
            break;
        case kEndGivesWeapon:
            giveWeapon();
            break;
        default:
            break;  // the other ends are only a way out
    }
}

void DeathRunRules::killAllDeaths() {
    for (Object* o : menu.world().findAllWithTag("Remote")) {
        auto* death = o->get<PlayerNetworkController>();
        if (!death || death->currentRole.teamId != kDeathsTeam || death->health().IsDead()) continue;
        death->health().TotalDamage(kEndDamage, "kill");
    }
}

void DeathRunRules::giveWeapon() {
    DeathRunSettings* s = settings();
    PlayerNetworkController* me = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    // Negative ids are refused before the cast, which would turn -1 into a huge index.
    if (!s || !me || s->WeaponIdToGive < 0 || static_cast<size_t>(s->WeaponIdToGive) >= me->allWeapons.size())
        return;
    me->weapons().AddWeapon(s->WeaponIdToGive, -1, -1);  // full magazine, in hand
}

void DeathRunRules::ActiveTrapButton(int id) {
    // Kept even without a button to show; a later trap replaces it.
    eventId = id;
    if (DeathRunSettings* s = settings(); s && s->trapButton) s->trapButton->setActive(true);
}

void DeathRunRules::HideTrapButton() {
    if (DeathRunSettings* s = settings(); s && s->trapButton) s->trapButton->setActive(false);
}

void DeathRunRules::PressTrapButton() {
    DeathRunSettings* s = settings();
    // eventId outlives the hiding of the button, so the visible button is what tells that a trap
    // is on offer.
    if (!s || !s->trapButton || !s->trapButton->activeSelf()) return;
    menu.view().Call("EventProcessing", room::Target::AllBuffered, eventId);
    HideTrapButton();
}

void DeathRunRules::remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) {
    table.call(
        "NetEnterEndTrigger", CallSender::Anyone,
        [](RoomMultiplayerMenu& m) -> DeathRunRules& { return static_cast<DeathRunRules&>(m.mode()); },
        &DeathRunRules::NetEnterEndTrigger);
}

}  // namespace hb
