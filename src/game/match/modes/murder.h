// Murder: the innocents (a Detective with a gun and Bystanders) against a murderer with a knife, each
// behind a fake name and colour. Evidence lies about the map; any player may collect it. A Bystander
// who collects five while unarmed gets a gun. An innocent who shoots an innocent drops his gun and
// sees black for a while; a dead innocent's gun lies where he fell for a Bystander to take. The
// murderer spends evidence to put on the disguise of a body he looks at. The master places the
// evidence and clears the dropped guns; the rest is decided on the client of the player concerned.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;
class Text;
class UiImage;

// One evidence object: where it lies now and lay before (below 0: nowhere) and its models.
class EvidenceSettings final : public Component {
    HB_COMPONENT(EvidenceSettings)
  public:
    int lastPoseId = -1;
    int currentPoseID = -1;
    int id = 0;
    std::vector<Handle<Object>> evidences;
    void ResetEvidence();
};

// The murder's authored parts: its heads-up display, its templates and its tuning. Its operations
// are the ones the mode's buttons name.
class MurderSettings final : public Component {
    HB_COMPONENT(MurderSettings)
  public:
    std::vector<Color> fakeColors;
    std::string evidencePrefab;  // the template of one evidence object
    int evidenceToSpawnCount = 6;
    Handle<Text> evidenceCountText;
    Handle<Object> pickUpButton, pickUpWeaponButton, dressingUpButton;
    float murderRaycastLength = 3, otherPlayerRaycastLength = 25, dressingUpRaycastLength = 3;
    Handle<Text> fakeName;
    Handle<UiImage> fakeNameBackground;
    Handle<Text> otherPlayerName;
    std::string pickUpGunObject;  // the template of a dropped gun
    float dropForce = 3;
    Handle<Object> showHideWeaponButton;
    Handle<Text> showHideWeaponIcon;
    std::string weaponShownIcon = "<icon=pan_tool>", weaponHiddenIcon = "<icon=touch_app>";
    std::vector<Handle<Object>> murderRolePanels;  // 0 Bystander, 1 Detective, 2 murderer
    Handle<Object> murderRoles, evidenceCountPanel, playerTeamMurder;
    int gunWeaponId = 10;
    float blackoutAfterWrongKill = 10;
    float deathViewTime = 4.5f;

    void PickUpEvidence();
    void PickUpWeapon();
    void DressingUp();
    void ShowHideWeaponButton();
};

class MurderRules final : public ModeRules {
  public:
    static constexpr int kEvidenceToArm = 5;

    explicit MurderRules(RoomMultiplayerMenu& menu) : ModeRules(menu) {}

    void spawned() override { OnPlayerCreatedMurder(); }
    void frame(float dt) override;
    void roundStarted() override { HighlightTeammate(); }
    void teamsDivided() override { SetMurderSubnames(); }
    void roleApplied(PlayerNetworkController& player) override;
    void localPlayerDied() override { OnDeathMurder(); }
    void killedPlayer(PlayerNetworkController& victim) override;
    void spectating() override { OnSpectateMurder(); }
    void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) override;
    void pickUpWeapon(int index) override;
    // Who was behind each alias: the alias in its colour, the clues found, the murderer's kills.
    std::string resultLine(int player, const std::string& dead) const override;

    void OnPlayerCreatedMurder();
    void UpdateMurder();
    void HighlightTeammate();
    void OnDeathMurder();
    void OnSpectateMurder();
    void OnKillPlayer(bool isKilledMurder);
    // The master gives every player a distinct alias and a distinct colour.
    void SetMurderSubnames();

    void PickUpEvidence();
    void SpawnEvidenceObject(int id);
    void PickUpWeapon();
    void DressingUp();
    void ShowHideWeaponButton();
    void GiveWeapon();
    void DropWeapon();
    // The local player's own alias and colour in his display.
    void SetPlayerUI(const std::string& name, int colorId);
    void HideShowWeaponSprite(bool shown) override;

    // Received on the controller's view.
    void NetSpawnEvidenceObject(int id, int pose);
    // The master settles who takes a clue when two reach for it at once: the first ask for the clue
    // where it lies now wins, everyone hears the winner, and the clue moves on.
    void NetAskPickUpEvidence(int id, int pose, const CallInfo& info);
    void NetEvidenceTaken(int id, room::PlayerRef taker);
    void NetResetAllWeapons();
    void NetDropWeapon(Vec3 position, Quat rotation, Vec3 dropVector);
    void NetDisableDropedWeapon(int id);

    // A colour of the disguise, or none for an unknown id.
    const Color* fakeColor(int colorId) const;
    // The same as hex text for markup (white for an unknown id).
    std::string GetFakeColor(int colorId) const;
    MurderSettings* settings() const;

    // State.
    std::vector<Handle<EvidenceSettings>> evidenceObject;
    int evidenceCount = 0;
    int evidenceIdToPickUp = -1;
    int idWeaponToPickUp = -1;
    Handle<PlayerNetworkController> otherPlayer;
    bool canDressingUp = false;
    bool canPicUpWeapon = false;
    int dressingUpColorId = -1;
    std::string dressingUpName;
    bool personIsDead = false;
    std::vector<Handle<Object>> dropedWeapons;
    // The murderer as every client knows him.
    std::string murderName, murderFakeName;
    Color murderColor{1, 1, 1, 1};

  private:
    std::vector<int> grantedPose_;  // on the master: the place each clue was last given away at
    PlayerNetworkController* me() const;
    void switchInterface(bool on);
    void showCount();
    Routine onKillBystander();
    Routine setDeathSpectator();
    int life_ = 0;  // counts the local spawns, so that a timer of an earlier life does nothing
};

}  // namespace hb
