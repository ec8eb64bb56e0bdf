// Deathmatch (everyone for himself) and team deathmatch (two sides). Every spawn gives a loadout and
// opens the weapon shop for a few seconds, during which the new player cannot be hurt; a kill earns the
// held weapon's points. In deathmatch the master announces a bonus weapon now and then, worth its points
// again while on offer. In team deathmatch the player's side panel shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;
class Text;
class Toggle;
class UiImage;
class WeaponsCategoryElement;
struct WeaponItem;

// The deathmatch's authored parts, on the match controller's object: its panels and its tuning. Its
// operations are the ones the shop's and the bonus's controls name.
class DeathMatchSettings final : public Component {
    HB_COMPONENT(DeathMatchSettings)
  public:
    struct WeaponSelectionCategory {
        Handle<Text> header;
        std::vector<int> weaponsId;
        static void fields(RecordBuilder<WeaponSelectionCategory>& b);
    };

    std::vector<int> deathMatchWeapons;  // the bonus weapons' ids
    int minTimeBeforeBonus = 20, maxTimeBeforeBonus = 40;
    float bonusTime = 20;
    Handle<Object> bonusWeaponPanel;
    Handle<Text> bonusWeaponName, bonusCount, bonusTimer, bonusWeaponButtonText;
    Color greenColor{0.3f, 0.9f, 0.4f, 1};
    Handle<Object> selectWeaponPanel, selectWeaponButton;
    float timeToSelectWeapon = 6;
    Handle<Text> shopTimer;
    Handle<Toggle> rememberWeaponsToggle;
    std::vector<WeaponSelectionCategory> weaponSelection;
    Color categoryNormalColor{1, 1, 1, 1}, categorySelectedColor{1, 0.8f, 0.2f, 1};
    Handle<Object> weaponSelectionRoot;
    std::string weaponSelectionObject;  // the template of one weapon row
    Handle<WeaponsCategoryElement> primaryWeapon, secondaryWeapon, meleeWeapon;
    Handle<Text> deathMatchKillsCounter;
    Handle<Object> deathMatchKillCroshair;
    float killCroshairDelay = 0.3f, killStatusDelay = 1.4f;
    std::vector<Handle<Object>> tdmRolePanels;  // by team index

    void ShowSelectWeaponPanel();
    void SelectWeaponCategory(int id);
    void ApplyNewWeapon();
    void UpdateRememberWeapons();
    void RespawnWithNewWeapon();
};

// One weapon row of the shop, or one of its three summary elements.
class WeaponsCategoryElement final : public Component {
    HB_COMPONENT(WeaponsCategoryElement)
  public:
    Handle<Text> bulletsCount, weaponName;
    Handle<UiImage> weaponIcon;
    int id = -1;        // the row's index in its category; -1 for a summary
    int weaponId = -1;  // -1 for a summary
    void SelectItem();
    void Show(const WeaponItem& weapon, int row);
    void SetColor(Color color);
};

class DeathMatchRules final : public ModeRules {
  public:
    DeathMatchRules(RoomMultiplayerMenu& menu, bool teams) : ModeRules(menu), teams_(teams) {}

    void spawned() override;
    void frame(float dt) override;
    void waiting() override { DeActiveWeaponSelect(); }
    void beforeRound() override;
    void roundStarted() override;
    void roundEnded() override;
    void localPlayerDied() override { DeActiveWeaponSelect(); }
    void killedPlayer(PlayerNetworkController& victim) override;
    void spectating() override { DeActiveWeaponSelect(); }
    void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) override;

    void OnPlayerCreated();
    void OnPlayerCreatedTDM();
    void DeActiveWeaponSelect();
    void ShowSelectWeaponPanel();
    void SelectWeaponCategory(int id);
    void SetWeaponId(int elementId, int weaponId);
    void ApplyNewWeapon();
    void RespawnWithNewWeapon();
    void ResetBonus();
    void GiveBonusWeapon();
    void NetSetupBonusWeapon(int weaponToBonus);
    void OnKillPlayer();

    // State.
    bool canShop = false;
    float shopTime = 0;
    bool rememberWeapons = false;
    int pistolId = -1, rifleId = -1, knifeId = -1;
    int newPistolId = -1, newRifleId = -1, newKnifeId = -1;
    int currentSelectedElement = -1;
    bool isBonusRespawn = false;
    int lastBonusWeapon = 0;
    float currentBonusTime = 0;
    bool nowBonus = false;
    int howManyAddForBonus = 0;
    int pointsToGive = 0;
    int killsCount = 0;

  private:
    enum class Slot { Primary, Secondary, Melee, None };
    Slot slotOf(int weaponId) const;
    DeathMatchSettings* settings() const;
    PlayerNetworkController* me() const;
    int randomOfClass(int weaponClass) const;
    bool holdsBonusWeapon() const;
    int bonusWeaponId() const;
    void loadout(std::initializer_list<int> ids);
    void refreshBonusCaption();
    void showSummary();
    Routine waitForBonus();
    Routine killStatus();
    std::vector<Handle<WeaponsCategoryElement>> rows_;
    bool teams_;
};

}  // namespace hb
