// The weapons by type on a turntable, their stats, the skin chosen for each and the knife carried
// into matches. A weapon's skin is kept for the account under the weapon's name and the knife
// under "selectedKnife"; the match reads both. Only owned skins are kept: a stored skin that is no
// longer owned is put back to an owned one whenever a list is built or a weapon is shown, and a
// locked skin can be looked at but not kept.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "game/menu/item_looks.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ObjectRotator;
struct WeaponsItem;

// One row: a weapon (in the weapon list) or a skin (in a weapon's skin list).
class EquipmentListElement : public Component {
    HB_COMPONENT(EquipmentListElement)
  public:
    Handle<UiImage> icon, quality, background, fade;
    Handle<Text> elementName;
    Handle<Object> lockedPanel;
    int currentId = -1;
    bool isAvailable = false;

    void Setup(int id, bool available);
    int GetId() const { return currentId; }
    void SelectItem();
};

class EquipmentScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<EquipmentScreen>& b);

    enum SelectionStatus { kDisabled = 0, kSelect = 1, kSelected = 2 };
    static constexpr int kKnifeType = 2;
    static constexpr const char* kKnifeKey = "selectedKnife";
    static constexpr float kFullStat = 10;  // a stat of the catalogue at its highest

    // --- Authored ---
    std::string equipmentElement;  // the row's template
    Handle<Object> equipmentRoot;
    Handle<Object> weaponsModel;  // the turntable; each weapon's model is made on it when first shown
    Handle<ObjectRotator> weaponsRotator;
    Handle<Text> weaponName, weaponClass, weaponSkin, weaponSkinQuality;
    std::vector<Handle<UiImage>> equipmentStatsImages;  // damage, mobility, fire rate, capacity
    std::vector<Handle<Text>> equipmentStatsTexts;
    Handle<Object> openSkinsButton, openWeaponsListButton;
    std::vector<Handle<Graphic>> weaponTypeTexts;
    Handle<Text> selectedWeaponSkinsHeader;
    Handle<Object> selectKnifeButton, selectedKnifeButton;
    Color typeColor{1, 1, 1, 0.55f};  // a weapon type that is not shown

    // --- State ---
    int currentWeaponType = 0;
    int currentWeaponId = 0;
    int currentWeaponSkin = 0;
    bool skinSelection = false;
    std::vector<const WeaponsItem*> weaponsToLoad;
    std::vector<Handle<EquipmentListElement>> eqipmentList;
    int currentSelectedItem = -1;

    void OpenEquipmentPanel();
    void CloseEquipment();
    void SetWeaponsType(int id);
    void LoadWeapons();
    void LoadSkins();
    void SetupWeapon(int id);
    void SkinPreview(int id);
    void SelectKnifeButton();
    void SelectKnife(int id);
    void LoadKnife();
    void ClearSkinData();
    void HighlightWeaponType(int id);
    void SetWeaponSkin(int skinId);
    void SetWeaponUI();
    void HighlightCurrentWeapon(int id);
    void SetKnifeButtons(SelectionStatus status);

    // The weapon shown, or null.
    const WeaponsItem* currentWeapon() const;
    // The stored skin of a weapon.
    int storedSkin(const WeaponsItem& weapon) const;
    SelectionStatus knifeStatus() const { return knifeStatus_; }

  private:
    void ClearWeaponsList();
    bool owns(const WeaponsItem& weapon, int skin) const;
    // The stored skin, put back to the first owned one (0 when none is) when it is not owned.
    int repairedSkin(const WeaponsItem& weapon);
    Object* modelOf(const WeaponsItem& weapon);
    Object* addRow(int id, const std::string& name, int weapon, int skin, bool available);
    void showWeapon(int id);
    std::map<std::string, ModelTint> tints_;
    SelectionStatus knifeStatus_ = kDisabled;
};

}  // namespace hb
