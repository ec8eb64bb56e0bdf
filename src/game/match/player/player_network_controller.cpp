/*
 * Keeps one player's object in step on every client. At its first enable a copy is cut down to
 * what it needs: the owner's gets cameras, input and weapon layers, the others get hit boxes that
 * pass shots back to the controller. Changes that all must see are sent through the network view
 * by name, and the call table leads each name to a method here or on one of the parts. A role
 * set-up is the main such path, filling the role first because weapons, hit points and clothes
 * depend on it. The owner's copy also answers each newcomer and repeats its hit points as frames
 * pass.
 */
#include "game/match/player/player_network_controller.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "game/match/mode_rules.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_steps.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/spawning.h"
#include "game/player/camera_look.h"
#include "game/player/input_manager.h"
#include "game/player/player_animation.h"
#include "game/player/player_controller.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/weapon_script.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kFirstPersonWeaponLayer = 10;

// The fallback covers both a world without a scene library and a library that lacks the name. The
// test is on the optional, not on its value, so a layer found at index 0 counts as found.
int layerNamed(World& world, const std::string& name, int fallback) {
    SceneLibrary* library = world.sceneLibrary();
    auto index = library ? library->layerIndex(name) : std::nullopt;
    return index ? *index : fallback;
}

// Overwrites the layer of everything below the object, whatever each child had before.
void setLayerDeep(Object& o, int layer) {
    o.setLayer(layer);
    for (Object* child : o.children()) setLayerDeep(*child, layer);
}

// The weapons in hand go to the weapon camera's layer; their lights stay where they were, so that a
// muzzle flash still lights the world around the player.
void setWeaponLayerDeep(Object& o, int layer) {
    // Only the object that holds the light is passed over. The walk still goes on to its children,
    // so a mesh hanging below a light is moved.
    if (!o.get<Light>()) o.setLayer(layer);
    for (Object* child : o.children()) setWeaponLayerDeep(*child, layer);
}
}  // namespace

void PlayerNetworkController::HitBoxes::fields(RecordBuilder<HitBoxes>& b) {
    b.field("box", &HitBoxes::box)
        .field("damage", &HitBoxes::damage)
        .field("substring", &HitBoxes::substring);
}

HB_DEFINE_COMPONENT(PlayerNetworkController, "PlayerNetworkController") {
    using P = PlayerNetworkController;
    // Only authored members are bound. State such as currentRole, cachedRoleName and IsUnkillable
    // is left out and starts from its in-class value on each copy.
    t.field("unkillableHighlighter", &P::unkillableHighlighter)
        .field("remoteObjectsToDeactivate", &P::remoteObjectsToDeactivate)
        .field("localObjectsToDeactivate", &P::localObjectsToDeactivate)
        .field("remoteComponentsToDeactivate", &P::remoteComponentsToDeactivate)
        .field("thirdPersonModels", &P::thirdPersonModels)
        .field("playerClothes", &P::playerClothes)
        .field("mainCamera", &P::mainCamera)
        .field("weaponCamera", &P::weaponCamera)
        .field("hitBoxes", &P::hitBoxes)
        .field("allWeapons", &P::allWeapons)
        .field("weaponAudio", &P::weaponAudio)
        .field("timeBeforeRespawn", &P::timeBeforeRespawn)
        .field("customizations", &P::customizations)
        .field("handsSkin", &P::handsSkin)
        .field("hidersMaterial", &P::hidersMaterial)
        .field("seakersMaterial", &P::seakersMaterial)
        .field("walkSounds", &P::walkSounds)
        .field("walkRandomPitch", &P::walkRandomPitch)
        .field("playerAudio", &P::playerAudio)
        .field("murderMaterial", &P::murderMaterial)
        .field("highlightEffect", &P::highlightEffect);
}

// Each part is handed a reference to the controller that owns it, so a part must not outlive it.
// The parts are built in the order of their declaration, with propHunt_ made between steps_ and
// murder_ by its in-class initialiser.
PlayerNetworkController::PlayerNetworkController()
    : health_(std::make_unique<PlayerHealth>(*this)),
      weapons_(std::make_unique<PlayerWeapons>(*this)),
      appearance_(std::make_unique<PlayerAppearance>(*this)),
      steps_(std::make_unique<PlayerSteps>(*this)),
      murder_(std::make_unique<MurderPlayerState>(*this)) {}
// Defined here because the header only forward-declares PlayerHealth and PlayerSteps, and
// unique_ptr needs the complete types to delete them.
PlayerNetworkController::~PlayerNetworkController() = default;

// The names must match those given to Call and CallTo, and the second argument says whose call is
// accepted. Where an accessor such as health comes before the method, it picks the part that the
// method runs on.
const RemoteCallTable& PlayerNetworkController::remoteCalls() const {
    using P = PlayerNetworkController;
    // Built once and shared by all controllers, which works because it holds member pointers and
    // no instance.
    static const RemoteCallTable table =
        RemoteCallTable::of<P>()
            .call("NetSetupPlayer", CallSender::Owner, &P::NetSetupPlayer)
            .call("NetSetUnkillable", CallSender::Owner, &P::NetSetUnkillable)
            // Anyone may hurt anyone: each shooter decides its own hits (see PlayerHealth).
            .call("DoDamage", CallSender::Anyone, &P::health, &PlayerHealth::DoDamage)
            .call("NetKillConfirmed", CallSender::Owner, &P::health, &PlayerHealth::NetKillConfirmed)
            .call("NetSetHp", CallSender::Owner, &P::health, &PlayerHealth::NetSetHp)
            .call("SetThirdPersonWeapon", CallSender::Owner, &P::weapons,
                  &PlayerWeapons::SetThirdPersonWeapon)
            .call("NetPlayShotSound", CallSender::Owner, &P::weapons, &PlayerWeapons::NetPlayShotSound)
            .call("NetPlayStepSounds", CallSender::Owner, &P::steps, &PlayerSteps::NetPlayStepSounds)
            .call("NetSetCharacterCustomizations", CallSender::Owner, &P::appearance,
                  &PlayerAppearance::NetSetCharacterCustomizations)
            .call("NetSetupWeaponsSkin", CallSender::Owner, &P::appearance,
                  &PlayerAppearance::NetSetupWeaponsSkin)
            .call("NetSetupWeaponSkin", CallSender::Owner, &P::appearance,
                  &PlayerAppearance::NetSetupWeaponSkin)
            .call("NetSetPlayerSkin", CallSender::Owner, &P::appearance, &PlayerAppearance::NetSetPlayerSkin)
            .call("NetActivePlayerModel", CallSender::Owner, &P::appearance,
                  &PlayerAppearance::NetActivePlayerModel)
            .call("NetSetupProphuntPlayer", CallSender::Owner, &P::propHunt,
                  &PropHuntPlayerState::NetSetupProphuntPlayer)
            .call("NetSetProp", CallSender::Owner, &P::propHunt, &PropHuntPlayerState::NetSetProp)
            .call("NetSetupMurderPlayer", CallSender::Owner, &P::murder,
                  &MurderPlayerState::NetSetupMurderPlayer)
            .call("NetIdentifyBody", CallSender::Anyone, &P::murder, &MurderPlayerState::NetIdentifyBody)
            // A teleport is the room's decision, never another player's.
            .call("NetMovePlayer", CallSender::Master, &P::murder, &MurderPlayerState::NetMovePlayer);
    return table;
}

// The object must carry a NetworkView here, while isMine and owner also cope without one,
// answering false and 0.
NetworkView& PlayerNetworkController::view() const {
    return *object().get<NetworkView>();
}

bool PlayerNetworkController::isMine() const {
    auto* v = object().get<NetworkView>();
    return v && v->isMine();
}

int PlayerNetworkController::owner() const {
    auto* v = object().get<NetworkView>();
    return v ? v->owner() : 0;
}

// Can be null, which the role set-up and the newcomer handler check for. PlayerHealth dereferences
// it directly, so its damage and death paths need a running match.
RoomMultiplayerMenu* PlayerNetworkController::match() const {
    return RoomMultiplayerMenu::instance(world());
}

void PlayerNetworkController::awake() {
    object().setTag(isMine() ? "Player" : "Remote");
    if (auto* network = world().services().find<RoomNetwork>()) {
        // The animator on the third-person model is preferred. The search through the whole object
        // is only for a model that is unset or has no animator on its own object.
        Animator* body = thirdPersonModels ? thirdPersonModels->get<Animator>() : nullptr;
        if (!body) body = object().getInChildren<Animator>(true);
        if (body) network->observeAnimator(view(), *body);
        // The owner's copy re-sends what a newcomer must see of it.
        listen(network->rooms().onPlayerEntered, [this](int newcomer) {
            // Each client's copy hears of the newcomer, but only the owner may send the calls
            // below.
            if (!isMine()) return;
            appearance().SetCharacterCustomizations(newcomer);
            appearance().SetupWeaponSkins(newcomer);
            // Without a role there is nothing more to tell: the newcomer will get the role with
            // everyone else when SetupPlayer sends it.
            if (cachedRoleName.empty()) return;
            // The role must go before the hit points, since NetSetHp is ignored until SetHp has
            // run and is clamped to the role's full count. With a role of 100 and 40 left, the
            // newcomer's copy goes to 100, then to 40, and a kept early hit of 10 then leaves 30.
            view().CallTo(newcomer, "NetSetupPlayer", cachedRoleName);
            // The role alone would give full hit points: the newcomer is told how many are left.
            view().CallTo(newcomer, "NetSetHp", static_cast<int>(health().currentHp));
            propHunt().SendTo(newcomer);
            // A negative colour id means that no disguise was given, so 0 is a valid colour.
            if (murder().currentColorId >= 0) {
                view().CallTo(newcomer, "NetSetupMurderPlayer", murder().currentColorId, murder().subName);
                // The customisation above drew a fresh skin tone for the newcomer: in murder the
                // look is a clue, so it is told the one that everyone else sees.
                view().CallTo(newcomer, "NetSetPlayerSkin", appearance().currentSkin());
            }
            RoomMultiplayerMenu* m = match();
            const WeaponItem* held = weapons().held();
            if (m && m->currentGameSettings.enableWeapons && held && weapons().weaponVisibility &&
                weapons().HaveWeapons())
                view().Call("SetThirdPersonWeapon", room::Target::All, held->id);
            if (m && m->gameType() == GameType::DeathMatch && IsUnkillable) SetUnkillable(true);
        });
    }
}

// The flag lets set-up run once even if the object is enabled again. A second run on a remote copy
// would add another HitBox to each body part.
void PlayerNetworkController::onEnable() {
    if (setUp_) return;
    setUp_ = true;
    if (isMine())
        setUpLocal();
    else
        setUpRemote();
}

void PlayerNetworkController::update() {
    if (!isMine()) return;
    steps().update(world().deltaTime());
    // RepeatHp adds up these frame times and sends once they reach 3 seconds, so at 0.02 seconds a
    // frame about every 150th frame sends.
    health().RepeatHp(world().deltaTime());
}

// Only empty handles are looked up, so this can be repeated cheaply. Both setUpLocal and the role
// set-up call it, so neither relies on the other having run first.
void PlayerNetworkController::findComponents() {
    if (!playerCamera_) playerCamera_ = object().getInChildren<CameraLook>(true);
    if (!input_) input_ = object().get<InputManager>();
    if (!playerController_) playerController_ = object().get<PlayerController>();
}

void PlayerNetworkController::setUpRemote() {
    for (auto& o : remoteObjectsToDeactivate)
        if (o) o->destroy();
    for (auto& c : remoteComponentsToDeactivate)
        if (c) world().destroy(*c);
    if (auto* motor = object().get<CharacterController>()) world().destroy(*motor);
    int remoteLayer = layerNamed(world(), "RemotePlayer", 0);
    for (auto& entry : hitBoxes) {
        if (!entry.box) continue;
        Object& part = entry.box->object();
        part.add<HitBox>().Setup(entry.damage, *this, entry.substring);
        part.setLayer(remoteLayer);
        part.setTag("Blood");  // the body parts that looks and the firing aid know players by
        entry.box->isTrigger = true;
    }
    // This comes after the hit boxes and reaches all children, so a hit part placed below one of
    // these objects would end on layer 0.
    for (auto& o : playerClothes)
        if (o) setLayerDeep(*o, 0);
}

void PlayerNetworkController::setUpLocal() {
    findComponents();
    for (auto& o : localObjectsToDeactivate)
        if (o) o->setActive(false);
    // Each shooter decides hits against its copies of other players, so the owner's own body needs
    // no hit colliders. The list is cleared because its handles now point to destroyed colliders.
    for (auto& entry : hitBoxes)
        if (entry.box) world().destroy(*entry.box);
    hitBoxes.clear();
    object().setLayer(kIgnoreRaycastLayer);
    int localLayer = layerNamed(world(), "LocalPlayer", 9);
    for (auto& o : playerClothes)
        if (o) setLayerDeep(*o, localLayer);
    // The weapons in hand are the weapon camera's alone; the eye does not draw that layer.
    int weaponLayer = layerNamed(world(), "FirstPersonWeapon", kFirstPersonWeaponLayer);
    for (const WeaponItem& w : allWeapons)
        if (w.script) setWeaponLayerDeep(w.script->object(), weaponLayer);
    // Everyone dresses this player as its owner chose.
    appearance().SetCharacterCustomizations();
    appearance().SetupWeaponSkins();
}

// Nothing is subtracted here. PlayerHealth drops a negative or forbidden damage and sends the rest
// to all copies, this one included, with this client's player as the attacker.
void PlayerNetworkController::TotalDamage(int damage, const std::string& weapon) {
    health().TotalDamage(damage, weapon);
}

void PlayerNetworkController::PlayShotSound() {
    weapons().PlayShotSound();
}

void PlayerNetworkController::setFlag(const char* name, bool value) {
    auto* animation = object().getInChildren<PlayerAnimation>(true);
    if (animation && animation->animator) animation->animator->setBool(name, value);
}

void PlayerNetworkController::SetupPlayer(const std::string& roleName) {
    view().Call("NetSetupPlayer", room::Target::All, roleName);
}

void PlayerNetworkController::NetSetupPlayer(const std::string& roleName) {
    RoomMultiplayerMenu* m = match();
    if (!m) return;
    currentRole = m->spawning().GetRoleByName(roleName);
    // The name is taken from the role that was found, not from the argument, and it is what
    // newcomers are sent later.
    cachedRoleName = currentRole.name;
    playerColor = currentRole.color;
    if (isMine()) {
        // FirstPerson uses the camera look and the input found here, so this has to come before
        // it.
        findComponents();
        if (auto* animation = object().getInChildren<PlayerAnimation>(true))
            animation->ReloadAnimationSettings();
        FirstPerson();
        weapons().SetupRoleWeapons();
        if (m->gameType() == GameType::DeathMatch || m->gameType() == GameType::TDM) SetUnkillable(true);
    }
    // Also starts a new life: the damage history and kill confirmation are cleared, and on the
    // owner's copy the player is marked as not dead. A role taken in mid-life therefore restores
    // full hit points.
    health().SetHp(currentRole.health);
    appearance().SetColoredTeamClothes();
    // The mode comes last, so that it finds the role and hit points already in place.
    m->mode().roleApplied(*this);
}

void PlayerNetworkController::SetSpawnPosition(const Object& point) {
    world().log().info("set spawn point {}", point.name());
    // The look is given the same rotation as the body, so both face the way the point does. The
    // handle is filled only on the owner's copy.
    if (playerCamera_) playerCamera_->SetRotationValues(point.transform().rotation());
    object().transform().setPosition(point.transform().position());
    object().transform().setRotation(point.transform().rotation());
}

void PlayerNetworkController::FirstPerson() {
    if (mainCamera) mainCamera->setActive(true);
    AllowControlPlayer(true);
    if (playerCamera_) playerCamera_->setEnabled(true);
    if (thirdPersonModels) thirdPersonModels->setActive(false);
    if (weaponCamera) weaponCamera->setEnabled(true);
}

// The main camera and the look go off whatever the argument is. It only chooses between showing
// the body and keeping the weapon camera on.
void PlayerNetworkController::SetThirdPerson(bool active) {
    if (mainCamera) mainCamera->setActive(false);
    if (playerCamera_) playerCamera_->setEnabled(false);
    if (thirdPersonModels) thirdPersonModels->setActive(active);
    if (weaponCamera) weaponCamera->setEnabled(!active);
}

void PlayerNetworkController::SpectatePlayer() {
    AllowControlPlayer(false);
    SetThirdPerson(true);
}

// Death takes control away through this, and FirstPerson gives it back at the next role set-up.
void PlayerNetworkController::AllowControlPlayer(bool canControl) {
    activeControl = canControl;
    if (input_) input_->enableControl = canControl;
}

// Goes to every copy because a shooter's client tests the flag on its own copy of the victim
// before it sends any damage.
void PlayerNetworkController::SetUnkillable(bool state) {
    view().Call("NetSetUnkillable", room::Target::All, state);
}

void PlayerNetworkController::NetSetUnkillable(bool state) {
    IsUnkillable = state;
    if (unkillableHighlighter) unkillableHighlighter->setActive(state);
}

}  // namespace hb
