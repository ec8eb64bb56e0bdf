#include "game/match/modes/murder.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/foundation/helpers.h"
#include "game/match/display/match_display.h"
#include "game/match/display/status_feed.h"
#include "game/match/firing_aid.h"
#include "game/match/map_settings.h"
#include "game/match/modes/dropped_guns.h"
#include "game/match/network/network_view.h"
#include "game/match/player/murder_player_state.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/spawning.h"
#include "game/player/orbit_camera.h"

namespace hb {

namespace {
constexpr const char* kEvidenceTag = "Evidence";
constexpr const char* kWeaponTag = "WeaponPickUp";
constexpr const char* kBloodTag = "Blood";
constexpr const char* kKillBystanderRoutine = "OnKillBystander";
constexpr const char* kDeathSpectatorRoutine = "SetDeathSpectator";
constexpr const char* kHud = "MurderHud";
constexpr int kSubNames = 20;  // the aliases "subNames0" to "subNames19"
constexpr int kMurdererTeam = 2;
constexpr float kDropHeight = 1.1f, kDropAhead = 0.5f;  // metres

MurderRules* rulesOf(World& world) {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world);
    return menu ? dynamic_cast<MurderRules*>(&menu->mode()) : nullptr;
}

void show(const Handle<Object>& o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

HB_DEFINE_COMPONENT(EvidenceSettings, "EvidenceSettings") {
    using E = EvidenceSettings;
    t.field("lastPoseId", &E::lastPoseId)
        .field("currentPoseID", &E::currentPoseID)
        .field("id", &E::id)
        .field("evidences", &E::evidences);
}

void EvidenceSettings::ResetEvidence() {
    lastPoseId = -1;
    currentPoseID = -1;
    object().setActive(false);
}

HB_DEFINE_COMPONENT(MurderSettings, "MurderSettings") {
    using M = MurderSettings;
    t.field("fakeColors", &M::fakeColors)
        .field("evidencePrefab", &M::evidencePrefab)
        .field("evidenceToSpawnCount", &M::evidenceToSpawnCount)
        .field("evidenceCountText", &M::evidenceCountText)
        .field("pickUpButton", &M::pickUpButton)
        .field("pickUpWeaponButton", &M::pickUpWeaponButton)
        .field("dressingUpButton", &M::dressingUpButton)
        .field("murderRaycastLength", &M::murderRaycastLength)
        .field("otherPlayerRaycastLength", &M::otherPlayerRaycastLength)
        .field("dressingUpRaycastLength", &M::dressingUpRaycastLength)
        .field("fakeName", &M::fakeName)
        .field("fakeNameBackground", &M::fakeNameBackground)
        .field("otherPlayerName", &M::otherPlayerName)
        .field("pickUpGunObject", &M::pickUpGunObject)
        .field("dropForce", &M::dropForce)
        .field("showHideWeaponButton", &M::showHideWeaponButton)
        .field("showHideWeaponIcon", &M::showHideWeaponIcon)
        .field("weaponShownIcon", &M::weaponShownIcon)
        .field("weaponHiddenIcon", &M::weaponHiddenIcon)
        .field("murderRolePanels", &M::murderRolePanels)
        .field("murderRoles", &M::murderRoles)
        .field("evidenceCountPanel", &M::evidenceCountPanel)
        .field("playerTeamMurder", &M::playerTeamMurder)
        .field("gunWeaponId", &M::gunWeaponId)
        .field("blackoutAfterWrongKill", &M::blackoutAfterWrongKill)
        .field("deathViewTime", &M::deathViewTime)
        .op("PickUpEvidence", &M::PickUpEvidence)
        .op("PickUpWeapon", &M::PickUpWeapon)
        .op("DressingUp", &M::DressingUp)
        .op("ShowHideWeaponButton", &M::ShowHideWeaponButton);
}

void MurderSettings::PickUpEvidence() {
    if (auto* rules = rulesOf(world())) rules->PickUpEvidence();
}
void MurderSettings::PickUpWeapon() {
    if (auto* rules = rulesOf(world())) rules->PickUpWeapon();
}
void MurderSettings::DressingUp() {
    if (auto* rules = rulesOf(world())) rules->DressingUp();
}
void MurderSettings::ShowHideWeaponButton() {
    if (auto* rules = rulesOf(world())) rules->ShowHideWeaponButton();
}

MurderSettings* MurderRules::settings() const {
    Object* hud = menu.object().find(kHud);
    return hud ? hud->get<MurderSettings>() : nullptr;
}

PlayerNetworkController* MurderRules::me() const {
    return menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
}

const Color* MurderRules::fakeColor(int colorId) const {
    MurderSettings* s = settings();
    if (!s || colorId < 0 || static_cast<size_t>(colorId) >= s->fakeColors.size()) return nullptr;
    return &s->fakeColors[static_cast<size_t>(colorId)];
}

std::string MurderRules::GetFakeColor(int colorId) const {
    const Color* c = fakeColor(colorId);
    return StatusFeed::ToRGBHex(c ? *c : Color(1, 1, 1, 1));
}

std::string MurderRules::resultLine(int player, const std::string& dead) const {
    const PlayerProperties& props = menu.players();
    const auto& teams = menu.currentGameSettings.teams;
    std::string line = "<size=45><b><color=" + GetFakeColor(props.GetColorId(player)) + ">" +
                       escapeMarkup(menu.GetTranslate(props.GetSubName(player))) + "</color></b></size> " +
                       dead + " | " + menu.GetTranslate("Evidences") + " : <b>" +
                       std::to_string(props.GetEvidenceCount(player)) + "</b>";
    if (teams.size() > kMurdererTeam && props.GetTeam(player) == teams[kMurdererTeam].teamName)
        line +=
            " | " + menu.GetTranslate("Kills") + " : <b>" + std::to_string(props.GetKills(player)) + "</b>";
    return line;
}

// --- Spawn ---

void MurderRules::OnPlayerCreatedMurder() {
    MurderSettings* s = settings();
    PlayerNetworkController* p = me();
    menu.display().ActiveControl(true, true, true, true);
    ++life_;
    if (!s || !p) return;
    if (menu.roundState == RoundState::WaitPlayer) {
        show(s->showHideWeaponButton, false);
        for (auto& evidence : evidenceObject)
            if (evidence) evidence->object().setActive(false);
        switchInterface(false);
        return;
    }
    if (menu.roundState != RoundState::StartRound && menu.roundState != RoundState::PlayRound) return;
    canDressingUp = false;
    show(s->showHideWeaponButton, false);
    switchInterface(false);
    HideShowWeaponSprite(false);
    menu.firingAid().CheckAutoShooting();
    size_t panel = 0;
    if (p->currentRole.teamId == kMurdererTeam) {
        canDressingUp = true;
        menu.firingAid().avtoShooting = true;
        panel = 2;
    } else if (p->currentRole.name == "Detective") {
        panel = 1;
    }
    for (size_t i = 0; i < s->murderRolePanels.size(); ++i) show(s->murderRolePanels[i], i == panel);

    if (menu.isMaster()) {
        for (int id = 0; id < s->evidenceToSpawnCount; ++id) SpawnEvidenceObject(id);
        menu.view().Call("NetResetAllWeapons", room::Target::All);
    }
    evidenceCount = 0;
    menu.players().SetEvidenceCount(menu.localPlayer(), 0);
    showCount();

    int life = life_;
    menu.after(static_cast<float>(menu.currentGameSettings.timeBeforeRound), [this, life] {
        MurderSettings* s = settings();
        PlayerNetworkController* p = me();
        if (life != life_ || !s || !p || p->health().IsDead()) return;
        if (p->currentRole.name == "Bystander") {
            canPicUpWeapon = true;
            show(s->showHideWeaponButton, false);
        } else {
            canPicUpWeapon = false;
            p->weapons().HideShowWeapon();
            show(s->showHideWeaponButton, true);
        }
        switchInterface(true);
    });
}

void MurderRules::switchInterface(bool on) {
    MurderSettings* s = settings();
    if (!s) return;
    if (s->evidenceCountText) s->evidenceCountText->object().setActive(on);
    if (s->fakeName) s->fakeName->object().setActive(on);
    if (s->fakeNameBackground) s->fakeNameBackground->object().setActive(on);
    show(s->playerTeamMurder, on);
    show(s->murderRoles, on);
    show(s->evidenceCountPanel, on);
    show(s->pickUpButton, false);
    show(s->dressingUpButton, false);
    if (!on) show(s->pickUpWeaponButton, false);
}

void MurderRules::showCount() {
    if (MurderSettings* s = settings(); s && s->evidenceCountText)
        s->evidenceCountText->text = std::to_string(evidenceCount);
}

void MurderRules::roleApplied(PlayerNetworkController& player) {
    // The owner's copy sends the disguise the master assigned; the others wear what it sends.
    if (player.isMine()) player.murder().SetupMurderPlayer();
}

void MurderRules::SetMurderSubnames() {
    MurderSettings* s = settings();
    if (!menu.isMaster() || !s) return;
    std::vector<int> players = menu.roomPlayers();
    std::vector<int> names = menu.spawning().GetRandomPointsNumber(kSubNames);
    int colors = static_cast<int>(s->fakeColors.size());
    std::vector<int> colorIds = menu.spawning().GetRandomPointsNumber(std::max(colors, 1));
    for (size_t i = 0; i < players.size(); ++i) {
        menu.players().SetSubName(players[i], "subNames" + std::to_string(names[i % names.size()]));
        menu.players().SetColorId(players[i], colors > 0 ? colorIds[i % colorIds.size()] : 0);
    }
}

void MurderRules::HighlightTeammate() {
    for (Object* o : menu.world().findAllWithTag("Remote"))
        if (auto* player = o->get<PlayerNetworkController>()) player->murder().UpdateHighlight();
}

void MurderRules::SetPlayerUI(const std::string& name, int colorId) {
    MurderSettings* s = settings();
    if (!s) return;
    if (s->fakeName) s->fakeName->text = menu.GetTranslate(name);
    if (const Color* c = fakeColor(colorId); c && s->fakeNameBackground) s->fakeNameBackground->color = *c;
}

void MurderRules::HideShowWeaponSprite(bool shown) {
    MurderSettings* s = settings();
    if (s && s->showHideWeaponIcon)
        s->showHideWeaponIcon->text = shown ? s->weaponShownIcon : s->weaponHiddenIcon;
}

void MurderRules::ShowHideWeaponButton() {
    PlayerNetworkController* p = me();
    if (!p) return;
    p->weapons().HideShowWeapon();
}

// --- Evidence ---

void MurderRules::PickUpEvidence() {
    PlayerNetworkController* p = me();
    if (!p || p->health().IsDead() || evidenceIdToPickUp < 0 ||
        static_cast<size_t>(evidenceIdToPickUp) >= evidenceObject.size())
        return;
    EvidenceSettings* evidence = evidenceObject[static_cast<size_t>(evidenceIdToPickUp)].get();
    if (!evidence || !evidence->object().activeSelf()) return;
    // Hidden here at once, so that a second tap before the master answers asks nothing more.
    evidence->object().setActive(false);
    if (MurderSettings* s = settings()) show(s->pickUpButton, false);
    menu.view().Call("NetAskPickUpEvidence", room::Target::Master, evidenceIdToPickUp,
                     evidence->currentPoseID);
}

void MurderRules::NetAskPickUpEvidence(int id, int pose, const CallInfo& info) {
    if (!menu.isMaster() || id < 0 || static_cast<size_t>(id) >= evidenceObject.size()) return;
    EvidenceSettings* evidence = evidenceObject[static_cast<size_t>(id)].get();
    if (!evidence || evidence->currentPoseID != pose) return;  // it has moved on since
    if (grantedPose_.size() <= static_cast<size_t>(id)) grantedPose_.resize(evidenceObject.size(), -1);
    if (grantedPose_[static_cast<size_t>(id)] == pose) return;  // already given away from there
    grantedPose_[static_cast<size_t>(id)] = pose;
    menu.view().Call("NetEvidenceTaken", room::Target::All, id, room::PlayerRef{info.sender});
    SpawnEvidenceObject(id);
}

void MurderRules::NetEvidenceTaken(int id, room::PlayerRef taker) {
    if (id < 0 || static_cast<size_t>(id) >= evidenceObject.size()) return;
    if (EvidenceSettings* evidence = evidenceObject[static_cast<size_t>(id)].get())
        evidence->object().setActive(false);
    PlayerNetworkController* p = me();
    if (taker.actor != menu.localPlayer() || !p || p->health().IsDead()) return;
    ++evidenceCount;
    menu.players().SetPlusEvidence(menu.localPlayer());
    showCount();
    menu.PlaySound("Evidence");
    if (evidenceCount == kEvidenceToArm && p->currentRole.name == "Bystander" && !p->weapons().HaveWeapons())
        GiveWeapon();
}

void MurderRules::SpawnEvidenceObject(int id) {
    MapSettings* map = MapSettings::instance(menu.world());
    if (!map || map->evidenceSpawnPoints.empty() || id < 0) return;
    int places = static_cast<int>(map->evidenceSpawnPoints.size());
    std::vector<bool> excluded(static_cast<size_t>(places), false), taken(static_cast<size_t>(places), false);
    for (auto& e : evidenceObject) {
        if (!e) continue;
        for (int pose : {e->currentPoseID, e->lastPoseId})
            if (pose >= 0 && pose < places) excluded[static_cast<size_t>(pose)] = true;
        if (e->id != id && e->currentPoseID >= 0 && e->currentPoseID < places)
            taken[static_cast<size_t>(e->currentPoseID)] = true;
    }
    std::vector<int> choice;
    for (int i = 0; i < places; ++i)
        if (!excluded[static_cast<size_t>(i)]) choice.push_back(i);
    // Too few places to keep clear of every current and last one: any place no other evidence holds.
    if (choice.empty())
        for (int i = 0; i < places; ++i)
            if (!taken[static_cast<size_t>(i)]) choice.push_back(i);
    if (choice.empty()) return;
    int pose =
        choice[static_cast<size_t>(menu.world().random().range(0, static_cast<int>(choice.size()) - 1))];
    menu.view().Call("NetSpawnEvidenceObject", room::Target::All, id, pose);
}

void MurderRules::NetSpawnEvidenceObject(int id, int pose) {
    MurderSettings* s = settings();
    MapSettings* map = MapSettings::instance(menu.world());
    if (!s || !map || id < 0 || id >= s->evidenceToSpawnCount || pose < 0 ||
        static_cast<size_t>(pose) >= map->evidenceSpawnPoints.size())
        return;
    Object* point = map->evidenceSpawnPoints[static_cast<size_t>(pose)].get();
    if (!point) return;
    while (evidenceObject.size() <= static_cast<size_t>(id)) {
        Object* made = menu.world().instantiate(s->evidencePrefab, Vec3(0), Quat(1, 0, 0, 0));
        EvidenceSettings* e = made ? made->get<EvidenceSettings>() : nullptr;
        if (!e) return;
        e->id = static_cast<int>(evidenceObject.size());
        made->setActive(false);
        evidenceObject.emplace_back(e);
    }
    EvidenceSettings* e = evidenceObject[static_cast<size_t>(id)].get();
    if (!e) return;
    e->object().setActive(true);
    for (auto& model : e->evidences) show(model, false);
    e->lastPoseId = e->currentPoseID;
    e->currentPoseID = pose;
    // Placed anew: it may be taken again, even where it once was.
    if (static_cast<size_t>(id) < grantedPose_.size()) grantedPose_[static_cast<size_t>(id)] = -1;
    if (!e->evidences.empty()) show(e->evidences.front(), true);
    e->object().transform().setPosition(point->transform().position());
    e->object().transform().setRotation(point->transform().rotation());
}

// --- Each frame ---

void MurderRules::frame(float) {
    menu.firingAid().AutoShooting();
    UpdateMurder();
}

void MurderRules::UpdateMurder() {
    MurderSettings* s = settings();
    PlayerNetworkController* p = me();
    // Reloading is offered only with a gun drawn: the bystanders start unarmed, the knife never reloads.
    const WeaponItem* held = p ? p->weapons().held() : nullptr;
    show(menu.display().reloadButton, held && held->type != WeaponType::Knife &&
                                          p->weapons().weaponVisibility && !p->health().IsDead() &&
                                          p->activeControl);
    auto* physics = menu.world().services().find<PhysicsWorld>();
    if (!s || !p || !physics || !p->mainCamera || !p->mainCamera->activeInHierarchy()) {
        if (s) {
            show(s->pickUpButton, false);
            show(s->pickUpWeaponButton, false);
            show(s->dressingUpButton, false);
        }
        return;
    }
    const Transform& eye = p->mainCamera->transform();
    Vec3 from = eye.position(), along = eye.forward();

    auto hit = physics->raycast(from, along, s->murderRaycastLength);
    EvidenceSettings* evidence = hit && hit->object && hit->object->tag() == kEvidenceTag
                                     ? hit->object->root().get<EvidenceSettings>()
                                     : nullptr;
    if (evidence) evidenceIdToPickUp = evidence->id;
    show(s->pickUpButton, evidence != nullptr);
    if (canPicUpWeapon) {
        int gun = hit && hit->object && hit->object->tag() == kWeaponTag
                      ? indexNamed(hit->object->root().name())
                      : -1;
        if (gun >= 0) idWeaponToPickUp = gun;
        show(s->pickUpWeaponButton, gun >= 0);
    }

    auto look = physics->raycast(from, along, s->otherPlayerRaycastLength);
    if (look && look->object && look->object->tag() == kBloodTag) {
        Object& root = look->object->root();
        if (!otherPlayer || &otherPlayer->object() != &root)
            otherPlayer = root.get<PlayerNetworkController>();
        if (PlayerNetworkController* other = otherPlayer.get()) {
            if (s->otherPlayerName) {
                s->otherPlayerName->text = menu.GetTranslate(other->murder().subName);
                s->otherPlayerName->color = other->murder().playerCurrentCustomColor;
            }
            if (canDressingUp) {
                personIsDead = other->health().IsDead();
                if (personIsDead) {
                    dressingUpColorId = other->murder().currentColorId;
                    dressingUpName = other->murder().subName;
                }
            }
        }
    } else {
        if (s->otherPlayerName) s->otherPlayerName->text.clear();
        otherPlayer = nullptr;
    }

    if (canDressingUp) {
        bool can = false;
        if (evidenceCount > 0 && personIsDead) {
            auto near = physics->raycast(from, along, s->dressingUpRaycastLength);
            can = near && near->object && near->object->tag() == kBloodTag && otherPlayer;
        }
        show(s->dressingUpButton, can);
    }
}

void MurderRules::DressingUp() {
    PlayerNetworkController* p = me();
    if (!p || !canDressingUp || evidenceCount <= 0 || !personIsDead || dressingUpName.empty()) return;
    p->murder().SetupMurderPlayer(dressingUpColorId, dressingUpName);
    --evidenceCount;
    showCount();
    menu.PlaySound("Disguise");
}

// --- Guns ---

void MurderRules::GiveWeapon() {
    PlayerNetworkController* p = me();
    MurderSettings* s = settings();
    if (!p || !s) return;
    canPicUpWeapon = false;
    show(s->pickUpWeaponButton, false);
    p->weapons().AddWeapon(s->gunWeaponId, -1, -1);
    p->weapons().SetWeapon(s->gunWeaponId);
    HideShowWeaponSprite(true);
    show(s->showHideWeaponButton, true);
}

void MurderRules::DropWeapon() {
    PlayerNetworkController* p = me();
    MurderSettings* s = settings();
    if (!p || !s) return;
    show(s->showHideWeaponButton, false);
    p->weapons().RemoveAllWeapons();
    // The gun leaves from the chest, a little ahead of the body.
    const Transform& body = p->object().transform();
    Vec3 drop = body.position() + Vec3(0, kDropHeight, 0) + body.forward() * kDropAhead;
    menu.view().Call("NetDropWeapon", room::Target::All, drop, body.rotation(), body.forward());
}

void MurderRules::NetDropWeapon(Vec3 position, Quat rotation, Vec3 dropVector) {
    MurderSettings* s = settings();
    if (!s) return;
    dropGun(menu.world(), dropedWeapons, s->pickUpGunObject, position, rotation, dropVector * s->dropForce);
}

void MurderRules::NetResetAllWeapons() {
    hideDroppedGuns(dropedWeapons);
}

void MurderRules::NetDisableDropedWeapon(int id) {
    hideDroppedGun(dropedWeapons, id);
}

void MurderRules::PickUpWeapon() {
    MurderSettings* s = settings();
    PlayerNetworkController* p = me();
    if (s) show(s->pickUpWeaponButton, false);
    if (!p || !canPicUpWeapon || p->health().IsDead() || idWeaponToPickUp < 0 ||
        static_cast<size_t>(idWeaponToPickUp) >= dropedWeapons.size())
        return;
    Object* gun = dropedWeapons[static_cast<size_t>(idWeaponToPickUp)].get();
    if (!gun || !gun->activeSelf()) return;
    GiveWeapon();
    menu.view().Call("NetDisableDropedWeapon", room::Target::All, idWeaponToPickUp);
}

void MurderRules::pickUpWeapon(int index) {
    PlayerNetworkController* p = me();
    if (!canPicUpWeapon || !p || p->health().IsDead()) return;
    idWeaponToPickUp = index;
    PickUpWeapon();
}

// --- Kills and deaths ---

void MurderRules::killedPlayer(PlayerNetworkController& victim) {
    OnKillPlayer(victim.currentRole.teamId == kMurdererTeam);
}

void MurderRules::OnKillPlayer(bool isKilledMurder) {
    if (canDressingUp) return;
    PlayerNetworkController* p = me();
    if (!p) return;
    // The mode's own line: the real names stay hidden behind the alias and the side.
    const GameSettings& g = menu.currentGameSettings;
    Color killerColor = p->murder().playerCurrentCustomColor;
    Color victimColor = g.teams.size() > 2 ? g.teams[isKilledMurder ? 2 : 1].teamColor : Color(1, 1, 1, 1);
    menu.feed().SendKillStatus(menu.GetTranslate(p->murder().subName), killerColor,
                               menu.GetTranslate(isKilledMurder ? "Murdera" : "Innocent"), victimColor,
                               false);
    if (isKilledMurder) return;
    menu.stopRoutine(kKillBystanderRoutine);
    menu.startRoutine(onKillBystander(), kKillBystanderRoutine);
}

Routine MurderRules::onKillBystander() {
    canPicUpWeapon = false;
    DropWeapon();
    menu.display().FadeScreen(true, "");
    MurderSettings* s = settings();
    co_await wait(s ? s->blackoutAfterWrongKill : 10);
    canPicUpWeapon = true;
    menu.display().FadeScreen(false, "");
}

void MurderRules::OnDeathMurder() {
    PlayerNetworkController* p = me();
    if (p && p->currentRole.teamId != kMurdererTeam && p->weapons().HaveWeapons()) DropWeapon();
    canPicUpWeapon = false;
    menu.stopRoutine(kDeathSpectatorRoutine);
    menu.startRoutine(setDeathSpectator(), kDeathSpectatorRoutine);
}

Routine MurderRules::setDeathSpectator() {
    // The dying player sees only his own body against black for a moment.
    Spectator* spectator = menu.spectator.get();
    Camera* camera = spectator ? spectator->camera.get() : nullptr;
    if (!spectator || !camera) co_return;
    spectator->canChangeTarget = false;
    int allLayers = camera->cullingMask;
    ClearFlags clear = camera->clearFlags;
    Color background = camera->backgroundColor;
    camera->cullingMask = 1 << 9;  // "LocalPlayer"
    camera->clearFlags = ClearFlags::Color;
    camera->backgroundColor = Color(0, 0, 0, 1);
    MurderSettings* s = settings();
    co_await wait(s ? s->deathViewTime : 4.5f);
    spectator = menu.spectator.get();
    camera = spectator ? spectator->camera.get() : nullptr;
    if (!spectator || !camera) co_return;
    spectator->canChangeTarget = true;
    camera->cullingMask = allLayers;
    camera->clearFlags = clear;
    camera->backgroundColor = background;
}

void MurderRules::OnSpectateMurder() {
    ++life_;  // the arming of this life is off
    MurderSettings* s = settings();
    if (s) show(s->showHideWeaponButton, false);
    switchInterface(false);
    if (s) show(s->pickUpWeaponButton, false);
    menu.display().ActiveControl(false, false, false, false);
}

void MurderRules::remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) {
    auto rules = [](RoomMultiplayerMenu& m) -> MurderRules& { return static_cast<MurderRules&>(m.mode()); };
    // The master places the clues and settles who took one; the ids and places are checked on arrival.
    table.call("NetSpawnEvidenceObject", CallSender::Master, rules, &MurderRules::NetSpawnEvidenceObject)
        .call("NetAskPickUpEvidence", CallSender::Anyone, rules, &MurderRules::NetAskPickUpEvidence)
        .alsoToOne()
        .call("NetEvidenceTaken", CallSender::Master, rules, &MurderRules::NetEvidenceTaken)
        .call("NetResetAllWeapons", CallSender::Master, rules, &MurderRules::NetResetAllWeapons)
        .call("NetDropWeapon", CallSender::Anyone, rules, &MurderRules::NetDropWeapon)
        .call("NetDisableDropedWeapon", CallSender::Anyone, rules, &MurderRules::NetDisableDropedWeapon);
}

}  // namespace hb
