/*
 * Applies the murder disguise, the partner outline, the body announcement and teleports to one
 * player object. What must show on every copy is split in two: one method sends a remote call, and
 * its Net counterpart does the work wherever the call arrives. The disguise is written to the
 * local player's properties before it is sent, and the receiving side resolves the colour id
 * through MurderRules. Teleports are carried out by the owner alone, since the other copies follow
 * its pose.
 */
#include "game/match/player/murder_player_state.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "game/match/modes/murder.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_appearance.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/camera_look.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr int kSecondSide = 2;
}

void MurderPlayerState::SetupMurderPlayer() {
    RoomMultiplayerMenu* m = player_.match();
    if (!m || !player_.isMine()) return;
    int me = m->localPlayer();
    // These are the stored values, so the overload finds nothing to write back and only sends the
    // call and updates the UI.
    SetupMurderPlayer(m->players().GetColorId(me), m->players().GetSubName(me));
}

void MurderPlayerState::SetupMurderPlayer(int colorId, const std::string& name) {
    RoomMultiplayerMenu* m = player_.match();
    if (!m || !player_.isMine()) return;
    int me = m->localPlayer();
    if (m->players().GetColorId(me) != colorId) m->players().SetColorId(me, colorId);
    if (m->players().GetSubName(me) != name) m->players().SetSubName(me, name);
    player_.view().Call("NetSetupMurderPlayer", room::Target::All, colorId, name);
    if (auto* rules = dynamic_cast<MurderRules*>(&m->mode())) rules->SetPlayerUI(name, colorId);
}

void MurderPlayerState::NetSetupMurderPlayer(int colorId, std::string name) {
    RoomMultiplayerMenu* m = player_.match();
    auto* rules = m ? dynamic_cast<MurderRules*>(&m->mode()) : nullptr;
    const Color* color = rules ? rules->fakeColor(colorId) : nullptr;
    // Null covers no match, a mode without MurderRules and an unknown colour id. Nothing has been
    // changed at this point, and past it rules is known to be set.
    if (!color) return;
    playerCurrentCustomColor = *color;
    // The material goes on once and before the colour, because assigning a material overwrites the
    // colour of the boxes. Later disguises only recolour it.
    if (!changedMaterial) {
        changedMaterial = true;
        player_.appearance().SetNewMaterial(CustomizationType::Body, player_.murderMaterial);
    }
    player_.appearance().SetNewColor(CustomizationType::Body, playerCurrentCustomColor);
    subName = std::move(name);
    currentColorId = colorId;
    // The mode keeps the real name, alias and colour of the second side's player, taken from
    // whichever copy of that side was set up last.
    if (player_.currentRole.teamId == kSecondSide) {
        rules->murderName = player_.object().name();
        rules->murderFakeName = subName;
        rules->murderColor = playerCurrentCustomColor;
    }
}

void MurderPlayerState::UpdateHighlight() {
    // Switched off first, so that each early return below leaves no outline behind from an earlier
    // role.
    SetHighlight(false);
    RoomMultiplayerMenu* m = player_.match();
    if (!m || player_.currentRole.teamId != kSecondSide || !m->Player) return;
    auto* local = m->Player->get<PlayerNetworkController>();
    if (local && local->currentRole.teamId == kSecondSide) SetHighlight(true);
}

void MurderPlayerState::SetHighlight(bool active) {
    if (player_.highlightEffect) player_.highlightEffect->setActive(active);
}

void MurderPlayerState::IdentifyBody() {
    RoomMultiplayerMenu* m = player_.match();
    if (!m) return;
    player_.view().Call("NetIdentifyBody", room::Target::All, m->rooms().userName());
}

void MurderPlayerState::NetIdentifyBody(const std::string& nameOfFounder) {
    RoomMultiplayerMenu* m = player_.match();
    // A body is announced once, however many searches reach it.
    if (!m || player_.health().identifiedBody || !player_.health().IsDead()) return;
    // Set before the announcement, and on each copy for itself, so a second call finds the flag
    // and stops above.
    player_.health().identifiedBody = true;
    m->OnSendUIStatus(
        escapeMarkup(nameOfFounder) + m->GetTranslate(" found dead ") + escapeMarkup(player_.object().name()),
        true);
}

void MurderPlayerState::MovePlayer(const Object& moveTo) {
    Vec3 position = moveTo.transform().position();
    Quat rotation = moveTo.transform().rotation();
    // Only the owner may move the object for good: on another copy the next observed pose would
    // put it back.
    if (player_.isMine())
        movePlayer(position, rotation);
    else
        player_.view().Call("NetMovePlayer", room::Target::All, position, rotation);
}

void MurderPlayerState::NetMovePlayer(Vec3 position, Quat rotation) {
    // The call goes to all copies, and those that do not own the player ignore it.
    if (player_.isMine()) movePlayer(position, rotation);
}

void MurderPlayerState::movePlayer(Vec3 position, Quat rotation) {
    player_.object().transform().setPosition(position);
    player_.object().transform().setRotation(rotation);
    if (auto* look = player_.object().getInChildren<CameraLook>(true)) look->SetRotationValues(rotation);
}

}  // namespace hb
