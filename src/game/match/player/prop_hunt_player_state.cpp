/*
 * Turns a hider into a prop and back on each copy. The owner sends a prop id to all;
 * NetSetupProphuntPlayer applies it with the team's view and body, while NetSetProp swaps only the
 * prop. Both end in SetProp, which replaces the worn object and treats its colliders differently
 * for the owner and the others. For a disguised owner, thirdPerson switches from the eye's camera
 * to one behind it, which KeepCameraClear then adjusts.
 */
#include "game/match/player/prop_hunt_player_state.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/modes/prop_hunt.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/weapons/hit_box.h"

namespace hb {

namespace {
constexpr int kHiders = 1;
constexpr int kSeekers = 2;

void setLayerDeep(Object& o, int layer) {
    o.setLayer(layer);
    for (Object* child : o.children()) setLayerDeep(*child, layer);
}
}  // namespace

void PropHuntPlayerState::SetupProphuntPlayer() {
    PropsController* props = PropsController::instance(player_.world());
    // Without a props controller the id is -1, which SetProp takes as wearing nothing.
    int id = props ? props->GetRandomPropId() : -1;
    player_.view().Call("NetSetupProphuntPlayer", room::Target::All, id);
}

void PropHuntPlayerState::NetSetupProphuntPlayer(int propId) {
    RoomMultiplayerMenu* m = player_.match();
    if (!m || m->gameType() != GameType::PropHunt) return;
    // The role must already be set on the receiving copy: a team other than these two leaves prop,
    // body and camera unchanged.
    int team = player_.currentRole.teamId;
    if (team == kHiders) {
        canChangeProp = true;
        SetProp(propId);
        if (player_.isMine())
            thirdPerson(true);
        else
            player_.appearance().NetActivePlayerModel(false);
    } else if (team == kSeekers) {
        canChangeProp = false;
        SetProp(-1);
        if (player_.isMine())
            thirdPerson(false);
        else
            player_.appearance().NetActivePlayerModel(true);
    }
}

void PropHuntPlayerState::ChangeProp(int id) {
    player_.view().Call("NetSetProp", room::Target::All, id);
}

void PropHuntPlayerState::NetSetProp(int id) {
    // Only a hider wears props, and only one of the list.
    if (!canChangeProp) return;
    SetProp(id);
}

void PropHuntPlayerState::SetProp(int propId) {
    PropsController* props = PropsController::instance(player_.world());
    // Checked before the old prop is destroyed, so a bad id leaves the player disguised as it was.
    // A negative id passes and removes the prop.
    if (propId >= 0 && (!props || !props->valid(propId))) return;  // an id of no prop changes nothing
    if (currentProp) currentProp->destroy();
    currentProp = nullptr;
    // Cleared before the new prop is made, so a failed instantiation leaves -1 and not the id of a
    // destroyed prop.
    currentPropId = -1;
    if (propId < 0) return;
    Object* made = player_.world().instantiate(props->props[static_cast<size_t>(propId)], Vec3(0),
                                               Quat(1, 0, 0, 0), &player_.object());
    if (!made) return;
    auto* prop = made->get<Prop>();
    if (prop) {
        prop->id = propId;
        prop->SetPlayer(true);
    }
    currentProp = made;
    currentPropId = propId;
    if (player_.isMine()) {
        // The owner's own prop blocks neither its capsule nor its look.
        setLayerDeep(*made, kIgnoreRaycastLayer);
        for (Collider* c : made->getAllInChildren<Collider>()) c->setEnabled(false);
    } else {
        // On the others' copies a shot at the prop is a shot at its wearer.
        for (Collider* c : made->getAllInChildren<Collider>()) {
            c->isTrigger = true;
            c->object().add<HitBox>().Setup(1, player_, "");
        }
    }
}

void PropHuntPlayerState::SendTo(int newcomer) {
    RoomMultiplayerMenu* m = player_.match();
    if (!m || m->gameType() != GameType::PropHunt || !player_.isMine()) return;
    // The whole set-up is sent, not NetSetProp: on a new copy canChangeProp is still false and
    // NetSetProp would be ignored.
    player_.view().CallTo(newcomer, "NetSetupProphuntPlayer", currentPropId);
}

// Casts a ray from the eye to the camera's wanted place and shortens the offset to stop 0.3 m
// before a hit. With an unscaled eye the reach is about 3.28 m; a wall at 1.94 m gives a share of
// 0.5 and an offset of (0, 0.35, -1.6). A wall nearer than 0.3 m gives 0, the eye itself.
void PropHuntPlayerState::KeepCameraClear() {
    Object* eye = player_.mainCamera.get();
    if (!eye || !disguiseCamera_ || !disguiseCamera_->activeSelf()) return;
    constexpr float kWallGap = 0.3f;
    Vec3 wanted(0, kCameraUp, -kCameraBack);
    Vec3 from = eye->transform().position();
    Vec3 to = eye->transform().transformPoint(wanted);
    float reach = glm::length(to - from);
    float share = 1;
    auto* physics = player_.world().services().find<PhysicsWorld>();
    // A zero reach would divide by zero below.
    if (physics && reach > 0)
        if (auto hit = physics->raycast(from, (to - from) / reach, reach, kDefaultRaycastLayers,
                                        QueryTriggers::Ignore))
            share = std::max(0.0f, (hit->distance - kWallGap) / reach);
    disguiseCamera_->transform().setLocalPosition(wanted * share);
}

// The second camera is made on the first disguise and afterwards only switched on and off.
void PropHuntPlayerState::thirdPerson(bool on) {
    Object* eye = player_.mainCamera.get();
    if (!eye) return;
    auto* firstPerson = eye->get<Camera>();
    if (on && !disguiseCamera_) {
        // Behind and above the eye, so it swings round the prop as the player looks about.
        Object& made = player_.world().createObject("DisguiseCamera", eye);
        made.transform().setLocalPosition(Vec3(0, kCameraUp, -kCameraBack));
        auto& camera = made.add<Camera>();
        if (firstPerson) {
            camera.fieldOfView = firstPerson->fieldOfView;
            camera.nearClip = firstPerson->nearClip;
        }
        disguiseCamera_ = &made;
    }
    if (disguiseCamera_) disguiseCamera_->setActive(on);
    // Only the Camera component is switched off: the disguise camera is a child of the eye, and
    // deactivating the eye's object would take it along.
    if (firstPerson) firstPerson->setEnabled(!on);
    if (player_.weaponCamera) player_.weaponCamera->setEnabled(!on);
    if (Object* weapons = eye->find("Weapons")) weapons->setActive(!on);
}

}  // namespace hb
