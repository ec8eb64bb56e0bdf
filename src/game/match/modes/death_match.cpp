/*
 * Runs both deathmatch variants for the local player: weapons at spawn, the weapon shop, the timed
 * bonus weapon and the feedback for kills. DeathMatchSettings holds the scene's references and
 * forwards button presses to DeathMatchRules, which holds the state. The shop edits newRifleId,
 * newPistolId and newKnifeId, and ApplyNewWeapon copies them to the carried set. The bonus goes
 * round in a loop: ResetBonus starts a wait, the master draws a weapon, NetSetupBonusWeapon
 * announces it on every client, and frame counts it down and resets.
 */
#include "game/match/modes/death_match.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/match/display/status_feed.h"
#include "game/match/firing_aid.h"
#include "game/match/modes/player_name_look.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/round_cycle.h"
#include "game/match/spawning.h"
#include "game/player/input_controls.h"
#include "game/weapons/weapon_script.h"

namespace hb {

namespace {
// Routines are started under these names so that a restart can stop the running one first;
// otherwise two would overlap.
constexpr const char* kBonusRoutine = "StartTimerBeforeBonusWeapon";
constexpr const char* kKillRoutine = "KillStatus";
// Stick movement up to this size does not count as moving: 0.05 leaves the shop open, 0.2 closes
// it.
constexpr float kStickDeadZone = 0.1f;

// Gives null while another mode runs or no match exists, which turns the buttons of the settings
// component into no-ops.
DeathMatchRules* rulesOf(World& world) {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world);
    return menu ? dynamic_cast<DeathMatchRules*>(&menu->mode()) : nullptr;
}
}  // namespace

void DeathMatchSettings::WeaponSelectionCategory::fields(RecordBuilder<WeaponSelectionCategory>& b) {
    b.field("header", &WeaponSelectionCategory::header)
        .field("weaponsId", &WeaponSelectionCategory::weaponsId);
}

HB_DEFINE_COMPONENT(DeathMatchSettings, "DeathMatchSettings") {
    using D = DeathMatchSettings;
    t.field("deathMatchWeapons", &D::deathMatchWeapons)
        .field("minTimeBeforeBonus", &D::minTimeBeforeBonus)
        .field("maxTimeBeforeBonus", &D::maxTimeBeforeBonus)
        .field("bonusTime", &D::bonusTime)
        .field("bonusWeaponPanel", &D::bonusWeaponPanel)
        .field("bonusWeaponName", &D::bonusWeaponName)
        .field("bonusCount", &D::bonusCount)
        .field("bonusTimer", &D::bonusTimer)
        .field("bonusWeaponButtonText", &D::bonusWeaponButtonText)
        .field("greenColor", &D::greenColor)
        .field("selectWeaponPanel", &D::selectWeaponPanel)
        .field("selectWeaponButton", &D::selectWeaponButton)
        .field("timeToSelectWeapon", &D::timeToSelectWeapon)
        .field("shopTimer", &D::shopTimer)
        .field("rememberWeaponsToggle", &D::rememberWeaponsToggle)
        .field("weaponSelection", &D::weaponSelection)
        .field("categoryNormalColor", &D::categoryNormalColor)
        .field("categorySelectedColor", &D::categorySelectedColor)
        .field("weaponSelectionRoot", &D::weaponSelectionRoot)
        .field("weaponSelectionObject", &D::weaponSelectionObject)
        .field("primaryWeapon", &D::primaryWeapon)
        .field("secondaryWeapon", &D::secondaryWeapon)
        .field("meleeWeapon", &D::meleeWeapon)
        .field("deathMatchKillsCounter", &D::deathMatchKillsCounter)
        .field("deathMatchKillCroshair", &D::deathMatchKillCroshair)
        .field("killCroshairDelay", &D::killCroshairDelay)
        .field("killStatusDelay", &D::killStatusDelay)
        .field("tdmRolePanels", &D::tdmRolePanels)
        .op("ShowSelectWeaponPanel", &D::ShowSelectWeaponPanel)
        .op("SelectWeaponCategory", &D::SelectWeaponCategory)
        .op("ApplyNewWeapon", &D::ApplyNewWeapon)
        .op("UpdateRememberWeapons", &D::UpdateRememberWeapons)
        .op("RespawnWithNewWeapon", &D::RespawnWithNewWeapon);
}

void DeathMatchSettings::ShowSelectWeaponPanel() {
    if (auto* rules = rulesOf(world())) rules->ShowSelectWeaponPanel();
}
void DeathMatchSettings::SelectWeaponCategory(int id) {
    if (auto* rules = rulesOf(world())) rules->SelectWeaponCategory(id);
}
void DeathMatchSettings::ApplyNewWeapon() {
    if (auto* rules = rulesOf(world())) rules->ApplyNewWeapon();
}
// Takes effect at the next spawn, when OnPlayerCreated decides between the kept and a random set.
// A missing toggle counts as off.
void DeathMatchSettings::UpdateRememberWeapons() {
    if (auto* rules = rulesOf(world()))
        rules->rememberWeapons = rememberWeaponsToggle && rememberWeaponsToggle->isOn;
}
void DeathMatchSettings::RespawnWithNewWeapon() {
    if (auto* rules = rulesOf(world())) rules->RespawnWithNewWeapon();
}

HB_DEFINE_COMPONENT(WeaponsCategoryElement, "WeaponsCategoryElement") {
    using W = WeaponsCategoryElement;
    t.field("bulletsCount", &W::bulletsCount)
        .field("weaponName", &W::weaponName)
        .field("weaponIcon", &W::weaponIcon)
        .op("SelectItem", &W::SelectItem);
}

void WeaponsCategoryElement::SelectItem() {
    if (auto* rules = rulesOf(world())) rules->SetWeaponId(id, weaponId);
}

// A negative row marks an element that only displays a choice. It also gets weapon id -1, so
// pressing it picks no weapon.
void WeaponsCategoryElement::Show(const WeaponItem& weapon, int row) {
    id = row;
    weaponId = row < 0 ? -1 : weapon.id;
    if (bulletsCount) bulletsCount->text = weapon.bullets;
    if (weaponName) weaponName->text = weapon.name;
    if (weaponIcon) weaponIcon->sprite = weapon.icon;
}

void WeaponsCategoryElement::SetColor(Color color) {
    if (bulletsCount) bulletsCount->color = color;
    if (weaponName) weaponName->color = color;
    if (weaponIcon) weaponIcon->color = color;
}

// Looked up on each call and null when the menu's object has no such component, so callers test it
// and go on without the display.
DeathMatchSettings* DeathMatchRules::settings() const {
    return menu.object().get<DeathMatchSettings>();
}

PlayerNetworkController* DeathMatchRules::me() const {
    return menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
}

// A weapon id doubles as its position in allWeapons, here and throughout these rules. Ids outside
// the list, -1 among them, belong to no slot.
DeathMatchRules::Slot DeathMatchRules::slotOf(int weaponId) const {
    PlayerNetworkController* p = me();
    if (!p || weaponId < 0 || static_cast<size_t>(weaponId) >= p->allWeapons.size()) return Slot::None;
    switch (p->allWeapons[static_cast<size_t>(weaponId)].type) {
        case WeaponType::Rifle:
        case WeaponType::Shotgun:
        case WeaponType::Sniper:
            return Slot::Primary;  // a scoped rifle is a main weapon too
        case WeaponType::Pistol:
        case WeaponType::Revolver:
            return Slot::Secondary;
        case WeaponType::Melee:
        case WeaponType::Knife:
            return Slot::Melee;
    }
    return Slot::None;
}

// Returns -1 when there is no player or no weapon of the class; loadout skips that value.
int DeathMatchRules::randomOfClass(int weaponClass) const {
    PlayerNetworkController* p = me();
    if (!p) return -1;
    std::vector<int> of;
    for (const WeaponItem& w : p->allWeapons)
        if (static_cast<int>(w._class) == weaponClass) of.push_back(w.id);
    if (of.empty()) return -1;
    // The upper bound is the last index: four candidates give a draw from 0 to 3.
    return of[static_cast<size_t>(menu.world().random().range(0, static_cast<int>(of.size()) - 1))];
}

// Replaces everything the player carries. Negative ids are passed over, so {4, -1, 9} hands out
// two weapons.
void DeathMatchRules::loadout(std::initializer_list<int> ids) {
    PlayerNetworkController* p = me();
    if (!p) return;
    p->weapons().RemoveAllWeapons();
    for (int id : ids)
        if (id >= 0) p->weapons().AddWeapon(id, -1, -1);
}

void DeathMatchRules::spawned() {
    OnPlayerCreated();
    if (teams_) OnPlayerCreatedTDM();
}

// Picks the weapons from one of three sources: the bonus set if the respawn was asked for by the
// bonus button, the kept set if the player wants it remembered, or a random one. The random branch
// sets the shop's choices too, so the shop opens showing what is carried.
void DeathMatchRules::OnPlayerCreated() {
    PlayerNetworkController* p = me();
    if (!p) return;
    if (isBonusRespawn) {
        GiveBonusWeapon();
        // The request is used up by one spawn; the next one goes back to the normal set.
        isBonusRespawn = false;
    } else if (rememberWeapons) {
        loadout({pistolId, knifeId, rifleId});
    } else {
        pistolId = newPistolId = randomOfClass(static_cast<int>(WeaponClass::Secondary));
        knifeId = newKnifeId = p->weapons().GetKnifeId();
        rifleId = newRifleId = randomOfClass(static_cast<int>(WeaponClass::Primary));
        loadout({pistolId, knifeId, rifleId});
    }
    DeathMatchSettings* s = settings();
    // While the room waits for players the weapons are handed out but the shop stays shut.
    if (menu.roundState == RoundState::WaitPlayer) {
        if (s && s->selectWeaponButton) s->selectWeaponButton->setActive(false);
        return;
    }
    canShop = true;
    // Without settings the time is 0, and the next frame closes the shop again.
    shopTime = s ? s->timeToSelectWeapon : 0;
    if (s && s->selectWeaponButton) s->selectWeaponButton->setActive(true);
    // Opening the shop changes what the bonus button would do, so its caption has to follow.
    if (nowBonus) refreshBonusCaption();
}

void DeathMatchRules::OnPlayerCreatedTDM() {
    DeathMatchSettings* s = settings();
    if (!s) return;
    for (auto& panel : s->tdmRolePanels)
        if (panel) panel->setActive(false);
    // A negative team id turns into a huge unsigned number here and fails the size test below.
    // Team 0 has no panel; team 2 shows the panel at index 2.
    auto team = static_cast<size_t>(menu.playerTeamId);
    if (menu.playerTeamId != 0 && team < s->tdmRolePanels.size() && s->tdmRolePanels[team])
        s->tdmRolePanels[team]->setActive(true);
}

// Called from frame when the player fires, moves or runs out of time, and from roundEnded. Choices
// not yet applied are not handed out by it.
void DeathMatchRules::DeActiveWeaponSelect() {
    canShop = false;
    if (DeathMatchSettings* s = settings()) {
        if (s->selectWeaponPanel) s->selectWeaponPanel->setActive(false);
        if (s->selectWeaponButton) s->selectWeaponButton->setActive(false);
    }
    // The shop's end is the spawn protection's end.
    if (PlayerNetworkController* p = me(); p && p->IsUnkillable) p->SetUnkillable(false);
    if (nowBonus) refreshBonusCaption();
}

// Shows the shop's pending choices, not the carried weapons. An id outside the list leaves its
// element as it was.
void DeathMatchRules::showSummary() {
    DeathMatchSettings* s = settings();
    PlayerNetworkController* p = me();
    if (!s || !p) return;
    auto show = [&](Handle<WeaponsCategoryElement>& element, int id) {
        if (element && id >= 0 && static_cast<size_t>(id) < p->allWeapons.size())
            element->Show(p->allWeapons[static_cast<size_t>(id)], -1);
    };
    show(s->primaryWeapon, newRifleId);
    show(s->secondaryWeapon, newPistolId);
    show(s->meleeWeapon, newKnifeId);
}

// The button is hidden while the panel is open; ApplyNewWeapon brings it back if the shop still
// runs.
void DeathMatchRules::ShowSelectWeaponPanel() {
    DeathMatchSettings* s = settings();
    if (!s) return;
    showSummary();
    SelectWeaponCategory(0);
    if (s->selectWeaponPanel) s->selectWeaponPanel->setActive(true);
    if (s->selectWeaponButton) s->selectWeaponButton->setActive(false);
}

// Fills the list for one category from a pool of rows that is kept between calls and only grows.
// An unknown category is ignored.
void DeathMatchRules::SelectWeaponCategory(int id) {
    DeathMatchSettings* s = settings();
    PlayerNetworkController* p = me();
    if (!s || !p || id < 0 || static_cast<size_t>(id) >= s->weaponSelection.size()) return;
    for (size_t i = 0; i < s->weaponSelection.size(); ++i)
        if (s->weaponSelection[i].header)
            s->weaponSelection[i].header->color =
                i == static_cast<size_t>(id) ? s->categorySelectedColor : s->categoryNormalColor;
    // All rows are hidden first, so that going from a category of 6 weapons to one of 4 leaves no
    // stale rows 4 and 5.
    for (auto& row : rows_)
        if (row) row->object().setActive(false);
    const auto& ids = s->weaponSelection[static_cast<size_t>(id)].weaponsId;
    for (size_t i = 0; i < ids.size(); ++i) {
        int weaponId = ids[i];
        if (weaponId < 0 || static_cast<size_t>(weaponId) >= p->allWeapons.size()) continue;
        // Row i belongs to position i, also after a position that named no weapon.
        while (rows_.size() <= i) {
            Object* made = s->weaponSelectionRoot && !s->weaponSelectionObject.empty()
                               ? menu.world().instantiate(s->weaponSelectionObject, Vec3(0), Quat(1, 0, 0, 0),
                                                          s->weaponSelectionRoot.get())
                               : nullptr;
            if (made) made->setActive(false);  // shown below once it has a weapon
            // A row that could not be made is stored as null. The entry keeps positions aligned
            // and lets the loop end, since its condition is the pool's size.
            rows_.emplace_back(made ? made->get<WeaponsCategoryElement>() : nullptr);
        }
        WeaponsCategoryElement* row = rows_[i].get();
        if (!row) continue;
        row->object().setActive(true);
        row->Show(p->allWeapons[static_cast<size_t>(weaponId)], static_cast<int>(i));
        bool picked = weaponId == newPistolId || weaponId == newRifleId || weaponId == newKnifeId;
        // SetWeaponId needs this position to take the highlight off again when another row is
        // chosen.
        if (picked) currentSelectedElement = static_cast<int>(i);
        row->SetColor(picked ? s->categorySelectedColor : s->categoryNormalColor);
    }
}

// Moves the highlight and files the weapon under its slot, leaving the other two choices alone.
// Nothing is handed out until ApplyNewWeapon.
void DeathMatchRules::SetWeaponId(int elementId, int weaponId) {
    DeathMatchSettings* s = settings();
    if (!s) return;
    // Accepts any position, because the last selected row may be -1 or may never have been made.
    auto rowAt = [&](int i) -> WeaponsCategoryElement* {
        return i >= 0 && static_cast<size_t>(i) < rows_.size() ? rows_[static_cast<size_t>(i)].get()
                                                               : nullptr;
    };
    if (auto* row = rowAt(currentSelectedElement)) row->SetColor(s->categoryNormalColor);
    if (auto* row = rowAt(elementId)) row->SetColor(s->categorySelectedColor);
    currentSelectedElement = elementId;
    switch (slotOf(weaponId)) {
        case Slot::Primary:
            newRifleId = weaponId;
            break;
        case Slot::Secondary:
            newPistolId = weaponId;
            break;
        case Slot::Melee:
            newKnifeId = weaponId;
            break;
        case Slot::None:
            return;
    }
    showSummary();
}

// The new set replaces all carried weapons, a bonus weapon included.
void DeathMatchRules::ApplyNewWeapon() {
    pistolId = newPistolId;
    knifeId = newKnifeId;
    rifleId = newRifleId;
    loadout({pistolId, knifeId, rifleId});
    DeathMatchSettings* s = settings();
    if (s && s->selectWeaponPanel) s->selectWeaponPanel->setActive(false);
    // The shop's time may have ended while the panel was open, so the button returns only if
    // shopping is still allowed.
    if (s && s->selectWeaponButton) s->selectWeaponButton->setActive(canShop);
    // If the bonus weapon was just dropped and the shop is shut, the caption turns from SELECT to
    // RESPAWN.
    if (nowBonus) refreshBonusCaption();
}

// lastBonusWeapon is a position in the settings' list, not a weapon id: with the list 12, 30, 7 a
// position of 1 gives weapon 30. The result is -1 for a position outside the list.
int DeathMatchRules::bonusWeaponId() const {
    DeathMatchSettings* s = settings();
    if (!s || lastBonusWeapon < 0 || static_cast<size_t>(lastBonusWeapon) >= s->deathMatchWeapons.size())
        return -1;
    return s->deathMatchWeapons[static_cast<size_t>(lastBonusWeapon)];
}

bool DeathMatchRules::holdsBonusWeapon() const {
    PlayerNetworkController* p = me();
    int bonus = bonusWeaponId();
    if (!p || bonus < 0) return false;
    const auto& carried = p->weapons().playerWeapons;
    return std::find(carried.begin(), carried.end(), bonus) != carried.end();
}

// The bonus weapon takes the place of the carried weapon of its own slot and the other two stay,
// so a bonus pistol comes with the usual knife and rifle. A weapon without a slot changes nothing.
void DeathMatchRules::GiveBonusWeapon() {
    int bonus = bonusWeaponId();
    switch (slotOf(bonus)) {
        case Slot::Primary:
            loadout({pistolId, knifeId, bonus});
            break;
        case Slot::Secondary:
            loadout({knifeId, rifleId, bonus});
            break;
        case Slot::Melee:
            loadout({rifleId, pistolId, bonus});
            break;
        case Slot::None:
            break;
    }
}

// The key mirrors the branches of RespawnWithNewWeapon: SELECT when a press acts at once, RESPAWN
// when it costs a respawn, BONUS for team 0, where a press does nothing. A change to one needs the
// same change in the other.
void DeathMatchRules::refreshBonusCaption() {
    DeathMatchSettings* s = settings();
    if (!s || !s->bonusWeaponButtonText) return;
    PlayerNetworkController* p = me();
    std::string key = !p || p->currentRole.teamId == 0  ? "BONUS"
                      : (holdsBonusWeapon() || canShop) ? "SELECT"
                                                        : "RESPAWN";
    s->bonusWeaponButtonText->text = menu.GetTranslate(key);
}

// Tries the cheapest way first: draw the bonus weapon if it is carried, swap the set while the
// shop is open, or else respawn with it.
void DeathMatchRules::RespawnWithNewWeapon() {
    PlayerNetworkController* p = me();
    if (!p || p->currentRole.teamId == 0) return;
    if (holdsBonusWeapon()) {
        const WeaponItem* held = p->weapons().held();
        if (!held || held->id != bonusWeaponId()) p->weapons().SetWeapon(bonusWeaponId());
    } else if (canShop) {
        GiveBonusWeapon();
    } else {
        // Must be set before the respawn is asked for, because OnPlayerCreated reads it to choose
        // the weapons.
        isBonusRespawn = true;
        menu.spawning().OnCreatePlayer(p->currentRole.teamId, true);
    }
    refreshBonusCaption();
}

// Ends the current bonus and begins the wait for the next. lastBonusWeapon is kept, so that the
// next draw can avoid a repeat.
void DeathMatchRules::ResetBonus() {
    currentBonusTime = 0;
    nowBonus = false;
    if (DeathMatchSettings* s = settings(); s && s->bonusWeaponPanel) s->bonusWeaponPanel->setActive(false);
    menu.stopRoutine(kBonusRoutine);
    menu.startRoutine(waitForBonus(), kBonusRoutine);
}

// Every client waits, but only the one that is master after the wait goes on, so a change of
// master in the meantime does not break the loop.
Routine DeathMatchRules::waitForBonus() {
    DeathMatchSettings* s = settings();
    if (!s || s->deathMatchWeapons.empty()) co_return;
    // The upper limit is kept at least one above the lower, so the range is never empty: 20 and 20
    // wait exactly 20, while 20 and 30 wait from 20 to 29.
    int low = s->minTimeBeforeBonus, high = std::max(s->minTimeBeforeBonus + 1, s->maxTimeBeforeBonus);
    co_await wait(menu.world().random().range(low, high - 1));
    if (!menu.isMaster()) co_return;
    // The settings are fetched again after the wait, since the pointer from before it may no
    // longer hold.
    s = settings();
    if (!s || s->deathMatchWeapons.empty()) co_return;
    int count = static_cast<int>(s->deathMatchWeapons.size());
    int next = 0;
    // A list of one weapon is not redrawn: the loop would never end once that weapon was the last
    // bonus.
    if (count > 1) {
        do next = menu.world().random().range(0, count - 1);
        while (next == lastBonusWeapon);
    }
    // Sends the position in the list, which the receivers turn into a weapon through their own
    // settings.
    menu.view().Call("NetSetupBonusWeapon", room::Target::All, next);
}

// Both range checks come before any change, so a position that does not fit this client's lists
// leaves the running bonus as it was.
void DeathMatchRules::NetSetupBonusWeapon(int weaponToBonus) {
    PlayerNetworkController* p = me();
    DeathMatchSettings* s = settings();
    if (!p || !s || weaponToBonus < 0 || static_cast<size_t>(weaponToBonus) >= s->deathMatchWeapons.size())
        return;
    int id = s->deathMatchWeapons[static_cast<size_t>(weaponToBonus)];
    if (id < 0 || static_cast<size_t>(id) >= p->allWeapons.size()) return;
    const WeaponItem& weapon = p->allWeapons[static_cast<size_t>(id)];
    lastBonusWeapon = weaponToBonus;
    nowBonus = true;
    currentBonusTime = s->bonusTime;
    howManyAddForBonus = weapon.points;
    if (s->bonusCount) s->bonusCount->text = "+ " + std::to_string(howManyAddForBonus);
    if (s->bonusWeaponName) s->bonusWeaponName->text = weapon.name;
    if (s->bonusTimer) s->bonusTimer->text = RoundCycle::FloatToTime(currentBonusTime);
    // Outside a playing round the bonus still counts down, but its panel stays hidden.
    if (s->bonusWeaponPanel) s->bonusWeaponPanel->setActive(menu.roundState == RoundState::PlayRound);
    refreshBonusCaption();
}

void DeathMatchRules::frame(float dt) {
    DeathMatchSettings* s = settings();
    if (nowBonus) {
        // Tested before the subtraction, so the reset comes one frame after the time runs out:
        // with 0.01 left and a frame of 0.016 the value drops to -0.006, and the next frame
        // resets.
        if (currentBonusTime > 0) {
            currentBonusTime -= dt;
            if (s && s->bonusTimer) s->bonusTimer->text = RoundCycle::FloatToTime(currentBonusTime);
        } else {
            ResetBonus();
        }
    }
    auto controls = game::InputControls::of(menu.world());
    Vec2 stick = controls.MoveInput();
    // A spawn while the room waits opens no shop, but protects all the same: both end alike.
    PlayerNetworkController* p = me();
    // Evaluated at each use, because closing the shop on movement changes the answer for the
    // timer's check further down in the same frame.
    auto open = [&] { return canShop || (p && p->IsUnkillable); };
    if (open() &&
        (controls.Fire() || std::abs(stick.x) > kStickDeadZone || std::abs(stick.y) > kStickDeadZone))
        DeActiveWeaponSelect();
    // The time goes on running after an early close; when it reaches zero there is then nothing
    // left to close.
    if (shopTime > 0) {
        shopTime -= dt;
        if (s && s->shopTimer) s->shopTimer->text = RoundCycle::FloatToTime(shopTime);
    } else if (open()) {
        DeActiveWeaponSelect();
    }
    if (auto* names = menu.object().get<PlayerNameLook>()) names->UpdateOtherPlayerName(menu);
    menu.firingAid().AutoShooting();
}

void DeathMatchRules::beforeRound() {
    menu.firingAid().CheckAutoShooting();
    killsCount = 0;
}

// The team version only repeats the pre-round reset and never starts the bonus loop, so nowBonus
// is not set by a team round's start.
void DeathMatchRules::roundStarted() {
    if (teams_) {
        beforeRound();
        return;
    }
    ResetBonus();
}

// The bonus panel is only hidden here; the bonus state itself is cleared by ResetBonus at the next
// free-for-all round start or when its time is up.
void DeathMatchRules::roundEnded() {
    DeActiveWeaponSelect();
    if (DeathMatchSettings* s = settings(); s && s->bonusWeaponPanel) s->bonusWeaponPanel->setActive(false);
}

void DeathMatchRules::killedPlayer(PlayerNetworkController&) {
    OnKillPlayer();
}

// The two delays add up: with 0.5 for the cross-hair and 2 for the status, the cross-hair goes
// after 0.5 seconds and the counter after 2.5.
Routine DeathMatchRules::killStatus() {
    DeathMatchSettings* s = settings();
    if (!s) co_return;
    if (s->deathMatchKillsCounter) {
        s->deathMatchKillsCounter->text = "x <b>" + std::to_string(killsCount) + "</b>";
        s->deathMatchKillsCounter->object().setActive(true);
    }
    if (s->deathMatchKillCroshair) s->deathMatchKillCroshair->setActive(true);
    co_await wait(s->killCroshairDelay);
    s = settings();
    if (!s) co_return;
    if (s->deathMatchKillCroshair) s->deathMatchKillCroshair->setActive(false);
    co_await wait(s->killStatusDelay);
    s = settings();
    if (s && s->deathMatchKillsCounter) s->deathMatchKillsCounter->object().setActive(false);
}

// The count goes up before the routine starts, because the routine shows it. Stopping the earlier
// routine keeps its timer from hiding the counter of a newer kill.
void DeathMatchRules::OnKillPlayer() {
    ++killsCount;
    menu.stopRoutine(kKillRoutine);
    menu.startRoutine(killStatus(), kKillRoutine);
    PlayerNetworkController* p = me();
    // Points follow the weapon in hand when the kill is counted, and an empty hand earns none.
    const WeaponItem* held = p ? p->weapons().held() : nullptr;
    pointsToGive = held ? held->points : 0;
    // howManyAddForBonus holds the bonus weapon's own points, so a kill with it counts double: 10
    // becomes 20.
    if (nowBonus && held && held->id == bonusWeaponId()) pointsToGive += howManyAddForBonus;
    DeathMatchSettings* s = settings();
    Color green = s ? s->greenColor : Color(0.3f, 0.9f, 0.4f, 1);
    menu.OnSendUIStatus("<size=45><b><color=" + StatusFeed::ToRGBHex(green) + "><size=45><b>+" +
                            std::to_string(pointsToGive) + "</b></size> " +
                            menu.GetTranslate("points for kill") + "</color></b></size>",
                        true);
    menu.players().AddPoints(menu.localPlayer(), pointsToGive);
}

void DeathMatchRules::remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) {
    // Only the master may send this call. The cast is unchecked and relies on the menu's current
    // mode being a DeathMatchRules, as it is while these rules are the ones in force.
    table.call(
        "NetSetupBonusWeapon", CallSender::Master,
        [](RoomMultiplayerMenu& m) -> DeathMatchRules& { return static_cast<DeathMatchRules&>(m.mode()); },
        &DeathMatchRules::NetSetupBonusWeapon);
}

}  // namespace hb
