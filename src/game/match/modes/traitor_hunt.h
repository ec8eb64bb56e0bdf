// The traitor hunt: a crew of innocents (team 1) with a few traitors (team 2) hidden among them. Each
// player sees only his own role; traitors see each other outlined. The player in front of the camera
// shows his name and how hurt he is; a dead one can be searched, which tells everyone whose body it
// is, and tells the searcher his role and how long ago he died. The dead drop their guns for others.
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

// The traitor hunt's authored parts and its state: its heads-up display, its dropped guns and tuning.
class TTTCustomScript final : public Component {
    HB_COMPONENT(TTTCustomScript)
  public:
    Handle<Text> playerTeam;
    Handle<Object> rolePanel;  // holds playerTeam; shown while the player has a role in a round
    Handle<Text> otherPlayerName, otherPlayerHealth;
    Handle<Object> pickUpWeaponButton;
    float raycastLength = 3, otherPlayerRaycastLength = 25;
    float dropForce = 3;
    std::string pickUpGunObject;  // the template of a dropped gun
    int pickUpWeaponId = 2;       // what a dropped gun gives
    Handle<Text> playerHealth;
    Handle<Object> deadBodyInfoPanel;
    Handle<Text> deadName, deadTeam, deadIndentifyTime;
    Handle<Object> showDeadInfoButton;
    Handle<Object> showHideWeaponButton;
    Handle<Text> showHideWeaponIcon;
    std::string weaponShownIcon = "<icon=pan_tool>", weaponHiddenIcon = "<icon=touch_app>";
    float outlineDelay = 1;
    // How hurt the player in front looks, from the highest share of hit points down.
    std::vector<std::string> healthBands{"Healthy", "Hurt", "Wounded", "Badly wounded"};
    std::vector<Color> healthBandColors{
        {0.36f, 0.85f, 0.4f, 1}, {0.85f, 0.85f, 0.3f, 1}, {0.95f, 0.6f, 0.2f, 1}, {0.95f, 0.25f, 0.25f, 1}};

    // State.
    Handle<PlayerNetworkController> otherPlayer;
    Handle<Object> lookedAtWeapon;
    int idWeaponToPickUp = -1;
    bool canPicUpWeapon = true;
    bool isOtherPlayerDead = false;
    bool nowSearchBody = false;
    std::vector<Handle<Object>> dropedWeapons;

    void OnPlayerCreated();
    void Frame();
    void ShowHideWeaponButton();
    void ShowDeadBodyInfo();
    void HideDeadBodyInfo();
    void PickUpWeapon();
    void OnDeath();
    void UpdateHealthUI();
    void NetDropWeapon(Vec3 position, Quat rotation);
    void NetResetAllWeapons();
    void NetDisableDropedWeapon(int id);

    // The words and colour for hp of full hit points, read afresh on every look: at least full / 1.05
    // is healthy, full / 1.6 hurt, under full / 3 (whole hit points) badly wounded, wounded between.
    static constexpr float kHealthyShare = 1.05f, kHurtShare = 1.6f;
    static constexpr int kBadlyWoundedShare = 3;
    size_t healthBand(int hp, int full) const;

  private:
    RoomMultiplayerMenu* menu() const;
    PlayerNetworkController* me() const;
    void lookAtNothing();
    void setOutlines();
    int life_ = 0;
};

class TraitorHuntRules final : public ModeRules {
  public:
    explicit TraitorHuntRules(RoomMultiplayerMenu& menu) : ModeRules(menu) {}
    void spawned() override;
    void frame(float dt) override;
    void localPlayerDied() override;
    void spectating() override;
    void HideShowWeaponSprite(bool shown) override;
    void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) override;
    void pickUpWeapon(int index) override;
    TTTCustomScript* script() const;
    void netDropWeapon(Vec3 position, Quat rotation);
    void netResetAllWeapons();
    void netDisableDropedWeapon(int id);
};

}  // namespace hb
